#include "design_service/catalogues.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace zorv_service;

TEST(CoreArea, CruciformCountsTheCrossingOnce) {
    EXPECT_DOUBLE_EQ(CoreArea(CoreShape::kCruciform, 20, 90), 2 * 20 * 90 - 20 * 20);
    EXPECT_DOUBLE_EQ(CoreArea(CoreShape::kFlat, 20, 155), 20 * 155);
}

TEST(FindCoreSteel, EmptyCodeIsTheDefaultGradeAndCodesAreExact) {
    struct Case {
        std::string code;
        const char* grade;  // nullptr: no such grade
        double fy;
    };
    const Case cases[] = {
        {"", "SN490B", 0.033},       {"SN400B", "SN400B", 0.024}, {"SN490B", "SN490B", 0.033},
        {"SM570", "SM570", 0.0428},  {"A36", "A36", 0.025},       {"A572Gr50", "A572Gr50", 0.035},
        {"sn490b", nullptr, 0},      {"SN490", nullptr, 0},       {"SN490B ", nullptr, 0},
    };
    for (const Case& c : cases) {
        const CoreSteel* steel = FindCoreSteel(c.code);
        if (!c.grade) {
            EXPECT_EQ(steel, nullptr) << c.code;
            continue;
        }
        ASSERT_NE(steel, nullptr) << c.code;
        EXPECT_EQ(steel->code, c.grade);
        EXPECT_DOUBLE_EQ(steel->fy, c.fy);
    }
}

// The classes of one capacity as (tc, Bc), widths rounded up to 5 mm. Each case has a
// width-to-thickness ratio exactly at one end of the band (4 for both shapes, 16 for a
// flat core), which the catalogue still offers.
TEST(CapacityClasses, AClassAtEitherEndOfTheWidthRatioBandIsOffered) {
    struct Case {
        const char* what;
        CoreShape shape;
        double fy;
        int capacity;
        std::vector<std::array<int, 2>> classes;
    };
    const Case cases[] = {
        // 40000 mm^2: 800 / 50 = 16; 55 gives 727.3 (730), 60 gives 666.7 (670); 45 is too wide.
        {"flat A36, 1000 tonf", CoreShape::kFlat, 0.025, 1000, {{50, 800}, {55, 730}, {60, 670}}},
        // 1515.2 mm^2: 12 gives 126.3 (130), 16 gives 94.7 (95), 20 gives 75.8 (80) = 4 x 20.
        {"flat SN490B, 50 tonf", CoreShape::kFlat, 0.033, 50, {{12, 130}, {16, 95}, {20, 80}}},
        // 4166.7 mm^2, width (A / tc + tc) / 2: 16 gives 138.2 (140), 20 gives 114.2 (115),
        // 25 gives 95.8 (100) = 4 x 25.
        {"cruciform SN400B, 100 tonf", CoreShape::kCruciform, 0.024, 100, {{16, 140}, {20, 115}, {25, 100}}},
    };
    for (const Case& c : cases) {
        std::vector<std::array<int, 2>> classes;
        for (const CapacityClass& entry : CapacityClasses(c.shape, c.fy))
            if (entry.capacity_tonf == c.capacity) classes.push_back({entry.tc, entry.bc});
        EXPECT_EQ(classes, c.classes) << c.what;
    }
}

}  // namespace
