/*
 * Tests for the jsonxx reader, run straight on `std::istringstream` text. Each parse result is
 * checked three ways: whether it succeeded, the tree it left (turned into one comparable string by
 * `dump`), and the text it left unread (taken by `rest_of`). `parse_number` is held against the
 * classic-locale stream extraction of a double, first on a fixed list and then on seeded random
 * text. Lookups are checked with `has`, `get` and `MissingKey`, and heap ownership with
 * `LiveBlocks` counts before and after. The nesting cap is tested, and fixture replies are
 * compared with what `nlohmann::json` reads from the same bytes.
 */
#include "service/jsonxx/jsonxx.h"

#include "live_blocks.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using jsonxx::Array;
using jsonxx::MissingKey;
using jsonxx::Object;
using jsonxx::Value;

// Declared ahead because `dump(Object)` and `dump(Value)` call each other for nested trees.
std::string dump(const Value& v);

// Keys are written raw, with no escaping, so `{"a\"b":1}` dumps as `{"a"b":1}`: the result is only
// for comparison, not JSON. The Literals row shows that `members()` comes in key order (`f`, `t`,
// `z`).
std::string dump(const Object& o) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : o.members()) {
        // The `first` flag puts a comma before every member except the first.
        out += (first ? "\"" : ",\"") + key + "\":" + dump(value);
        first = false;
    }
    return out + "}";
}

// A canonical text of a tree: members in key order, strings with their raw
// bytes, numbers with %.17g.
std::string dump(const Value& v) {
    // `%.17g` is enough digits to tell any two doubles apart, and it keeps the sign of zero. So
    // `-0` prints as `-0`, and 0.1 prints as `0.10000000000000001`.
    switch (v.kind()) {
    case Value::Kind::number: {
        // The longest `%.17g` text, such as `-1.2345678901234567e-308`, is about 24 characters, so
        // 40 leaves room.
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", *v.number());
        return buf;
    }
    case Value::Kind::string: return "\"" + *v.string() + "\"";
    case Value::Kind::boolean: return *v.boolean() ? "true" : "false";
    case Value::Kind::null: return "null";
    case Value::Kind::array: {
        std::string out = "[";
        // Elements are fetched through `at(i)`, which returns a pointer; the loop stays below
        // `size()`, so each one is non-null.
        for (std::size_t i = 0; i < v.array()->size(); ++i) out += (i ? "," : "") + dump(*v.array()->at(i));
        return out + "]";
    }
    case Value::Kind::object: return dump(*v.object());
    // `invalid` is the kind that `Value::parse` leaves after a failure (see
    // `ResetsTargetEvenOnFailure`).
    case Value::Kind::invalid: return "invalid";
    }
    // Reached only if `kind()` returns a value that none of the cases above names.
    return "?";
}

// What the parse left unread.
std::string rest_of(std::istream& in) {
    // Drops the flags that the parse left (end of file or failure). The remaining characters are
    // then read straight from the buffer; the empty braces make the end iterator.
    in.clear();
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One grammar row: the input text, the expected result flag, and the expected dump of the target.
struct ParseCase {
    const char* name;
    std::string text;
    bool ok;
    // Partial trees are pinned too, so the rows record exactly how much a failed parse had already
    // stored.
    std::string tree;  // the tree after the parse, complete or not
    // A null pointer skips the check on the unread text.
    const char* rest;  // unread text, or nullptr when it does not matter
};

// GoogleTest finds this overload by argument lookup, so a failing row is shown by its name rather
// than as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ObjectParse : public testing::TestWithParam<ParseCase> {};

// Each row parses into a fresh `Object`, so nothing from an earlier row can leak into the dump.
TEST_P(ObjectParse, GivesResultTreeAndRest) {
    const ParseCase& c = GetParam();
    std::istringstream in(c.text);
    Object o;
    EXPECT_EQ(Object::parse(in, o), c.ok);
    EXPECT_EQ(dump(o), c.tree);
    if (c.rest != nullptr) {
        EXPECT_EQ(rest_of(in), c.rest);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, ObjectParse,
    testing::Values(
        ParseCase{"Empty", "{}", true, "{}", ""},
        ParseCase{"EmptyWithBlanks", "{  }", true, "{}", ""},
        ParseCase{"AllSpaceKinds", " \t\n\v\f\r{ \"a\" :\r\n 1\t}", true, "{\"a\":1}", ""},
        ParseCase{"FailedValueEndsMembers", R"({"a":})", true, "{}", ""},
        ParseCase{"FailedSecondValueKeepsFirst", R"({"a":1,"b":})", true, "{\"a\":1}", ""},
        ParseCase{"TrailingCommaInObject", R"({"a":1,})", false, "{\"a\":1}", "}"},
        ParseCase{"TrailingCommaInArray", R"({"a":[1,]})", true, "{\"a\":[1]}", ""},
        ParseCase{"EmptyArray", R"({"a":[]})", true, "{\"a\":[]}", ""},
        ParseCase{"LeadingCommaInArray", R"({"a":[,1]})", false, "{}", ",1]}"},
        ParseCase{"MissingComma", R"({"a":1 "b":2})", false, "{\"a\":1}", "\"b\":2}"},
        ParseCase{"TrailingTextIgnored", R"({"a":1}trailing)", true, "{\"a\":1}", "trailing"},
        ParseCase{"EmptyText", "", false, "{}", ""},
        ParseCase{"OnlyBlanks", " \n ", false, "{}", ""},
        ParseCase{"ArrayAtTop", "[1]", false, "{}", "[1]"},
        ParseCase{"NoOpeningBrace", "x{}", false, "{}", "x{}"},
        ParseCase{"UnquotedKey", "{a:1}", false, "{}", "a:1}"},
        ParseCase{"MissingColon", R"({"a" 1})", false, "{}", "1}"},
        ParseCase{"KeyWithoutColonBeforeBrace", R"({"a"})", false, "{}", "}"},
        ParseCase{"LastKeyWithoutColon", R"({"a":1,"b"})", false, "{\"a\":1}", "}"},
        ParseCase{"EmptyKey", R"({"":1})", true, "{\"\":1}", ""},
        ParseCase{"KeysAreCaseSensitive", R"({"A":1,"a":2})", true, "{\"A\":1,\"a\":2}", ""},
        ParseCase{"LastDuplicateWins", R"({"a":1,"a":2})", true, "{\"a\":2}", ""},
        ParseCase{"DuplicateOfOtherKind", R"({"a":{"b":"x"},"a":"y"})", true, "{\"a\":\"y\"}", ""},
        ParseCase{"UnicodeEscapeKept", R"({"s":"x\u0041"})", true, "{\"s\":\"x\\u0041\"}", ""},
        ParseCase{"EscapedSlash", R"({"s":"a\/b"})", true, "{\"s\":\"a/b\"}", ""},
        ParseCase{"KnownEscapes", R"({"s":"\"\\\b\f\n\r\t"})", true, "{\"s\":\"\"\\\b\f\n\r\t\"}", ""},
        ParseCase{"UnknownEscapeKept", R"({"s":"\q\x"})", true, "{\"s\":\"\\q\\x\"}", ""},
        ParseCase{"RawTabAndHighBytes", "{\"s\":\"a\tb\xe9\xff\"}", true, "{\"s\":\"a\tb\xe9\xff\"}", ""},
        ParseCase{"EscapedKey", R"({"a\"b":1})", true, "{\"a\"b\":1}", ""},
        ParseCase{"UnterminatedString", R"({"s":"abc)", false, "{}", ""},
        ParseCase{"BackslashAtEnd", R"({"s":"abc\)", false, "{}", ""},
        ParseCase{"UnterminatedKey", R"({"abc)", false, "{}", ""},
        ParseCase{"NumberForms", R"({"a":-1.5e2,"b":+3,"c":007,"d":.5,"e":5.,"f":1E+2,"g":-0,"h":0.e1})", true,
                  "{\"a\":-150,\"b\":3,\"c\":7,\"d\":0.5,\"e\":5,\"f\":100,\"g\":-0,\"h\":0}", ""},
        ParseCase{"LongestNumberPrefix", R"({"a":1.5.5})", false, "{\"a\":1.5}", ".5}"},
        ParseCase{"Literals", R"({"t":true,"f":false,"z":null})", true, "{\"f\":false,\"t\":true,\"z\":null}", ""},
        ParseCase{"LiteralFollowedByLetters", R"({"t":trueish})", false, "{\"t\":true}", "ish}"},
        ParseCase{"PartialLiteral", R"({"a":nul})", false, "{}", "nul}"},
        ParseCase{"LoneSignStaysConsumed", R"({"a":-})", true, "{}", ""},
        ParseCase{"SignBeforeLiteral", R"({"a":-true})", true, "{\"a\":true}", ""},
        ParseCase{"ExponentWithoutDigits", R"({"a":1e,"b":2})", false, "{}", ",\"b\":2}"},
        ParseCase{"TooLargeFails", R"({"a":1e400})", true, "{}", ""},
        ParseCase{"TooSmallIsZero", R"({"a":1e-400,"b":-1e-400})", true, "{\"a\":0,\"b\":-0}", ""},
        // Digits far behind the point read as zero, as the stream reads them; far
        // before it they are too large, with or without an exponent.
        ParseCase{"UnderflowPlain", "{\"a\":0." + std::string(330, '0') + "1}", true, "{\"a\":0}", ""},
        ParseCase{"UnderflowWithPositiveExponent", "{\"a\":0." + std::string(400, '0') + "1e50}", true,
                  "{\"a\":0}", ""},
        ParseCase{"UnderflowNegative", "{\"a\":-0." + std::string(330, '0') + "1,\"b\":1}", true,
                  "{\"a\":-0,\"b\":1}", ""},
        ParseCase{"UnderflowInArray", "{\"a\":[0." + std::string(330, '0') + "12E-5,2]}", true,
                  "{\"a\":[0,2]}", ""},
        ParseCase{"SubnormalKept", "{\"a\":0." + std::string(320, '0') + "1}", true,
                  "{\"a\":9.9801260459931802e-322}", ""},
        ParseCase{"OverflowPlainFails", "{\"a\":1" + std::string(310, '0') + ",\"b\":1}", false, "{}", ",\"b\":1}"},
        ParseCase{"OverflowWithPositiveExponentFails", "{\"a\":0.00001e400}", true, "{}", ""},
        ParseCase{"OverflowOfDigitsBeforeThePointFails", "{\"a\":-12" + std::string(320, '0') + ".5e-5}", true,
                  "{}", ""},
        ParseCase{"OverflowInArrayEndsIt", "{\"a\":[1,9" + std::string(400, '9') + "]}", true, "{\"a\":[1]}", ""},
        ParseCase{"FailedArrayFallsToObject", R"({"a":[1 {"b":2}})", true, "{\"a\":{\"b\":2}}", ""},
        ParseCase{"Nested", R"({"o":{"p":{"q":[null,"x",[]]}}})", true, "{\"o\":{\"p\":{\"q\":[null,\"x\",[]]}}}", ""},
        ParseCase{"WrongCloser", R"({"a":"b"])", false, "{\"a\":\"b\"}", "]"},
        // The failed inner object leaves its closing brace to the outer one.
        ParseCase{"NestedFailureEndsOuterMembers", R"({"a":1,"b":{"c":2,}})", true, "{\"a\":1}", "}"}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// The same table form, for `Value::parse`, where any kind may stand at the top.
class ValueParse : public testing::TestWithParam<ParseCase> {};

TEST_P(ValueParse, GivesResultTreeAndRest) {
    const ParseCase& c = GetParam();
    std::istringstream in(c.text);
    Value v;
    // On failure the target dumps as `invalid`. Blanks after a number stay unread: `"  -0.5 "`
    // leaves `" "`.
    EXPECT_EQ(Value::parse(in, v), c.ok);
    EXPECT_EQ(dump(v), c.tree);
    if (c.rest != nullptr) {
        EXPECT_EQ(rest_of(in), c.rest);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, ValueParse,
    testing::Values(ParseCase{"Number", "3", true, "3", ""}, ParseCase{"NumberAmidBlanks", "  -0.5 ", true, "-0.5", " "},
                    ParseCase{"String", "\"x\"", true, "\"x\"", ""}, ParseCase{"True", "true", true, "true", ""},
                    ParseCase{"False", " false", true, "false", ""}, ParseCase{"Null", "null", true, "null", ""},
                    ParseCase{"LiteralPrefix", "trueish", true, "true", "ish"},
                    ParseCase{"PartialLiteralGivenBack", "nul", false, "invalid", "nul"},
                    ParseCase{"Arrays", "[1,[2,],{}]", true, "[1,[2],{}]", ""},
                    ParseCase{"Object", "{}", true, "{}", ""}, ParseCase{"Empty", "", false, "invalid", ""},
                    ParseCase{"UnclosedArray", "[1", false, "invalid", ""},
                    ParseCase{"FailedArrayFallsToObject", "[1 {\"b\":2}", true, "{\"b\":2}", ""},
                    ParseCase{"SignBeforeLiteral", "-true", true, "true", ""},
                    ParseCase{"Underflow", "0." + std::string(330, '0') + "1 ", true, "0", " "},
                    ParseCase{"Overflow", "1" + std::string(330, '0') + " ", false, "invalid", ""}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// The first text is long enough for the string to sit on the heap. The failed second parse must
// still reset the target to `invalid`, and `string()` then returns null.
TEST(ValueParse, ResetsTargetEvenOnFailure) {
    Value v;
    std::istringstream first("\"some text long enough to need the heap\"");
    ASSERT_TRUE(Value::parse(first, v));
    ASSERT_TRUE(v.is<std::string>());
    std::istringstream second("]");
    EXPECT_FALSE(Value::parse(second, v));
    EXPECT_EQ(v.kind(), Value::Kind::invalid);
    EXPECT_FALSE(v.is<std::string>());
    EXPECT_EQ(v.string(), nullptr);
}

// A parse empties the target before reading. After `[1,2,3]`, reading `["x",]` gives size 1, not
// 4, and `at(1)` past the end gives null. A failed read of `{}` still leaves the array empty.
TEST(ArrayParse, ReadsOneArrayAndEmptiesTargetFirst) {
    Array a;
    std::istringstream first("[1,2,3]");
    ASSERT_TRUE(Array::parse(first, a));
    EXPECT_EQ(a.size(), 3u);
    std::istringstream second(" [\"x\",]");
    ASSERT_TRUE(Array::parse(second, a));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(*a.at(0)->string(), "x");
    EXPECT_EQ(a.at(1), nullptr);
    std::istringstream third("{}");
    EXPECT_FALSE(Array::parse(third, a));
    EXPECT_EQ(a.size(), 0u);
}

// One call of `match`: the pattern, the text, the expected flag, and what must stay unread.
struct MatchCase {
    const char* pattern;
    const char* text;
    bool ok;
    const char* rest;
};

// `match` skips leading blanks, and on a mismatch it gives back only the pattern characters it had
// read. So `"  trux"` leaves `"trux"`, and for `"{"` the blank-only text `" \n "` leaves `""`. The
// comparison is case-sensitive (`NULL` does not match `null`).
TEST(Match, GivesBackWhatItMatchedOnFailure) {
    const MatchCase cases[] = {
        {"true", "  true!", true, "!"},  {"true", "  trux", false, "trux"}, {"true", "tru", false, "tru"},
        {"{", "", false, ""},            {"{", " \n ", false, ""},          {"null", "NULL", false, "NULL"},
        {",", "\t,x", true, "x"},
    };
    for (const MatchCase& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(jsonxx::match(c.pattern, in), c.ok) << c.pattern << " on " << c.text;
        EXPECT_EQ(rest_of(in), c.rest) << c.pattern << " on " << c.text;
    }
}

// Reading `false` runs into the end of the text after `fals`. The reader must give those
// characters back and leave no flag set, or the `>>` that follows could not read the word.
TEST(Match, AfterGivingBackAtTheEndTheTextIsReadable) {
    std::istringstream in("fals");
    bool b = true;
    EXPECT_FALSE(jsonxx::parse_bool(in, b));
    std::string word;
    EXPECT_TRUE(in >> word);
    EXPECT_EQ(word, "fals");
}

// All reads share one stream, so each call starts where the last one stopped. The second
// `parse_string` meets `true` and fails without consuming it, since `parse_bool` then still reads
// `true`. The unterminated `"open` fails as well.
TEST(Helpers, ParseStringAndLiterals) {
    std::istringstream in(R"( "a\tb" true false null "open)");
    std::string s = "old";
    ASSERT_TRUE(jsonxx::parse_string(in, s));
    EXPECT_EQ(s, "a\tb");
    EXPECT_FALSE(jsonxx::parse_string(in, s));
    EXPECT_EQ(s, "a\tb") << "no opening quote: the target stays as it was";
    bool b = false;
    ASSERT_TRUE(jsonxx::parse_bool(in, b));
    EXPECT_TRUE(b);
    ASSERT_TRUE(jsonxx::parse_bool(in, b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(jsonxx::parse_null(in));
    EXPECT_FALSE(jsonxx::parse_string(in, s));
}

// The reference: the stream's own extraction of a double in the classic locale.
struct Extraction {
    bool ok;
    double value;
    // The characters consumed, taken from `tellg` after the flags are cleared.
    std::streamoff consumed;
    bool at_end;  // the end-of-file state a successful read leaves
};

// The stream is set to the classic locale so that the global locale cannot change the reference
// reading.
Extraction by_stream(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double d = 0;
    in >> d;
    // Both flags are read before `clear()` erases them. `tellg` would report -1 while the failure
    // flag is set, which is why `clear()` comes before it.
    const bool ok = !in.fail();
    const bool at_end = in.eof();
    in.clear();
    return {ok, d, static_cast<std::streamoff>(in.tellg()), at_end};
}

// The same measurement of `jsonxx::parse_number`. No locale is set, because the reader is expected
// to ignore the global one (`IgnoresTheGlobalLocale`).
Extraction by_reader(const std::string& text) {
    std::istringstream in(text);
    double d = 0;
    const bool ok = jsonxx::parse_number(in, d);
    const bool at_end = in.eof();
    in.clear();
    return {ok, d, static_cast<std::streamoff>(in.tellg()), at_end};
}

// The success flag and the consumed count are always compared. The value and the end-of-file state
// are compared only when both sides succeeded.
void expect_same_extraction(const std::string& text) {
    const Extraction want = by_stream(text);
    const Extraction got = by_reader(text);
    EXPECT_EQ(got.ok, want.ok) << "[" << text << "]";
    EXPECT_EQ(got.consumed, want.consumed) << "[" << text << "]";
    if (want.ok && got.ok) {
        // Comparing the bytes of the two doubles separates `0` from `-0`, which `EXPECT_EQ` on
        // doubles would treat as equal.
        EXPECT_EQ(std::memcmp(&got.value, &want.value, sizeof(double)), 0) << "[" << text << "]";
        EXPECT_EQ(got.at_end, want.at_end) << "[" << text << "]";
    }
}

// Edge cases: lone signs and points, hexadecimal, `inf`/`nan`, values just past the double range
// on either side, subnormals, very long digit runs, leading blanks, huge exponents and empty text.
TEST(ParseNumber, AcceptsWhatTheClassicStreamExtractionAccepts) {
    const char* cases[] = {"+3", "007", "-1.5e2", "-", "+", ".", "-.", ".5", "5.", "1e", "1e+", "1E-3x", "0x10",
                           "1.5.5", "1e5e5", "--1", "+-1", "inf", "nan", "1e400", "-1e400", "1e-400", "-2e-324",
                           "4.9e-324", "1.7976931348623157e308", "1.8e308", "0.000000000000000000001e330",
                           "123456789012345678901234567890123456789012345678901234567890123456789012345",
                           "0000000000000000000000000000000000000000000000000000000000000000000000000001.5",
                           "  \n 42", "1e99999999999999999999999", "1e-99999999999999999999999", ""};
    for (const char* text : cases) expect_same_extraction(text);
}

// The fixed seed makes the 200000 texts the same on every run.
TEST(ParseNumber, AgreesWithTheStreamOnRandomText) {
    std::mt19937 random(12345);
    const std::string alphabet = "0123456789+-.eE x";
    for (int n = 0; n < 200000; ++n) {
        // Lengths from 0 to 10. Blanks and `x` come from the same alphabet, so stop points fall
        // anywhere inside a number.
        std::string text(random() % 11, ' ');
        for (char& ch : text) ch = alphabet[random() % alphabet.size()];
        expect_same_extraction(text);
        // Stops at the first mismatch so that one fault does not flood the output with thousands
        // of messages.
        if (HasFailure()) return;
    }
}

// Long numbers: runs of zeros before and after the point, hundreds of digits, and
// exponents that carry them back into range or out of it.
TEST(ParseNumber, AgreesWithTheStreamOnLongNumbers) {
    // Seeded so the 4000 texts are reproducible.
    std::mt19937 random(67890);
    // A run of 0 to `max` copies of one character.
    const auto run = [&](char digit, std::size_t max) { return std::string(random() % (max + 1), digit); };
    // 0 to `max` random decimal digits.
    const auto digits = [&](std::size_t max) {
        std::string text(random() % (max + 1), '0');
        for (char& ch : text) ch = static_cast<char>('0' + random() % 10);
        return text;
    };
    for (int n = 0; n < 4000; ++n) {
        std::string text;
        // A sign goes on one text in three.
        if (random() % 3 == 0) text += random() % 2 ? '-' : '+';
        // Up to 400 leading zeros, then up to 20 digits three times in four, otherwise up to 400
        // digits.
        text += run('0', 400) + digits(random() % 4 ? 20 : 400);
        // Three texts in four get a point, followed by zeros and digits built the same way.
        if (random() % 4) text += "." + run('0', 400) + digits(random() % 4 ? 20 : 400);
        // Half the texts get an exponent from 0 to 799, with an optional sign. For example,
        // `-000123.0045e-17,` may come out.
        if (random() % 2) {
            text += random() % 2 ? 'e' : 'E';
            if (random() % 2) text += random() % 2 ? '-' : '+';
            text += std::to_string(random() % 800);
        }
        // A trailing comma checks that the reader stops just before it, as the stream does.
        if (random() % 2) text += ",";
        expect_same_extraction(text);
        if (HasFailure()) return;
    }
}

// A numpunct with a decimal comma, as a user's regional settings might give.
struct CommaDecimal : std::numpunct<char> {
    // Makes the comma the decimal point for any stream that uses this facet.
    char do_decimal_point() const override { return ','; }
};

TEST(ParseNumber, IgnoresTheGlobalLocale) {
    // The new locale takes the facet and frees it when no locale uses it any more; `saved` holds
    // the previous global locale.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::istringstream in(R"({"n":1.5,"m":2,5})");
    Object o;
    const bool ok = Object::parse(in, o);
    // Restored before the checks, so the tests that follow run under the old locale.
    std::locale::global(saved);
    EXPECT_FALSE(ok);  // "2,5" is the number 2 and then a key is missing
    EXPECT_EQ(dump(o), "{\"m\":2,\"n\":1.5}");
}

// Uses `EXPECT`, since an `ASSERT` cannot return from a function that returns a value. The object
// comes back even when the parse failed.
Object parsed(const std::string& text) {
    std::istringstream in(text);
    Object o;
    EXPECT_TRUE(Object::parse(in, o)) << text;
    return o;
}

// `has<T>` is true only when the key exists and holds that kind. Booleans, null and arrays count
// as none of the three. Keys are case-sensitive (`N`), and a key that is absent gives false rather
// than throwing.
TEST(ObjectLookup, HasTellsKindWithoutThrowing) {
    const Object o = parsed(R"({"n":1,"s":"x","o":{},"b":true,"z":null,"a":[]})");
    struct {
        const char* key;
        bool number, text, object;
    } const cases[] = {
        {"n", true, false, false},  {"s", false, true, false},  {"o", false, false, true},
        {"b", false, false, false}, {"z", false, false, false}, {"a", false, false, false},
        {"N", false, false, false}, {"", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(o.has<double>(c.key), c.number) << c.key;
        EXPECT_EQ(o.has<std::string>(c.key), c.text) << c.key;
        EXPECT_EQ(o.has<Object>(c.key), c.object) << c.key;
    }
}

// `get<Object>` returns a reference to the stored object, at the same address that `find` gives,
// not a copy.
TEST(ObjectLookup, GetReturnsTheStoredValues) {
    const Object o = parsed(R"({"LEFT":{"P_y":270.5,"WES_Type":"Flat"},"K_eff":0.1})");
    EXPECT_EQ(o.get<double>("K_eff"), 0.1);
    const Object& left = o.get<Object>("LEFT");
    EXPECT_EQ(left.get<double>("P_y"), 270.5);
    EXPECT_EQ(left.get<std::string>("WES_Type"), "Flat");
    EXPECT_EQ(&left, o.find("LEFT")->object());
}

// There is no conversion between kinds: the text `"12"` is not a number, and an object is not one
// either. The message names the key and the kind that was asked for.
TEST(ObjectLookup, GetOfMissingOrMistypedKeyThrowsMissingKey) {
    const Object o = parsed(R"({"P_y":"12","s":1,"n":{}})");
    struct {
        std::function<void()> get;
        const char* message;
    } const cases[] = {
        {[&] { o.get<double>("P_y"); }, "Key \"P_y\" is missing or not a number"},
        {[&] { o.get<double>("absent"); }, "Key \"absent\" is missing or not a number"},
        {[&] { o.get<std::string>("s"); }, "Key \"s\" is missing or not a text"},
        {[&] { o.get<Object>("s"); }, "Key \"s\" is missing or not an object"},
        {[&] { o.get<double>("n"); }, "Key \"n\" is missing or not a number"},
    };
    for (const auto& c : cases) {
        try {
            c.get();
            ADD_FAILURE() << "no exception for: " << c.message;
        } catch (const MissingKey& e) {
            // The same message must come through the base type, which is what the comment on the
            // next line says is caught.
            EXPECT_EQ(e.Message(), c.message);
            const Exception& shown = e;  // the dispatcher catches this base
            EXPECT_EQ(shown.Message(), c.message);
        }
    }
    try {
        o.get<Object>("absent");
        ADD_FAILURE() << "no exception";
    } catch (const MissingKey& e) {
        EXPECT_EQ(e.Key(), "absent");
        // `Describe` swaps the leading word `Key` for the caller's own wording and keeps the rest
        // of the message.
        EXPECT_EQ(e.Describe("Result key"), "Result key \"absent\" is missing or not an object")
            << "callers name what they read";
    }
}

// Heap blocks that stay held after parsing the texts one after the other
// into one object.
long blocks_held_after(const std::vector<std::string>& texts) {
    // All streams are built before the count starts, so their buffers do not count as held. The
    // result is the number of blocks that `o` still owns after every parse.
    std::vector<std::istringstream> streams;
    streams.reserve(texts.size());
    for (const std::string& t : texts) streams.emplace_back(t);
    Object o;
    // Counted after `o` exists, so only the blocks that the parses added are measured.
    const long before = LiveBlocks();
    for (auto& in : streams) Object::parse(in, o);
    return LiveBlocks() - before;
}

const std::string kLong(60, 'x');  // beyond any small-string buffer

TEST(Ownership, SecondParseReplacesFirst) {
    const std::string first = R"({"a":1,"b":{"c":")" + kLong + R"(","d":[1,2,"x"]}})";
    const std::string second = R"({"e":")" + kLong + R"("})";
    std::istringstream in1(first), in2(second);
    Object o;
    ASSERT_TRUE(Object::parse(in1, o));
    ASSERT_TRUE(Object::parse(in2, o));
    EXPECT_EQ(dump(o), "{\"e\":\"" + kLong + "\"}");
    // If the first tree were kept, parsing both texts would hold more blocks than parsing the
    // second text alone.
    EXPECT_EQ(blocks_held_after({first, second}), blocks_held_after({second}));
}

TEST(Ownership, MemberParseAndMovesKeepOneOwner) {
    std::istringstream in(R"({"o":{"s":")" + kLong + R"("}})");
    Object o;
    ASSERT_TRUE(o.parse(in));
    const std::string* text = o.get<Object>("o").find("s")->string();
    Object moved = std::move(o);
    // The same string address after the move shows that moving an `Object` keeps the stored nodes
    // in place.
    EXPECT_EQ(moved.get<Object>("o").find("s")->string(), text);

    std::istringstream one("[\"" + kLong + "\"]");
    Value a, b;
    ASSERT_TRUE(Value::parse(one, a));
    const long before = LiveBlocks();
    // Moving a `Value` allocates nothing (the count is unchanged) and leaves the source `invalid`.
    b = std::move(a);
    EXPECT_EQ(a.kind(), Value::Kind::invalid);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(b.array()->size(), 1u);
    EXPECT_EQ(LiveBlocks(), before);
}

TEST(Ownership, DuplicateKeyReleasesTheEarlierValue) {
    const std::string once = R"({"a":")" + kLong + R"("})";
    const std::string twice = R"({"a":{"b":")" + kLong + R"("},"a":")" + kLong + R"("})";
    // The object stored under the first `a` must be freed when the second `a` replaces it.
    EXPECT_EQ(blocks_held_after({twice}), blocks_held_after({once}));
}

// Each text either fails partway or replaces values. Once both targets leave scope, the count must
// be back where it started.
TEST(Ownership, NothingStaysHeldAfterFailedParsesAndDestruction) {
    const std::string texts[] = {
        R"({"a":[1,2,{"b":")" + kLong + R"(")",
        R"({"a":")" + kLong + R"(","b":{"c":[")" + kLong + R"(",)",
        R"({"a":[")" + kLong + R"(" {"b":")" + kLong + R"("}})",
        R"({"a":[")" + kLong + R"(" ]}x)",
        R"({"k":1,"k":[")" + kLong + R"("],"k":{"x":")" + kLong + R"("}})",
    };
    for (const std::string& text : texts) {
        // Two streams, because each parse consumes the one it reads.
        std::istringstream in(text), again(text);
        const long before = LiveBlocks();
        {
            Object o;
            Object::parse(in, o);
            Value v;
            Value::parse(again, v);
        }
        EXPECT_EQ(LiveBlocks() - before, 0) << text;
    }
}

// For example, `nested(2, "[", "]", "1")` gives `[[1]]`.
std::string nested(int depth, const char* open, const char* close, const char* inner) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

TEST(Nesting, DepthIsCappedWithoutExhaustingTheStack) {
    // The top-level object is level 1. With a cap of 3, `{"a":[[1]]}` passes and `{"a":[[[1]]]}`
    // fails. The 100000-deep texts must fail without exhausting the stack.
    const int max = jsonxx::MaxNestingDepth;
    // The top-level object counts as one level.
    struct {
        std::string text;
        bool ok;
    } const cases[] = {
        {"{\"a\":" + nested(max - 1, "[", "]", "1") + "}", true},
        {"{\"a\":" + nested(max, "[", "]", "1") + "}", false},
        {nested(max, "{\"a\":", "}", "1"), true},
        {nested(max + 1, "{\"a\":", "}", "1"), false},
        {"{\"a\":" + std::string(100000, '['), false},
        {nested(100000, "{\"a\":", "}", "1"), false},
        {nested(100000, "{\"a\":[", "]}", "1"), false},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        const long before = LiveBlocks();
        {
            Object o;
            EXPECT_EQ(Object::parse(in, o), c.ok) << c.text.size();
        }
        // Rejected deep texts must also free everything they had built.
        EXPECT_EQ(LiveBlocks() - before, 0);
    }
    // A bare `Value` counts its outermost array as level 1: `max` nested arrays pass, and the
    // 100000-deep text fails.
    std::istringstream deep(std::string(100000, '['));
    Value v;
    EXPECT_FALSE(Value::parse(deep, v));
    std::istringstream ok(nested(max, "[", "]", ""));
    EXPECT_TRUE(Value::parse(ok, v));
    // A bare array counts its own level as the top-level object does.
    Array a;
    std::istringstream array_ok(nested(max, "[", "]", ""));
    // `max` levels pass and one more fails, so `Array::parse` counts its own array as a level.
    EXPECT_TRUE(Array::parse(array_ok, a));
    std::istringstream array_deep(nested(max + 1, "[", "]", ""));
    EXPECT_FALSE(Array::parse(array_deep, a));
}

std::string fixture_text(const std::filesystem::path& path) { return testing_support::ReadFile(path.string()); }

// Compares a reply read by jsonxx with the same reply read by a strict
// reader; strings with \u escapes are left out (jsonxx keeps them as written).
void expect_same_tree(const Object& o, const nlohmann::json& j, const std::string& where) {
    ASSERT_TRUE(j.is_object()) << where;
    // Equal sizes mean jsonxx has no keys that the strict reader lacks.
    EXPECT_EQ(o.size(), j.size()) << where;
    for (const auto& [key, value] : j.items()) {
        const Value* v = o.find(key);
        ASSERT_NE(v, nullptr) << where << key;
        // Only numbers, strings and objects are compared by content. Booleans, nulls and arrays
        // are covered only by the size check and the key lookup.
        if (value.is_number()) {
            ASSERT_TRUE(v->is<double>()) << where << key;
            // Exact equality: both readers must produce the same double from the same digits.
            EXPECT_EQ(*v->number(), value.get<double>()) << where << key;
        } else if (value.is_string()) {
            ASSERT_TRUE(v->is<std::string>()) << where << key;
            if (v->string()->find("\\u") == std::string::npos) {
                EXPECT_EQ(*v->string(), value.get<std::string>()) << where << key;
            }
        } else if (value.is_object()) {
            ASSERT_TRUE(v->is<Object>()) << where << key;
            // The path grows with each key, such as `reply-x.json: LEFT.`, so a failure names its
            // place.
            expect_same_tree(*v->object(), value, where + key + ".");
        }
    }
}

TEST(Replies, ServiceRepliesReadAsAStrictReaderReadsThem) {
    const std::filesystem::path dir = testing_support::FixturePath("jsonxx-corpus");
    int replies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // `rfind(..., 0) == 0` tests whether the file name starts with `reply-`; other files are
        // skipped.
        if (entry.path().filename().string().rfind("reply-", 0) != 0) continue;
        ++replies;
        const std::string text = fixture_text(entry.path());
        std::istringstream in(text);
        Object o;
        ASSERT_TRUE(Object::parse(in, o)) << entry.path();
        expect_same_tree(o, nlohmann::json::parse(text), entry.path().filename().string() + ": ");
    }
    // Makes sure the fixture directory really held replies, so the loop cannot pass vacuously.
    EXPECT_GE(replies, 4);

    const Object chevron = parsed(fixture_text(dir / "reply-chevron-result.json"));
    EXPECT_TRUE(chevron.get<Object>("LEFT").has<double>("P_y"));
    EXPECT_EQ(chevron.get<Object>("RIGHT").get<std::string>("STEEL_CASING_Type"), "Circular");
    const Object classes = parsed(fixture_text(dir / "reply-cross-type-classes.json"));
    // `substr(5)` drops the first five characters of the class name before comparing.
    EXPECT_EQ(classes.get<Object>("1").get<std::string>("Class").substr(5), "50tonf(tc=16mm)");
    EXPECT_EQ(classes.get<Object>("2").get<double>("tc"), 20);
}

}  // namespace
