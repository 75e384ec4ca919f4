// Reading run results: every member, side table and gauge value of the four
// families, 32-bit narrowing, a second result replacing the first, and replies that
// are no complete result, which leave the previous result whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <regex>

#include <nlohmann/json.hpp>

#include "core/result_reader.h"
#include "support/fixtures.h"
#include "support/form_environment.h"

namespace {

using testing_support::FormEnvironment;
using testing_support::ReplyFault;
using Box = ui::HeadlessBackend::Box;

// Returns the text of a named sample under the support fixtures. Every sample read here is one
// result object on its own, without the reply envelope.
std::string Fixture(const std::string& name) { return testing_support::FixtureText(name); }

// Puts one result text into the reply envelope that the faked service returns below. For example,
// "{}" becomes {"result":[{}]}.
std::string Wrapped(const std::string& result) { return "{\"result\":[" + result + "]}"; }

// The fixture text with one key's pair removed (the key must hold a number).
std::string WithoutKey(const std::string& text, const std::string& key) {
    // Removes only the first match in text order, so a key held both at the top level and on a
    // side loses only the copy written first. The pattern needs a plain number followed by a
    // comma, so a key that is last in its object, or that holds anything other than a number, is
    // left in place.
    return std::regex_replace(text, std::regex("\"" + key + "\":[-0-9.eE+]+,"), "", std::regex_constants::format_first_only);
}

// Turns each name the key macros list into a string literal with a trailing comma. Each macro
// below therefore expands into an initializer list of key names in the order the macro gives them.
#define ZORV_KEY_NAME(name) #name,
// One name per frame member, and each name is also a result key. TFrameValues::Member maps it back
// to a member pointer.
const std::vector<std::string> kFrameKeys = {ZORV_FRAME_VALUE_KEYS(ZORV_KEY_NAME)};
// The same for the brace members. Unlike frame keys, a brace key that the result lacks is still
// checked below, against the untouched value.
const std::vector<std::string> kBraceKeys = {ZORV_BRACE_VALUE_KEYS(ZORV_KEY_NAME)};
#undef ZORV_KEY_NAME

// The expected value of a stored member: the double from the result cast to float. Comparing with
// EXPECT_EQ then demands the exact float the reader stored, not just a close one.
float Narrow(const jsonxx::Object& o, const std::string& key) { return static_cast<float>(o.get<double>(key)); }

// Every member named after a result key holds that key's value narrowed to 32 bits:
// for Chevron the right brace's, or the top level's for the bay and the middle
// gusset. A key that the result lacks leaves its member at `untouched`.
void ExpectMembersFrom(const jsonxx::Object& result, bool chevron, const TFrameValues& frame,
                       const TBraceValues& brace, float untouched = 0.0f) {
    // Only a Chevron result is looked up on a side, and only on the right brace's side.
    const jsonxx::Object* right = chevron ? &result.get<jsonxx::Object>("RIGHT") : nullptr;
    // The right side wins over the top level. No value in either place means the key sets no
    // expectation for a frame member.
    auto expected = [&](const std::string& key) -> std::optional<float> {
        if (right && right->has<double>(key)) return Narrow(*right, key);
        if (result.has<double>(key)) return Narrow(result, key);
        return std::nullopt;
    };
    // Each frame member is read back through its member pointer and compared with the value its
    // key gives.
    for (const std::string& key : kFrameKeys) {
        const float value = frame.*TFrameValues::Member(key);
        // Any key containing "gap" or "slab" is compared with the top level even for Chevron, so
        // the top level must hold it.
        if (key.find("gap") != std::string::npos || key.find("slab") != std::string::npos) {
            EXPECT_EQ(value, Narrow(result, key)) << key << ": the bay's keys come from the top level";
        } else if (auto e = expected(key)) {
            EXPECT_EQ(value, *e) << key;
        }
    }
    // Every brace key is checked. A key the family's result lacks must have left its member at the
    // value it had before the read.
    for (const std::string& key : kBraceKeys) {
        const float value = brace.*TBraceValues::Member(key);
        if (auto e = expected(key))
            EXPECT_EQ(value, *e) << key;
        else
            EXPECT_EQ(value, untouched) << key << " is not in this family's result";
    }
}

// The side tables of a Chevron result, side by side with the side objects.
void ExpectChevronSides(const jsonxx::Object& result, bool bolted, const SideValueTable& values,
                        const SideTextTable& texts) {
    // One check per gauge: 15 for a welded bay and 20 for a bolted one. These are the same counts
    // as the suffix lists in GaugeValuesFollowTheCheckSide.
    const size_t checks = bolted ? 20 : 15;
    // The three tables are LEFT, RIGHT and MIDDLE.
    ASSERT_EQ(values.size(), 3u);
    for (const char* side : {"LEFT", "RIGHT"}) {
        SCOPED_TRACE(side);
        const jsonxx::Object& from = result.get<jsonxx::Object>(side);
        const std::map<std::string, float>& entries = values.at(side);
        // 4 frame + 6 + 9 gusset + 23 brace + 14 side-only + 4 casing + 56 coordinates,
        // and three numbers per check.
        EXPECT_EQ(entries.size(), 116u + 3 * checks);
        // Every entry must also exist on its side object. The side's value, not the top level's,
        // is what it must equal.
        for (const auto& [key, value] : entries) EXPECT_EQ(value, Narrow(from, key)) << key;
        // These keys must be present in the table, whatever else it holds.
        for (const char* key : {"P_max", "K_eff", "Q_factor", "Alpha_L", "Theda_y", "K_eff_h", "T_w", "L_s"})
            EXPECT_TRUE(entries.count(key)) << key;
        // Exactly four text entries, each copied from the side object's string of the same key.
        ASSERT_EQ(texts.at(side).size(), 4u);
        for (const char* key : {"WES_Type", "Steel_Casing_Size", "Steel_Casing_Source", "STEEL_CASING_Type"})
            EXPECT_EQ(texts.at(side).at(key), from.get<std::string>(key)) << key;
    }
    const std::map<std::string, float>& middle = values.at("MIDDLE");
    // 4 + 2 + 9 gives 15 entries.
    EXPECT_EQ(middle.size(), 4u + 2 + 9) << "sizes, t_g, tsf_mid and the three middle checks";
    // The middle gusset's thickness is taken from the right side, not from the top level.
    EXPECT_EQ(middle.at("t_g"), values.at("RIGHT").at("t_g"));
    // The middle table's tsf_mid is the right side's t_sf under another name.
    EXPECT_EQ(middle.at("tsf_mid"), values.at("RIGHT").at("t_sf"));
    // The four middle sizes are the only middle entries read from the top level by their own key.
    for (const char* key : {"Lh_mid", "Lv_mid", "Lsf_mid", "Tb_mid"}) EXPECT_EQ(middle.at(key), Narrow(result, key));
    // The middle checks are numbered 7 in a welded bay and 12 in a bolted one. For example,
    // "DCR_7_mg_c1" or "Capacity_12_mg_c3".
    const std::string mg = bolted ? "12_mg_c" : "7_mg_c";
    for (const char* prefix : {"DCR_", "Demand_", "Capacity_"})
        for (int c = 1; c <= 3; ++c) {
            // For example, prefix "Demand_" with c = 2 in a welded bay builds "Demand_7_mg_c2".
            const std::string key = prefix + mg + std::to_string(c);
            EXPECT_EQ(middle.at(key), Narrow(result, key)) << key;
        }
}

// Pairs a sample file with the family to read it as. The third member of TResultFamily is the
// check side: 2 reads the right brace's gauges, as GaugeValuesFollowTheCheckSide shows.
struct FamilyCase {
    const char* fixture;
    TResultFamily family;
};

// ---- The reader on the sample results --------------------------------------------

TEST(ResultReader, EachFamilysSampleFillsItsMembersAndTables) {
    // One sample for each configuration and connection type.
    const FamilyCase cases[] = {
        {"run-result-diagonal-welded.json", {"Diagonal", "Welded", 0}},
        {"run-result-diagonal-bolted.json", {"Diagonal", "Bolted", 0}},
        {"run-result-chevron-welded.json", {"Chevron", "Welded", 2}},
        {"run-result-chevron-bolted.json", {"Chevron", "Bolted", 2}},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        jsonxx::Object result;
        ASSERT_TRUE(ParseResultText(Fixture(c.fixture), result));
        TResultState state;
        // Sentinels: the reader must overwrite these only for the family that carries them. A
        // Chevron result or a welded bay must leave both at -1.
        state.BoltedValues.et = -1.0f;
        state.QFactor = -1.0f;
        // Reads the whole result, the gauges of the chosen check side included.
        ReadResultInto(result, c.family, state);
        // The family's texts, not the result, decide which expectations apply.
        const bool chevron = c.family.CfgText == "Chevron";
        const bool bolted = c.family.CtypeText == "Bolted";
        ExpectMembersFrom(result, chevron, state.FrameValues, state.BraceValues);
        // The three report paths come straight from the top-level path keys.
        EXPECT_EQ(state.ReportPaths.TextReport, result.get<std::string>("SAVE_ZORV_FILE_PATH"));
        EXPECT_EQ(state.ReportPaths.Spreadsheet, result.get<std::string>("SAVE_ZORV_XLS_PATH"));
        EXPECT_EQ(state.ReportPaths.Drawing, result.get<std::string>("SAVE_ZORV_DXF_PATH"));
        EXPECT_EQ(state.CoreType, result.get<std::string>("WES_Type"));
        EXPECT_EQ(state.CasingType, result.get<std::string>("STEEL_CASING_Type"));
        if (chevron) {
            ExpectChevronSides(result, bolted, state.SideValues, state.SideTexts);
            const jsonxx::Object& right = result.get<jsonxx::Object>("RIGHT");
            EXPECT_EQ(state.BeamRatios.Upper, Narrow(right, "U_Beam_Ratio"));
            EXPECT_EQ(state.BeamRatios.Lower, Narrow(right, "L_Beam_Ratio"));
            // QFactor still holds the sentinel, so a Chevron read never writes it.
            EXPECT_EQ(state.QFactor, -1.0f) << "a Chevron result leaves the Diagonal factors alone";
            // One gauge for each check of the right brace.
            EXPECT_EQ(state.GaugeValues.size(), bolted ? 20u : 15u);
        } else {
            EXPECT_TRUE(state.SideValues.empty());
            EXPECT_TRUE(state.SideTexts.empty());
            // A Diagonal bay shows 21 zero gauges, whatever the ratios in the result.
            EXPECT_EQ(state.GaugeValues, std::vector<float>(21, 0.0f)) << "whatever the ratios";
            EXPECT_EQ(state.QFactor, Narrow(result, "Q_factor"));
            EXPECT_EQ(state.AlphaL, Narrow(result, "Alpha_L"));
            EXPECT_EQ(state.BeamRatios.Upper, Narrow(result, "U_Beam_Ratio"));
            EXPECT_EQ(state.BeamRatios.Lower, Narrow(result, "L_Beam_Ratio"));
        }
        // Only a Diagonal bolted result carries the bolt pattern.
        if (!chevron && bolted) {
            // The bolt layout keys of a Diagonal bolted result fill the bolted members.
            EXPECT_EQ(state.BoltedValues.et, Narrow(result, "Bolted_et"));
            EXPECT_EQ(state.BoltedValues.n, Narrow(result, "Bolted_n"));
            EXPECT_EQ(state.BoltedValues.Lbs, Narrow(result, "Bolted_Lbs"));
            EXPECT_EQ(state.BoltedValues.Wbs, Narrow(result, "Bolted_Wbs"));
        } else {
            // Every other family leaves the sentinel in place.
            EXPECT_EQ(state.BoltedValues.et, -1.0f);
        }
    }
}

// Side 0 reads the left brace's ratios and 2 the right's. -1 falls back to the right. 1 reads the
// three middle gusset checks from the top level.
TEST(ResultReader, GaugeValuesFollowTheCheckSide) {
    struct Case {
        const char* fixture;
        const char* ctype;
        int side;
        std::vector<std::string> keys;  // where the values come from, in order
    };
    // Builds "SIDE/DCR_<suffix>" paths in list order. For example, ("LEFT", {"1"}) gives
    // "LEFT/DCR_1".
    auto brace = [](const char* side, std::initializer_list<const char*> suffixes) {
        std::vector<std::string> keys;
        for (const char* s : suffixes) keys.push_back(std::string(side) + "/DCR_" + s);
        return keys;
    };
    // The 15 check suffixes of a welded brace, in gauge order.
    const auto welded = {"1",         "2",         "3_up",      "3_down",    "4",
                         "5_up",      "5_down",    "6_up",      "6_down",    "7_down_c1",
                         "7_down_c2", "7_down_c3", "7_down_c4", "7_down_c5", "7_down_c6"};
    // The 20 check suffixes of a bolted brace, in gauge order.
    const auto bolted = {"1",          "2",          "3",          "4",          "5",
                         "6_up",       "6_down",     "7",          "8",          "9",
                         "10_up",      "10_down",    "11_up",      "11_down",    "12_down_c1",
                         "12_down_c2", "12_down_c3", "12_down_c4", "12_down_c5", "12_down_c6"};
    const Case cases[] = {
        {"run-result-chevron-welded.json", "Welded", 0, brace("LEFT", welded)},
        {"run-result-chevron-welded.json", "Welded", 2, brace("RIGHT", welded)},
        {"run-result-chevron-welded.json", "Welded", -1, brace("RIGHT", welded)},
        {"run-result-chevron-welded.json", "Welded", 1, {"/DCR_7_mg_c1", "/DCR_7_mg_c2", "/DCR_7_mg_c3"}},
        {"run-result-chevron-bolted.json", "Bolted", 2, brace("RIGHT", bolted)},
        {"run-result-chevron-bolted.json", "Bolted", 1, {"/DCR_12_mg_c1", "/DCR_12_mg_c2", "/DCR_12_mg_c3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " side " + std::to_string(c.side));
        jsonxx::Object result;
        ASSERT_TRUE(ParseResultText(Fixture(c.fixture), result));
        TResultState state;
        // Only the check-ratio reader runs here, on a fresh state.
        ReadCheckRatiosInto(result, {"Chevron", c.ctype, c.side}, state);
        std::vector<float> expected;
        for (const std::string& path : c.keys) {
            // An empty part before '/' means the top level. For example, "/DCR_7_mg_c1" yields
            // side "" and key "DCR_7_mg_c1".
            const std::string side = path.substr(0, path.find('/'));
            const std::string key = path.substr(path.find('/') + 1);
            expected.push_back(Narrow(side.empty() ? result : result.get<jsonxx::Object>(side), key));
        }
        // Both the order and the count of the gauges must match.
        EXPECT_EQ(state.GaugeValues, expected);
    }
}

TEST(ResultReader, NumbersAreNarrowedWhereTheyAreStored) {
    std::string text = Fixture("run-result-diagonal-welded.json");
    // Replaces every tan_phi value with 0.1, which has no exact float.
    text = std::regex_replace(text, std::regex("\"tan_phi\":[-0-9.eE+]+"), "\"tan_phi\":0.1");
    jsonxx::Object result;
    ASSERT_TRUE(ParseResultText(text, result));
    TResultState state;
    ReadResultInto(result, {"Diagonal", "Welded", 0}, state);
    // 0.1 narrowed to float and widened back gives the nearest float, 0.10000000149011612. This
    // shows the member holds a float.
    EXPECT_EQ(static_cast<double>(state.BraceValues.tan_phi), 0.10000000149011612);
    // The parsed object itself still holds the double it was given.
    EXPECT_EQ(result.get<double>("tan_phi"), 0.1) << "readers of the result itself see the double";
}

TEST(ResultReader, TextAfterTheObjectAndUnknownKeysAreIgnored) {
    std::string text = Fixture("run-result-diagonal-welded.json");
    // Inserted right after the opening brace at index 1, which needs the sample to begin with '{'.
    // The new key's value is an object no reader names.
    text.insert(1, "\"Not_A_Key\":{\"x\":[1,2]},");
    jsonxx::Object result;
    // Closing brackets and a word after the object must not stop the parse.
    ASSERT_TRUE(ParseResultText(text + "]} trailing", result));
    TResultState state;
    // Reading must not throw because of the unknown key.
    EXPECT_NO_THROW(ReadResultInto(result, {"Diagonal", "Welded", 0}, state));
}

// A missing key makes the reader throw jsonxx::MissingKey naming that key, or the side it needed.
// The first case that fails decides the name.
TEST(ResultReader, AMissingKeyOrSideIsReportedByName) {
    struct Case {
        const char* fixture;
        std::string text;
        TResultFamily family;
        std::string key;
    };
    const std::string diagonal = Fixture("run-result-diagonal-welded.json");
    const std::string chevron = Fixture("run-result-chevron-welded.json");
    // The empty object names SAVE_ZORV_FILE_PATH, so that path key is the first one read. A welded
    // result read as bolted fails on "DCR_3", which only a bolted brace has.
    const Case cases[] = {
        {"no L_wp", WithoutKey(diagonal, "L_wp"), {"Diagonal", "Welded", 0}, "L_wp"},
        {"empty object", "{}", {"Diagonal", "Welded", 0}, "SAVE_ZORV_FILE_PATH"},
        {"Diagonal result read as Chevron", diagonal, {"Chevron", "Welded", 0}, "LEFT"},
        {"no middle check", WithoutKey(chevron, "Capacity_7_mg_c2"), {"Chevron", "Welded", 0}, "Capacity_7_mg_c2"},
        {"no Tb_mid", WithoutKey(chevron, "Tb_mid"), {"Chevron", "Welded", 0}, "Tb_mid"},
        {"welded result read as bolted", chevron, {"Chevron", "Bolted", 0}, "DCR_3"},
        {"Diagonal bolted without its bolts", WithoutKey(Fixture("run-result-diagonal-bolted.json"), "Bolted_n"),
         {"Diagonal", "Bolted", 0}, "Bolted_n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        jsonxx::Object result;
        ASSERT_TRUE(ParseResultText(c.text, result));
        TResultState state;
        try {
            ReadResultInto(result, c.family, state);
            // Reached only when the read did not throw. An exception of another type escapes and
            // fails the test.
            ADD_FAILURE() << "read without " << c.key;
        } catch (const jsonxx::MissingKey& e) {
            // The exception must name the key of this case, not some earlier one.
            EXPECT_EQ(e.Key(), c.key);
        }
    }
}

// ResultFailureMessage gives the service's Error text, ignoring the detail it is given. Without an
// Error text it gives the base sentence, followed by the detail and a full stop when the detail is
// not empty.
TEST(ResultReader, FailureMessages) {
    jsonxx::Object error;
    ASSERT_TRUE(ParseResultText(R"({"Error":"Unknown core grade \"X\""})", error));
    EXPECT_EQ(ResultFailureMessage(error, "Result key \"SAVE_ZORV_FILE_PATH\" is missing or not a text"),
              "The design service could not design this bay: Unknown core grade \"X\"");
    jsonxx::Object empty;
    EXPECT_EQ(ResultFailureMessage(empty, ""), "The design service answered without a complete result.");
    EXPECT_EQ(ResultFailureMessage(empty, "Result key \"L_wp\" is missing or not a number"),
              "The design service answered without a complete result. Result key \"L_wp\" is missing or not a "
              "number.");
}

// ---- Through the window, against the local service --------------------------------

class RunResult : public ::testing::Test {
protected:
    // The form's creation runs a design against the local service. TakeBoxes drops the boxes it
    // showed, so every test starts with none.
    void SetUp() override {
        form = env.Create();
        ASSERT_NE(form, nullptr);
        env.Headless().TakeBoxes();
    }
    // Sets the configuration combo and CfgText together. Tests that go back to Diagonal set both
    // the same way.
    void UseChevron() {
        form->ComboBox_cfg->SetItemIndex(1);
        form->CfgText = "Chevron";
    }

    // The environment owns the local service and the headless UI that the form works against.
    FormEnvironment env;
    DOVEREForm* form = nullptr;
};

TEST_F(RunResult, ADiagonalRunFillsTheMembersFromTheTopLevel) {
    // The constructor's design has read the defaults' result.
    ASSERT_TRUE(form->HaveResult);
    EXPECT_TRUE(form->RunDesign());
    const jsonxx::Object& r = form->ResultObject;
    ExpectMembersFrom(r, false, form->FrameValues, form->BraceValues);
    EXPECT_TRUE(form->SideValues.empty());
    EXPECT_TRUE(form->SideTexts.empty());
    // The Diagonal bay's 21 zero gauges, as in the reader test.
    EXPECT_EQ(form->GaugeValues, std::vector<float>(21, 0.0f));
    EXPECT_EQ(form->QFactor, Narrow(r, "Q_factor"));
    EXPECT_EQ(form->AlphaL, Narrow(r, "Alpha_L"));
    // The texts the defaults' result brings for the core and the casing.
    EXPECT_EQ(form->CoreType, "Cruciform");
    EXPECT_EQ(form->CasingType, "Square");
    EXPECT_EQ(form->ReportPaths.TextReport, r.get<std::string>("SAVE_ZORV_FILE_PATH"));
}

TEST_F(RunResult, AChevronRunFillsTheSidesAndLeavesTheRightBraceInTheMembers) {
    UseChevron();
    // Index 2 is the right brace's check side, matching side 2 in the reader tests.
    form->RadioGroup_DCR->SetItemIndex(2);
    ASSERT_TRUE(form->RunDesign());
    const jsonxx::Object& r = form->ResultObject;
    ASSERT_TRUE(r.has<jsonxx::Object>("LEFT"));
    ExpectMembersFrom(r, true, form->FrameValues, form->BraceValues);
    ExpectChevronSides(r, false, form->SideValues, form->SideTexts);
    const jsonxx::Object& right = r.get<jsonxx::Object>("RIGHT");
    EXPECT_EQ(form->BeamRatios.Upper, Narrow(right, "U_Beam_Ratio"));
    ASSERT_EQ(form->GaugeValues.size(), 15u);
    // The first gauge is the right brace's DCR_1, the first suffix of the welded list.
    EXPECT_EQ(form->GaugeValues.front(), Narrow(right, "DCR_1"));

    // Another check side re-reads the ratios of the same result; only the gauges move.
    const SideValueTable sides = form->SideValues;
    // Index 1 is the middle gusset, so three gauges from the top-level welded middle checks.
    form->RadioGroup_DCR->SetItemIndex(1);
    form->ReadCheckRatios();
    EXPECT_EQ(form->GaugeValues, (std::vector<float>{Narrow(r, "DCR_7_mg_c1"), Narrow(r, "DCR_7_mg_c2"),
                                                      Narrow(r, "DCR_7_mg_c3")}));
    // Re-reading the ratios leaves the side tables exactly as the run filled them.
    EXPECT_EQ(form->SideValues, sides);
}

// The bolt data a bolted request sends stay in the members beside the bolt layout
// that its result brings; a welded result after it has no bolts and keeps them all.
TEST_F(RunResult, ABoltedResultKeepsTheBoltDataThatWentOutAndAWeldedOneKeepsEverything) {
    form->CtypeText = "Bolted";
    ASSERT_TRUE(form->RunDesign());
    const jsonxx::Object& r = form->ResultObject;
    // Copies the bolted members as they stood after the bolted run.
    const TBoltedValues bolts = form->BoltedValues;
    // As the bolt edits read: tc 20, Bc 190, tj 12, g 80, d 22, dh 24.
    EXPECT_EQ(bolts.tc, 20.0f);
    EXPECT_EQ(bolts.Bc, 190.0f);
    EXPECT_EQ(bolts.tj, 12.0f);
    EXPECT_EQ(bolts.g, 80.0f);
    EXPECT_EQ(bolts.d, 22.0f);
    EXPECT_EQ(bolts.dh, 24.0f);
    // The layout keys the bolted result brings are stored narrowed, and looked up by key through
    // Member.
    for (const char* key : {"Bolted_et", "Bolted_el", "Bolted_s", "Bolted_n", "Bolted_Lbs", "Bolted_Wbs"})
        EXPECT_EQ(form->BoltedValues.*TBoltedValues::Member(key), Narrow(r, key)) << key;

    form->CtypeText = "Welded";
    ASSERT_TRUE(form->RunDesign());
    // The welded result has no bolt layout, which gives the check below its point.
    ASSERT_FALSE(form->ResultObject.has<double>("Bolted_Lbs"));
    // Every bolted member, both those sent and those of the layout, still holds its value from the
    // bolted run.
    for (const char* key : {"Bolted_BRB_tc", "Bolted_BRB_Bc", "Bolted_BRB_tj", "Bolted_BRB_g", "Bolted_BRB_d",
                            "Bolted_BRB_dh", "Bolted_et", "Bolted_n", "Bolted_Lbs", "Bolted_Wbs"})
        EXPECT_EQ(form->BoltedValues.*TBoltedValues::Member(key), bolts.*TBoltedValues::Member(key)) << key;
}

TEST_F(RunResult, ASecondResultReplacesTheFirstCompletely) {
    UseChevron();
    ASSERT_TRUE(form->RunDesign());
    ASSERT_FALSE(form->SideValues.empty());
    // Both the combo and CfgText go back to Diagonal before the second run.
    form->ComboBox_cfg->SetItemIndex(0);
    form->CfgText = "Diagonal";
    ASSERT_TRUE(form->RunDesign());
    // The Chevron side tables are emptied, not left beside the Diagonal result.
    EXPECT_TRUE(form->SideValues.empty());
    EXPECT_TRUE(form->SideTexts.empty());
    // The held result object is replaced as a whole, so Chevron-only keys such as LEFT and Tb_mid
    // are gone.
    EXPECT_FALSE(form->ResultObject.has<jsonxx::Object>("LEFT"));
    EXPECT_FALSE(form->ResultObject.has<double>("Tb_mid"));
    EXPECT_EQ(form->GaugeValues, std::vector<float>(21, 0.0f));
}

TEST_F(RunResult, AReplyThatIsNoCompleteResultKeepsThePreviousOneWhole) {
    const std::string diagonal = Fixture("run-result-diagonal-welded.json");
    struct Case {
        const char* name;
        std::string body;
        bool chevron;
        std::string message;
        // Most cases use a welded bay; the bolted ones name their type.
        const char* ctype = "Welded";
    };
    // The base sentence that every incomplete-result message starts with.
    const std::string incomplete = "The design service answered without a complete result.";
    // A number that single precision cannot hold, on a side or at the top level.
    const auto with_number = [](std::string text, const char* side, const char* key, double value) {
        // ordered_json keeps the sample's key order when it is dumped again.
        nlohmann::ordered_json result = nlohmann::ordered_json::parse(text);
        (side ? result[side] : result)[key] = value;
        // 1e39 is already past the largest float, about 3.4e38, so narrowing it cannot keep the
        // value.
        return result.dump();
    };
    const std::string chevron = Fixture("run-result-chevron-welded.json");
    // A guard key removed, and a failed check where a stale list would show a pass.
    const auto without_check_guard = [](std::string text, const char* side, const char* key) {
        nlohmann::ordered_json result = nlohmann::ordered_json::parse(text);
        (side ? result[side] : result).erase(key);
        // 3.0 is a failing ratio for the check that follows the removed guard.
        result["DCR_2"] = 3.0;
        // A Chevron result gets the same failing ratio on its left side too.
        if (result.contains("LEFT")) result["LEFT"]["DCR_2"] = 3.0;
        return result.dump();
    };
    const std::string diagonal_bolted = Fixture("run-result-diagonal-bolted.json");
    // Out-of-range messages print the number in short exponent form, e.g. 1e+39 or -1e+300. A
    // side's key also names the side.
    const Case cases[] = {
        {"a length beyond single precision", Wrapped(with_number(diagonal, nullptr, "L_wp", 1e39)), false,
         incomplete + " Result key \"L_wp\" holds a number out of range: 1e+39."},
        {"a stiffness far beyond it", Wrapped(with_number(diagonal, nullptr, "K_eff", -1e300)), false,
         incomplete + " Result key \"K_eff\" holds a number out of range: -1e+300."},
        // Numbers that only a grid of the bay shows are narrowed there too.
        {"a casing stiffness only the casing view shows", Wrapped(with_number(diagonal, nullptr, "I_sc_designed", 1e300)),
         false, incomplete + " Result key \"I_sc_designed\" holds a number out of range: 1e+300."},
        {"a demand only the check table shows", Wrapped(with_number(diagonal, nullptr, "Demand_7_up_c2", -1e39)),
         false, incomplete + " Result key \"Demand_7_up_c2\" holds a number out of range: -1e+39."},
        {"a check only a bolted bay's table shows", Wrapped(with_number(diagonal_bolted, nullptr, "DCR_8", 1e39)),
         false, incomplete + " Result key \"DCR_8\" holds a number out of range: 1e+39.", "Bolted"},
        {"the first check ratio, which a Diagonal table shows", Wrapped(with_number(diagonal, nullptr, "DCR_1", 1e39)),
         false, incomplete + " Result key \"DCR_1\" holds a number out of range: 1e+39."},

        {"empty object", Wrapped("{}"), false,
         incomplete + " Result key \"SAVE_ZORV_FILE_PATH\" is missing or not a text."},
        {"error object", Wrapped(R"({"Error":"Unknown class [999]"})"), false,
         "The design service could not design this bay: Unknown class [999]"},
        {"a missing number", Wrapped(WithoutKey(diagonal, "L_wp")), false,
         incomplete + " Result key \"L_wp\" is missing or not a number."},
        {"no stiffness for the check table", Wrapped(WithoutKey(diagonal, "K_eff")), false,
         incomplete + " Result key \"K_eff\" is missing or not a number."},
        {"not JSON", Wrapped("design failed"), false, incomplete},
        {"empty reply", "", false, incomplete + " Result key \"SAVE_ZORV_FILE_PATH\" is missing or not a text."},
        // The grids write nothing without these, so the last result's values
        // would stand beside the new one.
        {"no first check ratio, beside a failed check", Wrapped(without_check_guard(diagonal, nullptr, "DCR_1")),
         false, incomplete + " Result key \"DCR_1\" is missing or not a number."},
        {"a Chevron result without its top-level first check ratio",
         Wrapped(without_check_guard(chevron, nullptr, "DCR_1")), true,
         incomplete + " Result key \"DCR_1\" is missing or not a number."},
        {"a Chevron result without its top-level yield capacity", Wrapped(without_check_guard(chevron, nullptr, "P_y")),
         true, incomplete + " Result key \"P_y\" is missing or not a number."},
        {"a Chevron result without its sides", Wrapped(diagonal), true,
         incomplete + " Result key \"LEFT\" is missing or not an object."},
        {"a side's number beyond single precision", Wrapped(with_number(chevron, "RIGHT", "K_eff", 1e300)), true,
         incomplete + " Result key \"K_eff\" in \"RIGHT\" holds a number out of range: 1e+300."},
        {"a side's check ratio beyond it", Wrapped(with_number(chevron, "LEFT", "DCR_3_up", 1e300)), true,
         incomplete + " Result key \"DCR_3_up\" in \"LEFT\" holds a number out of range: 1e+300."},
        {"a middle gusset capacity beyond it", Wrapped(with_number(chevron, nullptr, "Capacity_7_mg_c1", 1e39)),
         true, incomplete + " Result key \"Capacity_7_mg_c1\" holds a number out of range: 1e+39."},
        {"a casing stiffness a Chevron bolted grid shows from the top level",
         Wrapped(with_number(Fixture("run-result-chevron-bolted.json"), nullptr, "I_sc_required", 1e39)), true,
         incomplete + " Result key \"I_sc_required\" holds a number out of range: 1e+39.", "Bolted"},
    };
    // All Diagonal cases come first and Chevron is never switched back. Each Chevron case
    // therefore runs after UseChevron, and the case order matters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.chevron) UseChevron();
        // The connection type is set anew for each case.
        form->CtypeText = c.ctype;
        // The result of a run that succeeded, and what it left.
        env.Service().ClearFaults();
        ASSERT_TRUE(form->RunDesign());
        // Drops the boxes of that good run, so only the failed run's boxes are compared below.
        env.Headless().TakeBoxes();
        const size_t keys = form->ResultObject.size();
        const TFrameValues frame = form->FrameValues;
        const TBraceValues brace = form->BraceValues;
        const SideValueTable sides = form->SideValues;
        const TReportPaths paths = form->ReportPaths;
        const std::vector<float> gauges = form->GaugeValues;
        std::vector<std::string> checks, brb;
        // Column 1 of the 21 check rows and the 11 BRB rows, as the good run left them.
        for (int r = 0; r < 21; ++r) checks.push_back(form->StringGrid_DCR->Cells(1, r));
        for (int r = 0; r < 11; ++r) brb.push_back(form->StringGrid_BRB->Cells(1, r));

        // From now on the service's design method replies with this case's body, which can be
        // empty, not JSON, an error object or a bad result.
        env.Service().FailMethod("RUN_ZORV_PROJECT", ReplyFault(c.body));
        EXPECT_FALSE(form->RunDesign()) << "no fresh result";
        // Exactly one box, an error with this case's message. No advice box from the last result
        // may follow it.
        EXPECT_EQ(env.Headless().Boxes(), (std::vector<Box>{{ui::BoxKind::Error, c.message}}))
            << "and no advice of the last result";
        // The previous result object stays, with the same key count and its L_wp.
        EXPECT_EQ(form->ResultObject.size(), keys);
        EXPECT_TRUE(form->ResultObject.has<double>("L_wp"));
        // Building a request from the edits must still work after the refused reply.
        EXPECT_NO_THROW(form->BuildRunRequest()) << "the edits hold no number the user never typed";
        ExpectMembersFrom(form->ResultObject, c.chevron, form->FrameValues, form->BraceValues);
        // The members must be equal to their copies byte for byte.
        EXPECT_EQ(std::memcmp(&frame, &form->FrameValues, sizeof frame), 0);
        EXPECT_EQ(std::memcmp(&brace, &form->BraceValues, sizeof brace), 0);
        EXPECT_EQ(form->SideValues, sides);
        EXPECT_EQ(form->ReportPaths.TextReport, paths.TextReport);
        EXPECT_EQ(form->GaugeValues, gauges);
        // Neither grid may show a value written from the refused reply.
        for (int r = 0; r < 21; ++r) EXPECT_EQ(form->StringGrid_DCR->Cells(1, r), checks[r]) << "check row " << r;
        for (int r = 0; r < 11; ++r) EXPECT_EQ(form->StringGrid_BRB->Cells(1, r), brb[r]) << "BRB row " << r;
        // Both run indicators stay hidden after the refused run.
        EXPECT_FALSE(form->Panel_RUN->Visible()) << "no verdict for inputs that were not designed";
        EXPECT_FALSE(form->GroupBoxRUN->Visible());
        // Clears this case's boxes before the next good run.
        env.Headless().TakeBoxes();
    }
}

// A number that no reader of the family narrows stays in the result as a double,
// however large, and the result designs.
TEST_F(RunResult, AnUnreadNumberBeyondSinglePrecisionStaysAndTheResultDesigns) {
    using nlohmann::ordered_json;
    // Each case edits a copy of a sample and names the path to the added number.
    struct Case {
        const char* name;
        const char* fixture;
        const char* ctype;
        std::function<void(ordered_json&)> add;
        // For example, {"zz_trace", "step", "big"} reaches the number inside two nested objects.
        std::vector<const char*> path;  // to the number
        double value;
    };
    const Case cases[] = {
        {"a debugging key", "run-result-diagonal-welded.json", "Welded",
         [](ordered_json& r) { r["zz_unused_debug"] = 1e300; }, {"zz_unused_debug"}, 1e300},
        {"inside an object no reader names", "run-result-diagonal-welded.json", "Welded",
         [](ordered_json& r) { r["zz_trace"] = {{"step", {{"big", -1e300}}}}; }, {"zz_trace", "step", "big"}, -1e300},
        {"the bolts of a welded bay", "run-result-diagonal-welded.json", "Welded",
         [](ordered_json& r) { r["Bolted_n"] = 1e39; }, {"Bolted_n"}, 1e39},
        {"the middle gusset of a Diagonal bay", "run-result-diagonal-welded.json", "Welded",
         [](ordered_json& r) { r["Tb_mid"] = 1e300; }, {"Tb_mid"}, 1e300},
        // Keys that other bays, or a workbook row, read.
        {"a check only a bolted bay reads", "run-result-diagonal-welded.json", "Welded",
         [](ordered_json& r) { r["DCR_8"] = 1e39; }, {"DCR_8"}, 1e39},
        {"a volume only a workbook row takes", "run-result-diagonal-welded.json", "Welded",
         [](ordered_json& r) { r["Motar_Self_Volume"] = 1e39; }, {"Motar_Self_Volume"}, 1e39},
        {"a weight only a workbook row takes", "run-result-diagonal-welded.json", "Welded",
         [](ordered_json& r) { r["Total_Weight"] = 1e300; }, {"Total_Weight"}, 1e300},
        {"a side's debugging key", "run-result-chevron-bolted.json", "Bolted",
         [](ordered_json& r) { r["LEFT"]["zz_side_debug"] = 1e300; }, {"LEFT", "zz_side_debug"}, 1e300},
        {"the top-level casing stiffness of a Chevron welded bay, whose grid reads the sides",
         "run-result-chevron-welded.json", "Welded", [](ordered_json& r) { r["I_sc_required"] = 1e39; },
         {"I_sc_required"}, 1e39},
        {"a top-level plate of a Chevron bolted bay, whose gusset view reads the sides",
         "run-result-chevron-bolted.json", "Bolted", [](ordered_json& r) { r["up_T_b"] = -1e39; }, {"up_T_b"},
         -1e39},
        {"the top-level check of a Chevron bay, whose tables read the sides", "run-result-chevron-bolted.json",
         "Bolted", [](ordered_json& r) { r["DCR_8"] = 1e39; }, {"DCR_8"}, 1e39},
        // The two numbers whose presence lets the grids fill: only that is asked of
        // them where the bay shows neither.
        {"the top-level yield capacity of a Chevron welded bay", "run-result-chevron-welded.json", "Welded",
         [](ordered_json& r) { r["P_y"] = 1e300; }, {"P_y"}, 1e300},
        {"the top-level first check ratio of a Chevron welded bay", "run-result-chevron-welded.json", "Welded",
         [](ordered_json& r) { r["DCR_1"] = -1e39; }, {"DCR_1"}, -1e39},
        {"the top-level first check ratio of a Chevron bolted bay", "run-result-chevron-bolted.json", "Bolted",
         [](ordered_json& r) { r["DCR_1"] = 1e300; }, {"DCR_1"}, 1e300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sample's file name decides the bay, which is set on the combo and in CfgText.
        const bool chevron = std::string(c.fixture).find("chevron") != std::string::npos;
        form->ComboBox_cfg->SetItemIndex(chevron ? 1 : 0);
        form->CfgText = chevron ? "Chevron" : "Diagonal";
        form->CtypeText = c.ctype;
        ordered_json result = ordered_json::parse(Fixture(c.fixture));
        c.add(result);
        // The edited sample is sent as a whole reply, so this run reads it as a successful result.
        env.Service().FailMethod("RUN_ZORV_PROJECT", ReplyFault(Wrapped(result.dump())));
        // Copies the bolted members before the run, for the welded comparison below.
        const TBoltedValues bolts = form->BoltedValues;
        EXPECT_TRUE(form->RunDesign());
        // (The advice of a sample's own values may follow.)
        for (const Box& box : env.Headless().TakeBoxes()) EXPECT_EQ(box.kind, ui::BoxKind::Message) << box.text;
        const jsonxx::Object* at = &form->ResultObject;
        // Walks every element of the path but the last through nested objects.
        for (std::size_t i = 0; i + 1 < c.path.size(); ++i) at = &at->get<jsonxx::Object>(c.path[i]);
        EXPECT_EQ(at->get<double>(c.path.back()), c.value) << "kept as it came";
        // Any side entry with this key must be finite. A huge top-level value copied into a side's
        // float would show up here.
        for (const auto& [side, entries] : form->SideValues) {
            const auto entry = entries.find(c.path.back());
            EXPECT_TRUE(entry == entries.end() || std::isfinite(entry->second)) << side << ": only a side's own value";
        }
        if (!chevron) {
            // (A Chevron bay's drawing puts each side's values back into the members.)
            ExpectMembersFrom(form->ResultObject, false, form->FrameValues, form->BraceValues);
            // A welded run leaves every bolted member byte for byte as it was.
            EXPECT_EQ(std::memcmp(&bolts, &form->BoltedValues, sizeof bolts), 0) << "a welded bay reads no bolts";
        }
        // Either verdict caption shows that the run designed.
        EXPECT_TRUE(form->Panel_RUN->Caption() == "DONE" || form->Panel_RUN->Caption() == "NG")
            << form->Panel_RUN->Caption();
    }
}

// A number beyond single precision that nothing of this run shows or writes designs;
// the same number where the run shows or writes it is refused by name. The grid reads
// "CJP" for a weld length beside a plate of 20 or more, a workbook row only past 20; a
// Diagonal bay's selector offers no detail view of its lower connection, whose ratio
// the all-checks list shows; the stiffness edit takes "K_eff" only while its
// adjustment box is clear.
TEST_F(RunResult, ANumberBeyondSinglePrecisionIsRefusedOnlyWhereTheRunShowsOrWritesIt) {
    using nlohmann::ordered_json;
    struct Case {
        const char* name;
        const char* family;  // the sample run-result-<family>.json
        double t_g;          // the top-level plate thickness; 0 keeps the sample's (20 or more)
        const char* key;
        double value;
        // The message's spelling of the value, e.g. "1e+39".
        const char* refused;  // the value as the message writes it; nullptr: the result designs
        bool keff_box = false;
        bool workbook_row = false;
    };
    // The thresholds come in pairs. Beside the grid, a plate of 20 designs and 19.99 refuses. In a
    // workbook row, 20.01 designs and exactly 20 refuses.
    const Case cases[] = {
        {"a weld length beside a plate of exactly 20", "diagonal-welded", 20, "down_T_b", 1e39, nullptr},
        {"a weld length beside a plate just below 20", "diagonal-welded", 19.99, "down_T_b", 1e39, "1e+39"},
        {"a weld length just past 20 in a workbook row", "diagonal-welded", 20.01, "up_T_c", -1e300, nullptr, false,
         true},
        {"a weld length at exactly 20 in a workbook row, which writes it", "diagonal-welded", 20, "up_T_c", -1e300,
         "-1e+300", false, true},
        {"a bolted bay's weld length beside its sample's plate", "diagonal-bolted", 0, "down_T_c", 1e300, nullptr},
        {"a bolted bay's weld length beside a thin plate", "diagonal-bolted", 12.5, "up_T_b", 1e39, "1e+39"},
        {"the lower connection's demand of a welded bay", "diagonal-welded", 0, "Demand_7_down_c1", 1e39, nullptr},
        {"the lower connection's capacity of a welded bay", "diagonal-welded", 0, "Capacity_7_down_c6", -1e39,
         nullptr},
        {"the lower connection's capacity in a workbook row, which writes ratios", "diagonal-welded", 0,
         "Capacity_7_down_c3", 1e39, nullptr, false, true},
        {"the lower connection's ratio, which the list shows", "diagonal-welded", 0, "DCR_7_down_c2", 1e39, "1e+39"},
        {"the upper connection's last capacity, which its detail view shows", "diagonal-welded", 0, "Capacity_7_up_c6",
         1e39, "1e+39"},
        {"a welded bay's first capacity", "diagonal-welded", 0, "Capacity_1", -1e300, "-1e+300"},
        {"the lower connection's demand of a bolted bay", "diagonal-bolted", 0, "Demand_12_down_c5", -1e300, nullptr},
        {"the lower connection's capacity of a bolted bay", "diagonal-bolted", 0, "Capacity_12_down_c1", 1e39,
         nullptr},
        {"a bolted bay's last capacity with a detail view", "diagonal-bolted", 0, "Capacity_12_up_c6", 1e39, "1e+39"},
        {"a bolted bay's capacity of its bolts", "diagonal-bolted", 0, "Capacity_2", 1e300, "1e+300"},
        {"a Chevron welded bay's stiffness with its adjustment ticked", "chevron-welded", 0, "K_eff", 1e39, nullptr,
         true},
        {"a Chevron welded bay's stiffness with its adjustment clear", "chevron-welded", 0, "K_eff", 1e39, "1e+39"},
        {"a Chevron welded bay's stiffness, ticked, in a workbook row", "chevron-welded", 0, "K_eff", -1e39, "-1e+39",
         true, true},
        {"a Chevron bolted bay's stiffness, ticked, which its grid shows", "chevron-bolted", 0, "K_eff", 1e300,
         "1e+300", true},
        {"a Diagonal bay's stiffness, ticked, which its grid shows", "diagonal-welded", 0, "K_eff", 1e300, "1e+300",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string family = c.family;
        // The bay is Chevron only when the family name begins with "chevron".
        const bool chevron = family.rfind("chevron", 0) == 0;
        form->ComboBox_cfg->SetItemIndex(chevron ? 1 : 0);
        form->CfgText = chevron ? "Chevron" : "Diagonal";
        form->CtypeText = family.find("bolted") != std::string::npos ? "Bolted" : "Welded";
        // Each case sets the stiffness adjustment box to its own state before the run.
        form->CheckBox_adjust_Keff->SetCheckedSilent(c.keff_box);
        ordered_json result = ordered_json::parse(Fixture("run-result-" + family + ".json"));
        // 0 keeps the sample's own t_g.
        if (c.t_g != 0) result["t_g"] = c.t_g;
        // This guards the rule that a kept sample plate is at least 20.
        ASSERT_GE(result["t_g"].get<double>(), c.t_g != 0 ? c.t_g : 20.0);
        // The key is set at the top level, added or overwritten.
        result[c.key] = c.value;
        env.Service().FailMethod("RUN_ZORV_PROJECT", ReplyFault(Wrapped(result.dump())));
        // Drops any earlier boxes, so only this run's errors are collected.
        env.Headless().TakeBoxes();
        // The flag is raised for this run only and cleared at once, so the next case runs as a
        // plain design.
        form->WorkbookRowRunning = c.workbook_row;
        const bool designed = form->RunDesign();
        form->WorkbookRowRunning = false;
        std::vector<std::string> errors;
        for (const Box& box : env.Headless().TakeBoxes())
            if (box.kind == ui::BoxKind::Error) errors.push_back(box.text);
        // A refused run shows one error naming the key and its value. A designed one shows no
        // error and keeps the double unnarrowed.
        if (c.refused) {
            EXPECT_FALSE(designed);
            EXPECT_EQ(errors, std::vector<std::string>{"The design service answered without a complete result. Result "
                                                       "key \"" + std::string(c.key) +
                                                       "\" holds a number out of range: " + c.refused + "."});
        } else {
            EXPECT_TRUE(designed);
            EXPECT_EQ(errors, std::vector<std::string>{});
            EXPECT_EQ(form->ResultObject.get<double>(c.key), c.value) << "kept as it came";
        }
    }
}

// A stiffness left unchecked while the adjustment box was ticked is not written into
// the edit after the box is cleared and that run reads no result of its own.
TEST_F(RunResult, AnUncheckedStiffnessIsNotWrittenOnceItsBoxIsCleared) {
    UseChevron();
    // The box is ticked before the run that brings the huge K_eff.
    form->CheckBox_adjust_Keff->SetCheckedSilent(true);
    nlohmann::ordered_json result = nlohmann::ordered_json::parse(Fixture("run-result-chevron-welded.json"));
    result["K_eff"] = 1e39;
    env.Service().FailMethod("RUN_ZORV_PROJECT", ReplyFault(Wrapped(result.dump())));
    // With the box ticked, this Chevron welded run designs despite K_eff = 1e39, as in the case
    // above.
    ASSERT_TRUE(form->RunDesign());
    env.Headless().TakeBoxes();

    // A 500 status makes every following design call fail.
    zorv_service::Fault down;
    down.status = 500;
    env.Service().FailMethod("RUN_ZORV_PROJECT", down);
    // Clearing the box starts a run that fails. Its only box is the connection box, and no result
    // of its own is read.
    form->CheckBox_adjust_Keff->SetChecked(false);
    EXPECT_EQ(env.Headless().TakeBoxes(), std::vector<Box>{testing_support::ConnectionBox()});
    // The ticked run's huge stiffness is still what the form holds.
    ASSERT_EQ(form->ResultObject.get<double>("K_eff"), 1e39) << "the ticked run's result is held";
    // As every change of view fills the tables again.
    form->ShowCheckTables();
    // Refilling the tables does not write the held K_eff into the stiffness edit.
    EXPECT_EQ(form->Edit_Keff_req->Text(), "0") << "as the box's click left it";
    // The request builds from that edit without meeting the huge number.
    EXPECT_NO_THROW(form->BuildRunRequest());
}

TEST_F(RunResult, CheckRatiosOfAResultOfAnotherConfigurationChangeNothing) {
    // A change to Chevron whose own run read nothing keeps the Diagonal result.
    const std::vector<float> gauges = form->GaugeValues;
    const float q = form->QFactor;
    UseChevron();
    form->RadioGroup_DCR->SetItemIndex(0);
    // Reading the ratios for Chevron against the held Diagonal result must not throw, change
    // anything, or show a box.
    EXPECT_NO_THROW(form->ReadCheckRatios());
    EXPECT_EQ(form->GaugeValues, gauges);
    EXPECT_EQ(form->QFactor, q);
    EXPECT_TRUE(env.Headless().Boxes().empty());

    // A Chevron result held while the bay is Diagonal again: its top level carries
    // every key that a Diagonal read takes, so only the bay decides.
    ASSERT_TRUE(form->RunDesign());
    env.Headless().TakeBoxes();
    const jsonxx::Object& r = form->ResultObject;
    for (const char* key : {"Q_factor", "Alpha_L", "U_Beam_Ratio", "L_Beam_Ratio"})
        ASSERT_TRUE(r.has<double>(key)) << key;
    // Chevron's top-level Q_factor differs from the stored one, so a Diagonal read of this result
    // would show in QFactor.
    ASSERT_NE(Narrow(r, "Q_factor"), form->QFactor);
    const std::vector<float> left_gauges = form->GaugeValues;
    ASSERT_EQ(left_gauges.size(), 15u);
    const float chevron_q = form->QFactor, chevron_alpha = form->AlphaL;
    const TBeamRatios ratios = form->BeamRatios;
    const SideValueTable sides = form->SideValues;

    form->ComboBox_cfg->SetItemIndex(0);
    form->CfgText = "Diagonal";
    // Back in Diagonal, reading the ratios of the held Chevron result changes nothing.
    EXPECT_NO_THROW(form->ReadCheckRatios());
    EXPECT_EQ(form->GaugeValues, left_gauges) << "not the 21 zeros of a Diagonal bay";
    EXPECT_EQ(form->QFactor, chevron_q);
    EXPECT_EQ(form->AlphaL, chevron_alpha);
    EXPECT_EQ(form->BeamRatios.Upper, ratios.Upper);
    EXPECT_EQ(form->BeamRatios.Lower, ratios.Lower);
    EXPECT_EQ(form->SideValues, sides);
    EXPECT_TRUE(env.Headless().Boxes().empty());
}

TEST(RunResultWithoutService, CheckRatiosBeforeAnyResultChangeNothing) {
    // The service cannot be reached, so creating the form reads no result.
    FormEnvironment env(FormEnvironment::Reach::Unreachable);
    DOVEREForm* form = env.Create();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->HaveResult);
    form->CfgText = "Chevron";
    EXPECT_NO_THROW(form->ReadCheckRatios());
    // With no result held, the read leaves the gauges empty rather than filling zeros.
    EXPECT_TRUE(form->GaugeValues.empty());
}

}  // namespace
