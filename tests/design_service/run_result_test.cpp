// The run result of the local design service: its keys per family, the
// behaviour of its mechanics, its geometry and its refusals.
#include <cmath>
#include <functional>
#include <set>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

#include "design_service/brace_design.h"
#include "design_service/design_request.h"
#include "design_service/fixture_results.h"
#include "design_service/result_writer.h"
#include "design_service/run_support.h"

namespace {

using namespace testing_support;
using zorv_service::BraceKeys;
using zorv_service::Family;
using zorv_service::KeySpec;
using zorv_service::KeyType;
using zorv_service::TopLevelKeys;

// For each listed key, the key must be present, a text key must hold a string and any other key a
// finite number. The ASSERTs return from this helper only, so one missing key ends the check of
// the rest of the list but not the test. The where prefix, such as "LEFT.", makes a failure read
// as "LEFT.DCR_1".
void ExpectKeys(const json& object, const std::vector<KeySpec>& keys, const std::string& where) {
    for (const KeySpec& k : keys) {
        auto it = object.find(k.key);
        ASSERT_NE(it, object.end()) << where << k.key;
        if (k.type == KeyType::kText) {
            EXPECT_TRUE(it->is_string()) << where << k.key;
        } else {
            ASSERT_TRUE(it->is_number()) << where << k.key;
            EXPECT_TRUE(std::isfinite(it->get<double>())) << where << k.key;
        }
    }
}

// The keys go into an ordered set, so two objects compare equal when they have the same key names,
// whatever their values or the order of their members.
std::set<std::string> KeySet(const json& object) {
    std::set<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.insert(it.key());
    return keys;
}

// Every number anywhere in the result is finite.
void ExpectFinite(const json& value, const std::string& where) {
    // Objects are walked recursively, adding "key." to the path, so a failure names a path such as
    // "LEFT.K_eff.". Numbers are tested with isfinite. Values that are neither objects nor numbers
    // are not examined.
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) ExpectFinite(it.value(), where + it.key() + ".");
    } else if (value.is_number()) {
        EXPECT_TRUE(std::isfinite(value.get<double>())) << where;
    }
}

// The largest "DCR_" number of an object.
double WorstRatio(const json& object) {
    // Starting at 0 means an object with no "DCR_" key gives 0. Only the object's own members are
    // read, not those nested under LEFT or RIGHT. rfind(prefix, 0) == 0 is a starts-with test:
    // "DCR_7_up_c1" counts, "Demand_7_up_c1" does not.
    double worst = 0;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key().rfind("DCR_", 0) == 0) worst = std::max(worst, it->get<double>());
    return worst;
}

// For each family the design must succeed and carry every top-level key with its type. Chevron
// results must also hold LEFT and RIGHT objects with the brace keys. Results of the other families
// must have no LEFT at all.
TEST(RunResultKeys, EveryFamilyCarriesEveryListedKeyWithItsType) {
    for (Family family : kFamilies) {
        SCOPED_TRACE(zorv_service::FamilyName(family));
        json result = Design(FamilyRequest(family));
        // The dump in the message shows the error text when the service refuses the request.
        ASSERT_FALSE(result.contains("Error")) << result.dump();
        ExpectKeys(result, TopLevelKeys(family), "");
        if (zorv_service::IsChevron(family)) {
            ASSERT_TRUE(result["LEFT"].is_object());
            ASSERT_TRUE(result["RIGHT"].is_object());
            ExpectKeys(result["LEFT"], BraceKeys(family), "LEFT.");
            ExpectKeys(result["RIGHT"], BraceKeys(family), "RIGHT.");
            // Only key names are compared, because the two sides may hold different values. A key
            // written on one side alone fails here.
            EXPECT_EQ(KeySet(result["LEFT"]), KeySet(result["RIGHT"]));
        } else {
            EXPECT_FALSE(result.contains("LEFT"));
        }
    }
}

// Keys the client's readers name, written out here apart from the service's
// own list, so that a slip in that list shows.
TEST(RunResultKeys, TheListHoldsWhatTheReadersName) {
    // Each case lists keys that must be present and keys that must not be, in one object of one
    // family's result.
    struct Case {
        Family family;
        const char* where;  // "" top level, "LEFT" a side
        std::vector<const char*> keys;
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {Family::kDiagonalWelded, "",
         {"SAVE_ZORV_FILE_PATH", "d_b_down", "default_gap_for_gusset_plate", "Gusset_Plate_down_y2", "Le_lower",
          "Shrink_Ratio_UP", "t_g_s", "D_t_required", "Be_up_fx2", "Be_dw_y6", "L_3_up_y1", "L_1_down_x0",
          "Theda_y", "up_T_c", "DCR_7_up_c6", "Demand_7_down_c1", "Capacity_1", "U_Beam_Ratio",
          "Motar_Self_Weight", "Gusset_DOWN_Area", "Total_Weight", "Steel_Casing_Source"},
         {"LEFT", "Bolted_n", "DCR_12_up_c1", "MIDDLE_GUSSET_x1"}},
        {Family::kDiagonalBolted, "",
         {"Bolted_Lbs", "Bolted_Wbs", "Bolted_et", "Bolted_el", "Bolted_s", "Bolted_n", "DCR_3", "DCR_10_down",
          "Demand_12_up_c6", "Capacity_12_down_c6"},
         {"DCR_7_up_c1"}},
        {Family::kChevronWelded, "",
         {"MIDDLE_GUSSET_y4", "Lh_mid", "Lv_mid", "Lsf_mid", "Tb_mid", "DCR_7_mg_c3", "Capacity_7_mg_c1", "DCR_1",
          "P_y", "K_eff", "STEEL_CASING_Type"},
         {"DCR_12_mg_c1"}},
        {Family::kChevronWelded, "LEFT",
         {"WES_Type", "Steel_Casing_Size", "K_eff_h", "I_sc_required", "down_L_sf_v", "L_s", "T_w", "Q_factor",
          "DCR_7_down_c6", "L_Beam_Ratio"},
         {"DCR_7_up_c1", "MIDDLE_GUSSET_x1"}},
        {Family::kChevronBolted, "",
         {"DCR_12_mg_c1", "Demand_12_mg_c3", "DCR_1", "P_y", "K_eff"}, {"DCR_7_mg_c1"}},
        {Family::kChevronBolted, "RIGHT", {"DCR_12_down_c6", "DCR_11_up", "Bolted_n"}, {"DCR_12_up_c1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(zorv_service::FamilyName(c.family)) + " " + c.where);
        json result = Design(FamilyRequest(c.family));
        // An empty where string has '\0' as its first character and selects the whole result.
        // Otherwise the named side object, LEFT or RIGHT, is read.
        const json& object = c.where[0] ? result[c.where] : result;
        for (const char* key : c.keys) EXPECT_TRUE(object.contains(key)) << key;
        for (const char* key : c.absent) EXPECT_FALSE(object.contains(key)) << key;
    }
    // These counts fix the length of each family's list of check suffixes on their own. A check
    // added to or dropped from a list fails here even when every key named above is still written.
    EXPECT_EQ(zorv_service::BraceCheckSuffixes(Family::kDiagonalWelded).size(), 21u);
    EXPECT_EQ(zorv_service::BraceCheckSuffixes(Family::kDiagonalBolted).size(), 26u);
    EXPECT_EQ(zorv_service::BraceCheckSuffixes(Family::kChevronWelded).size(), 15u);
    EXPECT_EQ(zorv_service::BraceCheckSuffixes(Family::kChevronBolted).size(), 20u);
}

TEST(RunResultDesign, TheWindowDefaultsPassWithoutAnAdvisory) {
    json result = Design(DefaultRequest());
    ASSERT_FALSE(result.contains("Error")) << result.dump();
    EXPECT_LT(WorstRatio(result), 1.0);
    EXPECT_GT(WorstRatio(result), 0.5);  // a real design, not a trivial one
    EXPECT_EQ(result["Design_Status"], "OK");
    // What the run's advisories look at.
    EXPECT_LT(result["Q_factor"].get<double>(), 1.6);
    EXPECT_GT(result["Alpha_L"].get<double>(), 0.3);
    EXPECT_LE(result["U_Beam_Ratio"].get<double>(), 0.9);
    EXPECT_LE(result["L_Beam_Ratio"].get<double>(), 0.9);
    // This is the core plate left on each side of the slot, which is t_g + 3 wide. With B_c 210,
    // t_c 40 and t_g 40, as the P_y check below implies, it is (210 − 80 − 43) / 2 = 43.5 mm, well
    // above 8.
    const double core_edge = (result["B_c"].get<double>() - 2 * result["t_c"].get<double>() -
                              (result["t_g"].get<double>() + 3)) * 0.5;
    EXPECT_GE(core_edge, 8);
    // The default class is 500 tonf of SN490B: P_y from the core area.
    EXPECT_NEAR(result["P_y"].get<double>(), (2 * 40 * 210 - 40 * 40) * 0.033, 0.5);
    EXPECT_DOUBLE_EQ(result["t_g"].get<double>(), 40);  // "Auto (tg >= tc)"
}

// Each edit of the defaults must still give a complete result, but one with a ratio of at least 1
// and status NG.
TEST(RunResultDesign, RealisticInputsFail) {
    struct Case {
        const char* name;
        std::function<void(json&)> edit;
    };
    const Case cases[] = {
        {"a 25 mm gusset for a 500 tonf brace",
         [](json& r) {
             r["Gusset"]["tg_is_eq_to_tc"] = false;
             r["Gusset"]["t_g"] = 25;
             r["Adjust"]["Switch_of_Auto_Adjust_The_t_g"] = false;
         }},
        {"a long flat bay with deep beams",
         [](json& r) {
             // A 2000 mm storey over a 16000 mm bay gives a very flat brace, and the 1500 mm beams
             // leave little room between them.
             r["FRAME"]["H_col"] = 2000;
             r["FRAME"]["L_beam"] = 16000;
             r["FRAME"]["d_b_up"] = 1500;
             r["FRAME"]["d_b_down"] = 1500;
         }},
    };
    for (const Case& c : cases) {
        json request = DefaultRequest();
        // The edit changes this copy in place, so each case starts again from the defaults.
        c.edit(request);
        json result = Design(request);
        ASSERT_FALSE(result.contains("Error")) << c.name << result.dump();
        EXPECT_GE(WorstRatio(result), 1.0) << c.name;
        EXPECT_EQ(result["Design_Status"], "NG") << c.name;
    }
}

// The verdict is read from the largest ratio and the fit: a ratio of exactly 1 fails,
// as the check tables have it, and so does a brace that does not fit.
TEST(RunResultDesign, TheStatusIsOkOnlyBelowARatioOfOneAndWhenTheBraceFits) {
    // The request is read and designed once. Each case then overwrites worst_ratio and fits on a
    // copy, so the verdict is tested apart from the mechanics. A ratio of exactly 1.0 must give
    // NG, and a brace that does not fit gives NG even at 0.5.
    zorv_service::DesignRequest request;
    std::string error;
    ASSERT_TRUE(zorv_service::ReadDesignRequest(DefaultRequest().dump(), request, error)) << error;
    const zorv_service::BayDesign designed = zorv_service::DesignBay(request);
    const struct {
        double worst;
        bool fits;
        const char* status;
        const char* verdict;
    } cases[] = {
        {0.9999, true, "OK", "Result: every check passes"},
        {1.0, true, "NG", "Result: some checks fail (NG)"},
        {1.0001, true, "NG", "Result: some checks fail (NG)"},
        {0.5, false, "NG", "Result: the brace does not fit (NG)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.worst << (c.fits ? "" : ", not fitting"));
        // A fresh copy for each case keeps one case's overrides out of the next.
        zorv_service::BayDesign bay = designed;
        bay.worst_ratio = c.worst;
        bay.fits = c.fits;
        // The two trailing arguments are passed empty. The status is read back from the parsed
        // JSON text.
        const json result = json::parse(zorv_service::WriteResultJson(request, bay, {}, {}));
        EXPECT_EQ(result["Design_Status"].get<std::string>(), c.status);
        // The text report must carry the verdict line that matches the same fields.
        EXPECT_NE(zorv_service::WriteTextReport(request, bay).find(c.verdict), std::string::npos);
    }
}

// The text report gives forces and stiffnesses in the request's units.
TEST(RunResultDesign, TheTextReportNamesTheForceUnitOfTheRequest) {
    // The unit after the number on the report's line that begins with label.
    auto unit_of = [](const std::string& report, const std::string& label) -> std::string {
        // The label must begin a line after two spaces and be followed by ": ". A missing line
        // returns a marker string, which then fails the comparison with a readable message.
        const std::size_t at = report.find("\n  " + label + ": ");
        if (at == std::string::npos) return "no line " + label;
        // On the report's last line end is npos, and the huge count given to substr is clamped to
        // the rest of the string.
        const std::size_t end = report.find('\n', at + 1);
        const std::string line = report.substr(at + 1, end - at - 1);
        // The last space-separated word is the unit. A line such as "  Yield force P_y: 501.6
        // tonf" gives "tonf".
        return line.substr(line.rfind(' ') + 1);
    };
    // Each tuple pairs a Units setting with the force unit and stiffness unit the report should
    // print for it.
    for (const auto& [units, force, stiffness] :
         {std::tuple{"tonf-mm", "tonf", "tonf/mm"}, std::tuple{"kN-mm", "kN", "kN/mm"}}) {
        SCOPED_TRACE(units);
        zorv_service::DesignRequest request;
        std::string error;
        // With replaces General_Information.Units in a copy of the defaults before the request is
        // read.
        ASSERT_TRUE(zorv_service::ReadDesignRequest(With(DefaultRequest(), "General_Information", "Units", units).dump(),
                                                    request, error))
            << error;
        const std::string report = zorv_service::WriteTextReport(request, zorv_service::DesignBay(request));
        EXPECT_EQ(unit_of(report, "Yield force P_y"), force);
        EXPECT_EQ(unit_of(report, "Largest force P_max"), force);
        EXPECT_EQ(unit_of(report, "Stiffness K_eff"), stiffness);
        // The area line stays in mm² whichever force unit the request uses.
        EXPECT_EQ(unit_of(report, "Core area A_c"), "mm^2");
    }
}

// A change of one input moves the named values up, others fixed.
TEST(RunResultDesign, InputsMoveTheRatiosTheWayAnEngineerExpects) {
    // The request is taken by value, so each call returns an edited copy and the request passed in
    // is left as it was. The three settings fix the gusset at tg mm.
    auto fixed_gusset = [](json r, double tg) {
        r["Gusset"]["tg_is_eq_to_tc"] = false;
        r["Gusset"]["t_g"] = tg;
        r["Adjust"]["Switch_of_Auto_Adjust_The_t_g"] = false;
        return r;
    };
    // Sets the gusset's yield and ultimate strengths on a copy.
    auto gusset_grade = [](json r, double fy, double fu) {
        r["Gusset"]["F_y_g"] = fy;
        r["Gusset"]["F_u_g"] = fu;
        return r;
    };
    // Selects a capacity class by its catalogue name on a copy.
    auto capacity_class = [](json r, const char* name) { return With(r, "BRB", "Type_of_BRB_capacity", name); };
    // These gusset checks should rise when the gusset gets thinner or weaker.
    const std::vector<const char*> gusset_ratios = {"DCR_4",       "DCR_5_up",    "DCR_5_down",  "DCR_6_up",
                                                    "DCR_6_down",  "DCR_7_up_c1", "DCR_7_up_c3", "DCR_7_up_c4",
                                                    "DCR_7_down_c1", "DCR_7_down_c6"};
    struct Case {
        const char* name;
        // Every key listed in a case must be strictly lower for smaller than for larger.
        json smaller, larger;  // the request whose values should be lower, and the other
        std::vector<const char*> keys;
    };
    // The gusset is fixed at 40 mm, so a larger class cannot bring a thicker gusset with it and
    // lower the gusset ratios.
    const json base = fixed_gusset(DefaultRequest(), 40);
    // In each case the first request is the one expected to give lower values: 300 against 500
    // tonf, a 40 mm gusset against 32 mm, the 0.0428 grade against 0.033, unchanged factors
    // against R_y_c 1.3 and Omega_h 1.5, stiffeners against none. The second case lets the service
    // choose t_g, so t_g itself grows with the class.
    const Case cases[] = {
        {"a larger class", capacity_class(base, "[026]300tonf(tc=28mm)"), capacity_class(base, "[045]500tonf(tc=40mm)"),
         {"P_y", "P_max", "A_c", "Demand_2", "Demand_3_down", "Demand_4", "Demand_5_up", "Demand_6_down",
          "I_sc_required", "DCR_4", "DCR_5_up", "DCR_6_up"}},
        {"a larger class, gusset chosen by the service", capacity_class(DefaultRequest(), "[005]100tonf(tc=20mm)"),
         DefaultRequest(), {"P_y", "P_max", "D_j", "L_w", "t_g", "Demand_2", "Core_Self_Weight"}},
        {"a thinner gusset", base, fixed_gusset(DefaultRequest(), 32), gusset_ratios},
        {"a weaker gusset grade", gusset_grade(base, 0.0428, 0.0581), gusset_grade(base, 0.033, 0.05), gusset_ratios},
        {"larger material factors", base,
         With(With(base, "BRB", "R_y_c", 1.3), "BRB", "Omega_h", 1.5),
         {"P_max", "Demand_2", "DCR_4", "DCR_5_down", "DCR_6_down", "DCR_7_down_c1"}},
        {"no gusset stiffeners", base, With(base, "Gusset", "Stiffener", false), {"DCR_6_up", "DCR_6_down"}},
    };
    for (const Case& c : cases) {
        // Both designs must succeed before any values are compared.
        json low = Design(c.smaller), high = Design(c.larger);
        ASSERT_FALSE(low.contains("Error")) << c.name << low.dump();
        ASSERT_FALSE(high.contains("Error")) << c.name << high.dump();
        for (const char* key : c.keys)
            EXPECT_LT(low[key].get<double>(), high[key].get<double>()) << c.name << ": " << key;
    }
}

// With the stiffness switch on, a request for more stiffness shortens the core. A lower limit on
// the core, as a fraction of L_wp or as a length, stops it short of the request.
TEST(RunResultDesign, StiffnessAdjustmentMeetsTheRequestWithinTheCoreLimits) {
    json request = DefaultRequest();
    request["Adjust"]["Switch_of_Auto_Adjust_The_K_eff"] = true;
    // K_eff_req is not set in the defaults, so turning the switch on alone must leave K_eff as it
    // is with the switch off.
    const double natural = Design(request)["K_eff"].get<double>();  // a request of 0 asks for nothing
    EXPECT_NEAR(natural, Design(DefaultRequest())["K_eff"].get<double>(), 1e-9);

    // Ask for 10% more stiffness. The tolerance is 0.2% of the natural value.
    request["Adjust"]["K_eff_req"] = natural * 1.1;
    json met = Design(request);
    EXPECT_NEAR(met["K_eff"].get<double>(), natural * 1.1, natural * 0.002);
    // The extra stiffness comes from a shorter core, so L_c must fall below the default's.
    EXPECT_LT(met["L_c"].get<double>(), Design(DefaultRequest())["L_c"].get<double>());

    // The core may not be shorter than the limit: the stiffness falls short.
    request["Adjust"]["Switch_of_Adjust_The_K_eff_by_Lc_to_Lwp"] = true;
    // Alpha_L is L_c / L_wp, so the 0.35 limit pins it. K_eff then lies between the natural value
    // and the request.
    request["Adjust"]["Lc_lower_Limit"] = 0.35;
    json limited = Design(request);
    EXPECT_NEAR(limited["Alpha_L"].get<double>(), 0.35, 1e-4);
    EXPECT_LT(limited["K_eff"].get<double>(), natural * 1.1);
    EXPECT_GT(limited["K_eff"].get<double>(), natural);

    request["Adjust"]["Switch_of_Adjust_The_K_eff_by_Lc_to_Lwp"] = false;
    // The length limit replaces the ratio limit. Ending at exactly 2300 mm shows the 10% request
    // would need a core shorter than that.
    request["Adjust"]["Switch_of_Adjust_The_K_eff_by_Target_Lc"] = true;
    request["Adjust"]["Lc_Length_lower_Limit"] = 2300;
    // The core length is expected within half a millimetre of the 2300 mm limit.
    EXPECT_NEAR(Design(request)["L_c"].get<double>(), 2300, 0.5);

    // Softer than the longest core allows: the core stays as long as it can be.
    request["Adjust"]["K_eff_req"] = natural * 0.5;
    // The request still carries the target-Lc switch and the 2300 mm floor from the steps above,
    // because the same object keeps every earlier edit.
    EXPECT_NEAR(Design(request)["K_eff"].get<double>(), natural, 1e-6);
}

TEST(RunResultDesign, SwitchesChangeWhatTheyName) {
    // The default design here also serves as the square-casing and stiffened reference for later
    // checks.
    json square = Design(DefaultRequest());
    json circular = Design(With(DefaultRequest(), "BRB", "STEEL_CASING_Type", "Circular"));
    EXPECT_EQ(circular["STEEL_CASING_Type"], "Circular");
    // rfind(prefix, 0) == 0 tests the start of the size name: "CHS " for a round casing, "SHS "
    // for a square one.
    EXPECT_EQ(circular["Steel_Casing_Size"].get<std::string>().rfind("CHS ", 0), 0u);
    EXPECT_EQ(square["Steel_Casing_Size"].get<std::string>().rfind("SHS ", 0), 0u);

    // A flat core needs a flat class, [040]300tonf, to be valid. Its depth D_c equals its
    // thickness and its area is t_c·B_c, with no crossing to subtract.
    json flat = Design(With(With(DefaultRequest(), "BRB", "WES_Type", "Flat"), "BRB", "Type_of_BRB_capacity",
                         "[040]300tonf(tc=28mm)"));
    ASSERT_FALSE(flat.contains("Error")) << flat.dump();
    EXPECT_EQ(flat["WES_Type"], "Flat");
    EXPECT_EQ(flat["D_c"], flat["t_c"]);
    EXPECT_DOUBLE_EQ(flat["A_c"].get<double>(), flat["t_c"].get<double>() * flat["B_c"].get<double>());

    // Without the joint switch the joint is square at 1.5 core widths, rounded up to
    // 5 mm, and never narrower than the core plate beside the slot.
    const json requests[] = {DefaultRequest(), With(With(DefaultRequest(), "BRB", "WES_Type", "Flat"), "BRB",
                                                    "Type_of_BRB_capacity", "[040]300tonf(tc=28mm)")};
    // Each request turns the joint switch off and checks the fixed rule for a cruciform and a flat
    // core.
    for (const json& request : requests) {
        const json fixed =
            Design(With(request, "Adjust", "Switch_of_Auto_Adjust_The_B_j_and_D_j_Using_Amp_Factor", false));
        ASSERT_FALSE(fixed.contains("Error")) << fixed.dump();
        SCOPED_TRACE(fixed["WES_Type"].get<std::string>());
        // Each json value converts to double on initialisation.
        const double bc = fixed["B_c"], dc = fixed["D_c"], tc = fixed["t_c"], slot = fixed["t_g_s"];
        // The joint is the largest of 1.5 core widths, the core width plus the slot, and the depth
        // plus t_c. For example, B_c = D_c = 210 gives 1.5 × 210 = 315, unless one of the two sums
        // is larger.
        const double width = std::max({1.5 * std::max(bc, dc), bc + slot, dc + tc});
        // The 1e-9 keeps a quotient that should be a whole number from being pushed up a step by
        // rounding. 315 / 5 = 63 gives 315, while 316 gives 320.
        EXPECT_EQ(fixed["B_j"].get<double>(), std::ceil(width / 5 - 1e-9) * 5);
        EXPECT_EQ(fixed["D_j"], fixed["B_j"]);
    }

    // With automatic thickening off, the equal-to-core rule alone sets t_g.
    json equal = Design(With(With(DefaultRequest(), "Adjust", "Switch_of_Auto_Adjust_The_t_g", false), "Gusset",
                          "tg_is_eq_to_tc", true));
    EXPECT_EQ(equal["t_g"], equal["t_c"]);

    // What the length increment leaves goes to the upper end, or half to each end with
    // either work-point switch.
    const json coarse = With(DefaultRequest(), "BRB", "Lbrb_revised_increment", 100);
    const json upper_end = Design(coarse);
    const double le_lower = upper_end["Le_lower"], le_upper = upper_end["Le_upper"];
    // With a 1 mm increment next to nothing is left over: the shortest upper end.
    const json fine = Design(With(coarse, "BRB", "Lbrb_revised_increment", 1));
    // The 1 mm increment leaves almost nothing over, so the drop in Le_upper from the coarse to
    // the fine design measures what the 100 mm increment left.
    const double left_over = le_upper - fine["Le_upper"].get<double>();
    for (const char* which : {"Upper_Right", "Lower_Left"}) {
        SCOPED_TRACE(which);
        const std::string key = std::string("Switch_of_Auto_Adjust_The_") + which + "_Distance_to_Work_Point";
        // Either work-point switch splits what is left over. L_brb is unchanged and the lower end
        // grows by half the remainder, within 1 mm.
        const json split = Design(With(coarse, "Adjust", key.c_str(), true));
        EXPECT_EQ(split["L_brb"], upper_end["L_brb"]);
        const double moved = split["Le_lower"].get<double>() - le_lower;
        // Requiring more than 1 mm shows there was something left to split.
        EXPECT_GT(moved, 1.0);
        EXPECT_NEAR(moved, left_over / 2, 1.0);
        // The upper end shrinks by what the lower end gained, so the total along the work line
        // stays the same.
        EXPECT_NEAR(split["Le_upper"].get<double>(), le_upper - moved, 0.01);
    }

    // Without stiffeners their lengths are written as 0. The stiffened default must have a
    // positive one.
    json bare = Design(With(DefaultRequest(), "Gusset", "Stiffener", false));
    EXPECT_EQ(bare["down_L_sf_h"], 0);
    EXPECT_EQ(bare["up_L_sf_v"], 0);
    EXPECT_GT(square["down_L_sf_h"].get<double>(), 0);

    json kilonewtons = DefaultRequest();
    // Each material value is the default's tonf-mm value times 9.81, for example 0.033 × 9.81 =
    // 0.32373 and 0.05 × 9.81 = 0.4905, so the design is the same one in other units.
    kilonewtons["General_Information"] = {{"Units", "kN-mm"}, {"F_exx", 0.48069}, {"E", 200.124}};
    kilonewtons["BRB"]["F_y_c"] = 0.32373;
    kilonewtons["Gusset"]["F_y_g"] = 0.32373;
    kilonewtons["Gusset"]["F_u_g"] = 0.4905;
    kilonewtons["FRAME"]["F_y_b"] = 0.324;
    json kn = Design(kilonewtons);
    // P_y must scale by that same 9.81.
    EXPECT_NEAR(kn["P_y"].get<double>() / square["P_y"].get<double>(), 9.81, 0.01);
    // The weight ratio is held near standard gravity, 9.80665, and the 0.05 tolerance also admits
    // 9.81.
    EXPECT_NEAR(kn["Total_Weight"].get<double>() / square["Total_Weight"].get<double>(), 9.80665, 0.05);
}

// A symmetric bay must give identical LEFT and RIGHT objects and a middle gusset mirrored about
// the bay centre: x1 with x4, y1 with y4, x2 with x3.
TEST(RunResultGeometry, ChevronSidesMirrorForASymmetricBay) {
    json request = FamilyRequest(Family::kChevronWelded);
    json result = Design(request);
    EXPECT_EQ(result["LEFT"], result["RIGHT"]);
    EXPECT_DOUBLE_EQ(result["MIDDLE_GUSSET_x1"].get<double>(), result["MIDDLE_GUSSET_x4"].get<double>());
    EXPECT_DOUBLE_EQ(result["MIDDLE_GUSSET_y1"].get<double>(), result["MIDDLE_GUSSET_y4"].get<double>());
    EXPECT_DOUBLE_EQ(result["MIDDLE_GUSSET_x2"].get<double>(), result["MIDDLE_GUSSET_x3"].get<double>());

    // A deeper right column changes the right brace's lower end only.
    request["FRAME"]["d_c_right"] = 700;
    json skew = Design(request);
    for (const char* key : {"down_L_v", "down_L_h", "Le_lower", "L_brb", "DCR_7_down_c1"})
        EXPECT_EQ(skew["LEFT"][key], result["LEFT"][key]) << key;
    EXPECT_GT(skew["RIGHT"]["Le_lower"], skew["LEFT"]["Le_lower"]);
    EXPECT_GT(skew["RIGHT"]["down_L_v"], skew["LEFT"]["down_L_v"]);
    // The work-line length and the upper plate do not depend on the column, so both sides still
    // agree on them.
    EXPECT_EQ(skew["LEFT"]["L_wp"], skew["RIGHT"]["L_wp"]);
    EXPECT_EQ(skew["LEFT"]["up_L_v"], skew["RIGHT"]["up_L_v"]);
}

// The drawings place the plates at the inner corners and the brace on the work
// line; the numbers must make a bay that holds together drawn that way.
TEST(RunResultGeometry, PlatesSitInTheBayAndTheBraceRunsFromWorkPointToWorkPoint) {
    // Each case checks a bay's work line, its lengths along the brace, the corner plates and the
    // clearance at the lower end.
    struct Case {
        const char* name;
        json request;
    };
    // A wider bay, a shallower left column and a larger column gap move the brace and plates from
    // where they sit in the defaults.
    json wide = DefaultRequest();
    wide["FRAME"]["L_beam"] = 9000;
    wide["FRAME"]["d_c_left"] = 350;
    wide["FRAME"]["col_left_gap_for_L_brb"] = 200;
    const Case cases[] = {
        {"Diagonal", DefaultRequest()},
        {"Diagonal, wide bay", wide},
        {"Chevron", FamilyRequest(Family::kChevronWelded)},
        {"Chevron, wide bay", With(wide, "Client_Information", "cfg", "Chevron")},
        {"Diagonal bolted", FamilyRequest(Family::kDiagonalBolted)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json result = Design(c.request);
        ASSERT_FALSE(result.contains("Error")) << result.dump();
        // Chevron results are recognised by their LEFT member. For them the left brace is checked,
        // and it spans half the bay.
        const bool chevron = result.contains("LEFT");
        const json& frame = c.request["FRAME"];
        const double h = frame["H_col"], l = frame["L_beam"], dcl = frame["d_c_left"], dcr = frame["d_c_right"];
        const double dbu = frame["d_b_up"], dbd = frame["d_b_down"];
        const json& b = chevron ? result["LEFT"] : result;
        const double run = chevron ? l / 2 : l;

        // Work line from corner to corner, the brace on it between its ends.
        EXPECT_NEAR(b["tan_phi"].get<double>(), h / run, 1e-4);
        EXPECT_NEAR(b["L_wp"].get<double>(), std::hypot(run, h), 0.01);
        const double lwp = b["L_wp"], le_low = b["Le_lower"], le_up = b["Le_upper"], lbrb = b["L_brb"];
        // The two end lengths and the brace length must add up to L_wp.
        EXPECT_NEAR(le_low + lbrb + le_up, lwp, 0.02);
        EXPECT_NEAR(b["Shrink_Ratio_DOWN"].get<double>() * lwp, le_low, 0.02);
        // The brace is the core length plus, at each end, the four segments L_w, L_n, L_x and L_t.
        EXPECT_NEAR(2 * (b["L_w"].get<double>() + b["L_n"].get<double>() + b["L_x"].get<double>() +
                         b["L_t"].get<double>()) + b["L_c"].get<double>(), lbrb, 0.02);
        // The casing length is the brace less L_w and L_n at each end.
        EXPECT_NEAR(b["L_sc"].get<double>(), lbrb - 2 * (b["L_w"].get<double>() + b["L_n"].get<double>()), 0.02);
        EXPECT_NEAR(b["Alpha_L"].get<double>(), b["L_c"].get<double>() / lwp, 1e-5);

        // Lower plate, drawn from the inner corner (d_c_left/2, d_b_down/2).
        const double phi = std::atan(b["tan_phi"].get<double>()), cp = std::cos(phi), sp = std::sin(phi);
        // a and bb give the plate's inner corner in the work-point frame. room_x and room_y are
        // the clear space the plate may take.
        auto check_plate = [&](const char* end, double a, double bb, double room_x, double room_y) {
            SCOPED_TRACE(end);
            const std::string e = end;
            const double lh = b[e + "_L_h"], lv = b[e + "_L_v"];
            const double x1 = b["Gusset_Plate_" + e + "_x1"], y1 = b["Gusset_Plate_" + e + "_y1"];
            const double x2 = b["Gusset_Plate_" + e + "_x2"], y2 = b["Gusset_Plate_" + e + "_y2"];
            EXPECT_GT(lh, 0);
            EXPECT_GT(lv, 0);
            EXPECT_LE(lh, room_x);
            EXPECT_LE(lv, room_y);
            // Points 1 and 2 are the ends of the plate's cut edge and may not fall below the
            // plate's own axes.
            EXPECT_GE(x2, 0);
            EXPECT_GE(y1, 0);
            // Straight edges where the stiffeners go (the drawing tests 0.001 mm).
            EXPECT_LT(std::abs(y2 - lv), 0.001);
            EXPECT_LT(std::abs(x1 - lh), 0.001);
            // The cut edge stands square to the brace, and the brace axis crosses it.
            EXPECT_NEAR((x1 - x2) * cp + (y1 - y2) * sp, 0, 0.05);
            // Adding the corner offsets puts both points in the work-point frame. Equal
            // projections on the axis agree with the edge being square to it.
            const double along_1 = (x1 + a) * cp + (y1 + bb) * sp, along_2 = (x2 + a) * cp + (y2 + bb) * sp;
            EXPECT_NEAR(along_1, along_2, 0.05);
            // Across-axis coordinates of opposite sign mean the brace axis passes between the two
            // ends of the edge.
            const double across_1 = -(x1 + a) * sp + (y1 + bb) * cp, across_2 = -(x2 + a) * sp + (y2 + bb) * cp;
            EXPECT_LT(across_1, 0);
            EXPECT_GT(across_2, 0);
            // The brace end lies inside the plate, short of the cut edge.
            EXPECT_LT(e == "down" ? le_low : le_up, along_1);
            // The lines start on the Be line and end on a face (work-point frame).
            for (int i = 1; i <= 3; ++i) {
                // Each of the three lines L_1 to L_3 must start on a face through the plate's
                // inner corner, x = a or y = bb, and never before the corner.
                const std::string stem = "L_" + std::to_string(i) + "_" + e + "_";
                const double ex = b[stem + "x1"], ey = b[stem + "y1"];
                EXPECT_TRUE(std::abs(ex - a) < 0.05 || std::abs(ey - bb) < 0.05) << stem << ex << "," << ey;
                EXPECT_GE(ex, a - 0.05);
                EXPECT_GE(ey, bb - 0.05);
            }
            // The Be keys name the lower end "dw", not "down".
            const std::string be = e == "down" ? "dw" : "up";
            for (const char* f : {"1", "2"}) {
                // Each Be point is moved into the plate frame and must lie within the plate's lh
                // by lv box, allowing 0.05 mm.
                const double bx = b["Be_" + be + "_fx" + f].get<double>() - a, by = b["Be_" + be + "_fy" + f].get<double>() - bb;
                EXPECT_GE(bx, -0.05);
                EXPECT_GE(by, -0.05);
                EXPECT_LE(bx, lh + 0.05);
                EXPECT_LE(by, lv + 0.05);
            }
        };
        // The clear space runs between the column faces and between the beam faces, each member
        // taken as centred on its line.
        const double clear_x = l - dcl / 2 - dcr / 2, clear_y = h - dbu / 2 - dbd / 2;
        // The lower plate sits at the lower-left corner. A Chevron brace has only half the clear
        // width.
        check_plate("down", dcl / 2, dbd / 2, chevron ? clear_x / 2 : clear_x, clear_y);
        if (chevron) {
            // A Chevron's upper plate is the middle gusset at mid-span, so its corner has no
            // column offset, and its width must match the middle gusset's.
            check_plate("up", 0, dbu / 2, clear_x / 2, clear_y);
            EXPECT_NEAR(result["Lh_mid"].get<double>(),
                        result["MIDDLE_GUSSET_x1"].get<double>() + result["MIDDLE_GUSSET_x4"].get<double>(), 0.01);
            EXPECT_EQ(result["MIDDLE_GUSSET_y2"], result["Lv_mid"]);
            EXPECT_EQ(result["MIDDLE_GUSSET_y3"], result["Lv_mid"]);
            EXPECT_EQ(b["up_L_h"], result["MIDDLE_GUSSET_x1"]);
        } else {
            // A diagonal's upper plate sits at the opposite corner, offset by half the right
            // column.
            check_plate("up", dcr / 2, dbu / 2, clear_x, clear_y);
            // The two corner plates leave the beams room between them.
            EXPECT_LT(b["down_L_h"].get<double>() + b["up_L_h"].get<double>(), clear_x);
        }
        // The brace end clears the clear-distance lines.
        const json& fr = c.request["FRAME"];
        // The joint's half-depth places its corner nearest the frame across the axis from the
        // brace end.
        const double half = b["D_j"].get<double>() / 2;
        // That corner's x, le_low·cos φ − half·sin φ, must clear the column face plus the column
        // gap.
        EXPECT_GE(le_low * cp - half * sp, dcl / 2 + fr["col_left_gap_for_L_brb"].get<double>() - 0.05);
        // Its y must clear the beam face, the slab and the beam gap.
        EXPECT_GE(le_low * sp - half * cp, dbd / 2 + fr["default_thickness_of_slab_for_L_brb"].get<double>() +
                                             fr["beam_down_gap_for_L_brb"].get<double>() - 0.05);
    }
}

// The joint, the widest part inside the casing, passes through it with 15 mm of
// mortar round it: a square tube's inside over the joint's width and depth, a round
// one's over the farthest corner of the plate or the ribs.
TEST(RunResultGeometry, TheCasingHoldsTheJointInItsMortarCover) {
    // Both casing shapes are checked on a welded and a bolted diagonal.
    for (const char* casing : {"Square", "Circular"}) {
        for (Family family : {Family::kDiagonalWelded, Family::kDiagonalBolted}) {
            SCOPED_TRACE(std::string(casing) + (family == Family::kDiagonalBolted ? ", bolted" : ", welded"));
            const json result = Design(With(FamilyRequest(family), "BRB", "STEEL_CASING_Type", casing));
            ASSERT_FALSE(result.contains("Error")) << result.dump();
            const double bj = result["B_j"], dj = result["D_j"], tc = result["t_c"], tj = result["t_j"];
            const double slot = result["t_g_s"], dt = result["D_t"], t = result["t"];
            ASSERT_GT(tj, 0);
            // For a square casing the joint takes its larger side. For a round one it takes the
            // diameter over the farther of two corners: the plate, half B_j by half t_c, or the
            // ribs, half the slot plus t_j by half D_j.
            const double joint = std::string(casing) == "Square"
                                     ? std::max(bj, dj)
                                     : 2 * std::max(std::hypot(bj / 2, tc / 2), std::hypot(slot / 2 + tj, dj / 2));
            // The required size is the joint, 15 mm of mortar on each side and two walls of
            // thickness t.
            EXPECT_NEAR(result["D_t_required"].get<double>(), joint + 2 * 15 + 2 * t, 0.001);  // the result keeps three decimals
            // The chosen casing's inside must hold the joint and its mortar.
            EXPECT_GE(dt - 2 * t, joint + 2 * 15);
        }
    }
}

TEST(RunResultValues, EveryNumberIsFiniteForInputsTheClientCanSend) {
    struct Edit {
        const char* group;
        const char* key;
        json value;
    };
    // Each list of edits pushes one corner of the input: a very flat or a very steep bay, a tiny
    // bay with huge members and the largest class, zero sizes, large and negative gaps with a zero
    // increment, extreme stiffness requests, a 1 mm gusset, and several switches turned off.
    const std::vector<std::vector<Edit>> cases = {
        {{"FRAME", "H_col", 2000}, {"FRAME", "L_beam", 16000}},
        {{"FRAME", "H_col", 20000}, {"FRAME", "L_beam", 2500}},
        {{"FRAME", "H_col", 2000}, {"FRAME", "L_beam", 2000}, {"FRAME", "d_c_left", 1500}, {"FRAME", "d_c_right", 1500},
         {"FRAME", "d_b_up", 1500}, {"FRAME", "d_b_down", 1500}, {"BRB", "Type_of_BRB_capacity", "[075]1200tonf(tc=60mm)"}},
        {{"FRAME", "d_c_left", 0}, {"FRAME", "d_c_right", 0}, {"FRAME", "d_b_up", 0}, {"FRAME", "d_b_down", 0},
         {"FRAME", "b_w_b_up", 0}, {"FRAME", "F_y_b", 0}, {"FRAME", "default_thickness_of_slab_for_L_brb", 0}},
        {{"FRAME", "col_left_gap_for_L_brb", 375}, {"FRAME", "beam_down_gap_for_L_brb", 350},
         {"FRAME", "default_gap_for_gusset_plate", -40}, {"BRB", "Lbrb_revised_increment", 0}},
        {{"Adjust", "Switch_of_Auto_Adjust_The_K_eff", true}, {"Adjust", "K_eff_req", 1e9}},
        {{"Adjust", "Switch_of_Auto_Adjust_The_K_eff", true}, {"Adjust", "K_eff_req", 1e-9},
         {"Adjust", "Switch_of_Adjust_The_K_eff_by_Target_Lc", true}, {"Adjust", "Lc_Length_lower_Limit", 1e7}},
        {{"Gusset", "tg_is_eq_to_tc", false}, {"Gusset", "t_g", 1}, {"Adjust", "Switch_of_Auto_Adjust_The_t_g", false}},
        {{"Gusset", "Stiffener", false}, {"Adjust", "Switch_of_Auto_Adjust_The_L_w", false},
         {"Adjust", "Switch_of_Auto_Adjust_The_B_j_and_D_j_Using_Amp_Factor", false},
         {"Adjust", "Switch_of_Auto_Adjust_The_Upper_Right_Distance_to_Work_Point", true},
         {"FRAME", "Switch_of_Generalized_UFM", false}},
    };
    for (Family family : kFamilies) {
        for (const auto& edits : cases) {
            // Each family and edit list starts from a fresh request. The trace name collects every
            // edit made.
            json request = FamilyRequest(family);
            std::string name = zorv_service::FamilyName(family);
            for (const Edit& e : edits) {
                request[e.group][e.key] = e.value;
                name += std::string(" ") + e.key + "=" + e.value.dump();
            }
            SCOPED_TRACE(name);
            json result = Design(request);
            ASSERT_FALSE(result.contains("Error")) << result.dump();
            ExpectKeys(result, TopLevelKeys(family), "");
            // Beyond the listed keys, every number in the result's objects must be finite.
            ExpectFinite(result, "");
        }
    }
}

TEST(RunResultErrors, ABadRequestGetsAnErrorObjectAndNothingElse) {
    // without removes one key from a copy of the defaults. with replaces one value, which may be
    // of the wrong type or out of range.
    auto without = [](const char* group, const char* key) {
        json r = DefaultRequest();
        r[group].erase(key);
        return r.dump();
    };
    auto with = [](const char* group, const char* key, json value) {
        return With(DefaultRequest(), group, key, std::move(value)).dump();
    };
    // Only the connection type changes to Bolted, and the service must refuse this request too.
    json bolted_bare = DefaultRequest();
    bolted_bare["Client_Information"]["ctype"] = "Bolted";
    // The list covers empty and malformed text, a JSON array, an empty object, a cut-off request,
    // missing keys, wrong types, zero, negative and huge values, unknown catalogue names and
    // options, and mismatched switches.
    const std::string cases[] = {
        "",
        "not json",
        "[1,2]",
        "{}",
        "{\"FRAME\":{\"UB_Upper_Beam\":\"A",  // cut at a "#" by the client
        DefaultRequest().dump().substr(0, 300),
        without("Client_Information", "cfg"),
        with("Client_Information", "cfg", "Portal"),
        with("Client_Information", "ctype", "Riveted"),
        without("FRAME", "H_col"),
        with("FRAME", "H_col", "4000"),
        with("FRAME", "H_col", 0),
        with("FRAME", "L_beam", -5000),
        with("FRAME", "L_beam", 1e300),
        with("General_Information", "E", 0),
        with("BRB", "F_y_c", -0.033),
        with("BRB", "Type_of_BRB_capacity", "[000]"),
        with("BRB", "Type_of_BRB_capacity", "[045]501tonf(tc=40mm)"),
        with("BRB", "Mat_of_steel_core", "CNS_SN999"),
        with("BRB", "WES_Type", "Round"),
        with("Gusset", "tg_is_eq_to_tc", false),  // and no "t_g"
        without("Gusset", "tg_is_eq_to_tc"),
        with("Adjust", "K_eff_req", "fast"),
        bolted_bare.dump(),
    };
    for (const std::string& request : cases) {
        std::string text = zorv_service::RunProjectResult(request);
        // Parsing without exceptions turns unparsable output into a discarded value, so is_object
        // fails with the request shown instead of throwing.
        json result = json::parse(text, nullptr, false);
        ASSERT_TRUE(result.is_object()) << request << " -> " << text;
        // A size of 1 means the Error member alone, with no partial result beside it.
        ASSERT_EQ(result.size(), 1u) << request << " -> " << text;
        ASSERT_TRUE(result["Error"].is_string()) << request << " -> " << text;
        EXPECT_FALSE(result["Error"].get<std::string>().empty());
    }
    // The message names what is wrong: a zero that would divide is refused as such.
    const std::pair<std::string, const char*> messages[] = {
        {without("FRAME", "H_col"), "H_col"},
        {with("General_Information", "E", 0), "\"General_Information\".\"E\" must be more than 0."},
        {with("BRB", "F_y_c", 0), "\"BRB\".\"F_y_c\" must be more than 0."},
        {with("Gusset", "F_u_g", -0.05), "\"Gusset\".\"F_u_g\" must be more than 0."},
    };
    // Each message must contain its fragment: the missing key's name, or the rule a zero or
    // negative strength breaks.
    for (const auto& [request, part] : messages) {
        const std::string error = json::parse(zorv_service::RunProjectResult(request))["Error"].get<std::string>();
        EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

// The fixtures other tests read are what the service answers today (the Chevron
// ones made asymmetric); set ZORV_UPDATE_FIXTURES=1 to write them anew after a change
// of the mechanics.
TEST(RunResultFixtures, SampleResultsMatchTheService) {
    // Any value of the variable, even an empty one, turns on writing.
    const bool update = std::getenv("ZORV_UPDATE_FIXTURES") != nullptr;
    for (Family family : kFamilies) {
        const std::string stem = FamilyFile(family);
        const json request = FixtureRequest(family);
        // The result goes through Asymmetric before it is written or compared.
        const json result = Asymmetric(json::parse(zorv_service::RunProjectResult(request.dump())));
        const std::string result_path = FixturePath("run-result-" + stem + ".json");
        const std::string request_path = FixturePath("run-request-" + stem + ".json");
        // The files are written before they are compared, so an updating run also checks that they
        // read back equal.
        if (update) {
            // Binary mode keeps the "\n" exactly as written.
            std::ofstream(result_path, std::ios::binary) << result.dump() << "\n";
            std::ofstream(request_path, std::ios::binary) << request.dump() << "\n";
        }
        // Comparing parsed JSON ignores formatting and member order in the files.
        EXPECT_EQ(json::parse(ReadFile(request_path)), request) << request_path;
        EXPECT_EQ(json::parse(ReadFile(result_path)), result) << result_path;
    }
}

// The Chevron samples tell the two braces and the top level apart in every value.
TEST(RunResultFixtures, ChevronSamplesDifferBySideInEveryValue) {
    for (const char* stem : {"chevron-welded", "chevron-bolted"}) {
        SCOPED_TRACE(stem);
        const json result = json::parse(ReadFile(FixturePath(std::string("run-result-") + stem + ".json")));
        const json& left = result.at("LEFT");
        const json& right = result.at("RIGHT");
        // Both sides must hold the same number of keys, and more than 150 of them, so the
        // comparisons below cover a full brace.
        ASSERT_EQ(left.size(), right.size());
        ASSERT_GT(left.size(), 150u);
        // Every LEFT value must differ from its RIGHT value, so a reader that takes the wrong side
        // shows it.
        for (const auto& [key, value] : left.items()) {
            ASSERT_TRUE(right.contains(key)) << key;
            EXPECT_NE(value, right[key]) << key;
            // The two type names are exempt from the comparison with the top level, where they may
            // legitimately hold the same text.
            const bool type_text = key == "WES_Type" || key == "STEEL_CASING_Type";
            if (result.contains(key) && !type_text) {
                EXPECT_NE(result[key], value) << key;
                EXPECT_NE(result[key], right[key]) << key;
            }
        }
    }
}

}  // namespace
