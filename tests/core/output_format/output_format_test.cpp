/*
 * Checks how a number becomes its displayed text and how trailing zeros are cut, each test setting
 * the decimal separator for its own scope. A nonzero value below the low limit takes the low
 * picture, one above the high limit the high picture, and any other the plain picture. Under '.',
 * zeros after the point are then trimmed; under ',', the plain picture keeps its decimal.
 */
#include <gtest/gtest.h>

#include "core/output_formats.h"
#include "platform/text/regional.h"

namespace {

// Both limits fall inside the plain range, so 0.00999 and 1e10 themselves come out plain.
TOutputFormats WindowFormats() {
    TOutputFormats f;
    f.OutputHighLimit = 1e10f;
    f.OutputLowLimit = 0.00999f;
    f.OutputLowPicture = "0.000E+00";
    f.OutputHighPicture = "0.000E+00";
    f.OutputPlainPicture = "0.0";
    return f;
}

struct Case {
    float value;
    const char* text;
};

TEST(FormatOutputNumber, GivesTheDisplayFormOfEachMagnitude) {
    text::ScopedDecimalSeparator dot('.');
    // 12.34 takes "0.0" as "12.3"; 0.96 gives "1.0" and loses ".0"; zero keeps "0." with its
    // point; 0.004 lies below the low limit and goes scientific.
    const Case cases[] = {
        {0.0f, "0."},          {-0.0f, "0."},          {12.34f, "12.3"},       {12.0f, "12"},
        {-12.0f, "-12"},       {0.96f, "1"},           {100.0f, "100"},        {0.03f, "0"},
        {0.004f, "4.000E-03"}, {-0.004f, "-4.000E-03"}, {0.00998f, "9.980E-03"}, {1e10f, "10000000000"},
        {2e10f, "2.000E+10"},  {0.00999f, "0"},        {72.19f, "72.2"},
        // The magnitude decides, on both sides of zero.
        {-2e10f, "-2.000E+10"}, {-1e10f, "-10000000000"},
    };
    const auto formats = WindowFormats();
    for (const auto& c : cases) EXPECT_EQ(FormatOutputNumberWith(formats, c.value), c.text) << c.value;
}

TEST(FormatOutputNumber, EachRangeTakesItsOwnPicture) {
    // The window's low and high pictures are the same; these differ, so that a
    // value beyond one limit shows which picture it took.
    text::ScopedDecimalSeparator dot('.');
    TOutputFormats f = WindowFormats();
    f.OutputLowPicture = "0.00E+00";
    f.OutputHighPicture = "0.0E+000";
    f.OutputPlainPicture = "0.00";
    // 12.5 gives "12.50" from the plain picture and trims to "12.5"; 7 gives "7.00" and trims to
    // "7".
    const Case cases[] = {
        {0.004f, "4.00E-03"}, {-0.004f, "-4.00E-03"}, {2e10f, "2.0E+010"}, {-2e10f, "-2.0E+010"},
        {12.5f, "12.5"},      {7.0f, "7"},            {0.25f, "0.25"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatOutputNumberWith(f, c.value), c.text) << c.value;
}

TEST(FormatOutputNumber, WritesTheUserSeparatorAndKeepsTheDecimalUnderAComma) {
    text::ScopedDecimalSeparator comma(',');
    // Zero still ends at the separator, and 0.96 gives "1,0" where a point would give "1".
    const Case cases[] = {
        {0.0f, "0,"},          {12.0f, "12,0"},       {-12.0f, "-12,0"},    {12.34f, "12,3"},
        {-0.5f, "-0,5"},       {0.96f, "1,0"},        {0.03f, "0,0"},       {100.0f, "100,0"},
        {0.004f, "4,000E-03"}, {2e10f, "2,000E+10"},  {1e10f, "10000000000,0"},
    };
    const auto formats = WindowFormats();
    for (const auto& c : cases) EXPECT_EQ(FormatOutputNumberWith(formats, c.value), c.text) << c.value;
}

TEST(TrimTrailingZeros, TrimsOnlyAfterAPointAndStopsAfterIt) {
    struct TrimCase {
        char separator;
        const char* text;
        const char* trimmed;
    };
    // Only a '.' is trimmed at, whatever the separator: "10.0" trims under ',' while "10,0" stays;
    // zeros before the point, as in "100.000", stay.
    const TrimCase cases[] = {
        {'.', "120", "120"},   {'.', "12.50", "12.5"}, {'.', "10.0", "10"},  {'.', "100.000", "100"},
        {'.', "0.0", "0"},     {'.', "10.00", "10"},
        {',', "10,0", "10,0"}, {',', "12,50", "12,50"}, {',', "120", "120"}, {',', "10.0", "10"},
    };
    for (const auto& c : cases) {
        text::ScopedDecimalSeparator separator(c.separator);
        EXPECT_EQ(TrimTrailingZerosOf(c.text), c.trimmed) << c.text << " with '" << c.separator << "'";
    }
}

}  // namespace
