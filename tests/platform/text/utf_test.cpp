/*
 * Checks two text conversions against tables of cases. RepairUtf8 must keep well-formed UTF-8 as
 * it is and turn each ill-formed part into kReplacement. Utf16ToUtf8 must join surrogate pairs,
 * replace each unpaired surrogate, and give the same text whether the units come little- or
 * big-endian. Each case carries a label that is attached to any failing expectation.
 */
#include "platform/text/utf.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The bytes the tests expect in place of each ill-formed part; expected texts are built by
// concatenating it.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(RepairUtf8, ValidTextStaysAndEachIllFormedPartBecomesOneReplacement) {
    const std::string R = kReplacement;
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"ASCII, an empty text", "", ""},
        {"valid of every length", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"the ends of the range", "\xC2\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF", "\xC2\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF"},
        {"a Latin-1 byte", "caf\xE9!", "caf" + R + "!"},
        {"a stray continuation byte each", "a\x80\xBF" "b", "a" + R + R + "b"},
        {"a cut sequence is one part", "\xE2\x82" "a", R + "a"},
        {"a cut sequence at the end", "a\xF0\x9F\x98", "a" + R},
        {"overlong two bytes", "\xC0\xAF", R + R},
        {"overlong three bytes", "\xE0\x80\xAF", R + R + R},
        {"a surrogate", "\xED\xA0\x80", R + R + R},
        {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"bytes that never start a sequence", "\xF5\xFF\xFE", R + R + R},
        {"a lead byte before a lead byte", "\xC3\xC3\xA9", R + "\xC3\xA9"},
        {"a NUL stays", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    // Streaming c.what names the failing case in the message, since all cases share one loop.
    for (const Case& c : cases) EXPECT_EQ(text::RepairUtf8(c.bytes), c.text) << c.what;
}

TEST(Utf16ToUtf8, PairsJoinAndEveryUnpairedSurrogateBecomesOneReplacement) {
    const std::string R = kReplacement;
    struct Case {
        const char* what;
        std::vector<unsigned char> units;  // little-endian
        std::string text;
    };
    const Case cases[] = {
        {"one unit of each UTF-8 length", {0x41, 0x00, 0xE9, 0x00, 0xAC, 0x20}, "A\xC3\xA9\xE2\x82\xAC"},
        {"a pair", {0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
        {"the last pair of the range", {0xFF, 0xDB, 0xFF, 0xDF}, "\xF4\x8F\xBF\xBF"},
        {"a high surrogate at the end", {0x61, 0x00, 0x3D, 0xD8}, "a" + R},
        {"a high surrogate before a letter", {0x3D, 0xD8, 0x61, 0x00}, R + "a"},
        {"a low surrogate alone", {0x00, 0xDE, 0x61, 0x00}, R + "a"},
        {"a low surrogate before a high one", {0xFF, 0xDF, 0x00, 0xD8}, R + R},
        {"an odd last byte is dropped", {0x61, 0x00, 0x62}, "a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::Utf16ToUtf8(c.units.data(), c.units.size(), true), c.text) << c.what;
        std::vector<unsigned char> big = c.units;
        // Swaps each byte pair so one table also serves as big-endian input. The loop stops at i +
        // 1 < size, so a trailing odd byte stays put: {0x61, 0x00, 0x62} becomes {0x00, 0x61,
        // 0x62}, still expected to give "a".
        for (std::size_t i = 0; i + 1 < big.size(); i += 2) std::swap(big[i], big[i + 1]);
        EXPECT_EQ(text::Utf16ToUtf8(big.data(), big.size(), false), c.text) << c.what << ", big-endian";
    }
}

}  // namespace
