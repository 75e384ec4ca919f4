// The core grade change with its catalogue downloads, the gusset thickness lists, the
// unit system and the bolt grades.
#include "input/grades.h"
#include "platform/text/regional.h"
#include "selector_fixture.h"

namespace {

using selector_tests::SelectorTest;

using GradesTest = SelectorTest;

TEST_F(GradesTest, CoreGradeChangeDownloadsBothClassCataloguesOfItsCodeBeforeItsRun) {
    // Indexed by combo item, so item 2 expects paths such as
    // "Get_tcBc_Colls_for_Cross_Type/SM570".
    const std::vector<std::string> codes = {"SN400B", "SN490B", "SM570", "A36", "A572Gr50"};
    // Forget() clears the recorded calls and runs before each change, so Methods() holds only that
    // change's calls. Each of the five items is chosen once, out of index order.
    for (int item : {0, 2, 3, 4, 1}) {
        Forget();
        form->ComboBox_Mat->SetItemIndex(item);
        form->ComboBox_MatChange(form->ComboBox_Mat);
        const std::vector<std::string> methods = Methods();
        // Exactly three calls: both class downloads, cross then single plate, must come before the
        // run.
        ASSERT_EQ(methods.size(), 3u) << "item " << item;
        EXPECT_EQ(methods[0], "Get_tcBc_Colls_for_Cross_Type/" + codes[item]);
        EXPECT_EQ(methods[1], "Get_tcBc_Colls_for_Single_Plate_Type/" + codes[item]);
        EXPECT_EQ(MethodNames()[2], selector_tests::kRunMethod);
        EXPECT_EQ(ErrorBoxes(), std::vector<ui::HeadlessBackend::Box>{});
        // Both lists are the new catalogues, each on its first class.
        for (auto [selector, table] : {std::pair{form->ComboBox_Py, &form->CrossTypeSectionTable},
                                       std::pair{form->ComboBox_SP_Py, &form->SinglePlateSectionTable}}) {
            // Each class list is rebuilt from its newly downloaded table and set back to its first
            // entry. The same count, with every item a key of the table, ties the list to the
            // table.
            EXPECT_EQ(selector->ItemIndex(), 0) << selector->Name();
            ASSERT_GT(selector->Items().Count(), 0) << selector->Name();
            EXPECT_EQ(static_cast<std::size_t>(selector->Items().Count()), table->size()) << selector->Name();
            for (int i = 0; i < selector->Items().Count(); ++i)
                EXPECT_EQ(table->count(selector->Items()[i]), 1u) << selector->Items()[i];
        }
        // The grade selector is enabled again once the run is over.
        EXPECT_TRUE(form->ComboBox_Mat->Enabled());
    }
}

TEST_F(GradesTest, CoreGradeSelectorStaysDisabledWhileItsRunIsOnItsWay) {
    std::vector<bool> enabled_during_run;
    // Records whether the grade selector is enabled at each look the fixture takes while the
    // change is in progress.
    LookDuringRuns([&] { enabled_during_run.push_back(form->ComboBox_Mat->Enabled()); });
    form->ComboBox_Mat->SetItemIndex(3);
    form->ComboBox_MatChange(form->ComboBox_Mat);
    EXPECT_EQ(enabled_during_run, std::vector<bool>{false});
    EXPECT_TRUE(form->ComboBox_Mat->Enabled()) << "enabled again after a failed run too";

    // Disabled already while the class catalogues of the new grade download.
    zorv_service::Fault fault;
    // HTTP status 500 on both class downloads. The change still reaches its run, so three looks
    // come in and all see the selector disabled.
    fault.status = 500;
    env.Service().FailMethod("Get_tcBc_Colls_for_Cross_Type", fault);
    env.Service().FailMethod("Get_tcBc_Colls_for_Single_Plate_Type", fault);
    // Cleared so only the second change's looks are compared.
    enabled_during_run.clear();
    form->ComboBox_Mat->SetItemIndex(4);
    form->ComboBox_MatChange(form->ComboBox_Mat);
    EXPECT_EQ(enabled_during_run, (std::vector<bool>{false, false, false})) << "both downloads, then the run";
    EXPECT_TRUE(form->ComboBox_Mat->Enabled());
}

TEST_F(GradesTest, Sm570LocksTheCruciformCoreUntilAnotherGradeIsChosen) {
    // Core type item 1 shows GroupBox_SP and hides GroupBox4, which is the state the SM570 lock
    // has to undo.
    form->ComboBox_BRB_Type->SetItemIndex(1);
    form->ComboBox_BRB_TypeChange(form->ComboBox_BRB_Type);
    ASSERT_TRUE(form->GroupBox_SP->Visible());
    ASSERT_FALSE(form->GroupBox4->Visible());

    // Item 2 is SM570: the core type is forced to Cruciform, its selector is disabled and
    // GroupBox4 replaces GroupBox_SP.
    form->ComboBox_Mat->SetItemIndex(2);
    form->ComboBox_MatChange(form->ComboBox_Mat);
    EXPECT_EQ(form->ComboBox_BRB_Type->Text(), "Cruciform");
    EXPECT_FALSE(form->ComboBox_BRB_Type->Enabled());
    EXPECT_TRUE(form->GroupBox4->Visible());
    EXPECT_FALSE(form->GroupBox_SP->Visible());

    // Choosing SM570 again keeps the lock.
    form->ComboBox_MatChange(form->ComboBox_Mat);
    EXPECT_FALSE(form->ComboBox_BRB_Type->Enabled());

    // Item 4 lifts the lock without switching back to the earlier core type.
    form->ComboBox_Mat->SetItemIndex(4);
    form->ComboBox_MatChange(form->ComboBox_Mat);
    EXPECT_TRUE(form->ComboBox_BRB_Type->Enabled());
    EXPECT_EQ(form->ComboBox_BRB_Type->Text(), "Cruciform") << "unlocking leaves the core type as it is";
    EXPECT_TRUE(form->GroupBox4->Visible());
}

TEST_F(GradesTest, GussetThicknessListFollowsTheGussetItemAndEndsOnAuto) {
    struct Case {
        int gusset_item;
        int count;
        const char* first;
    };
    // Item 1 gives 9 entries from "50", and items 0 and 2 give 21 from "16". Ending on item 1
    // again after a 21-entry list checks that refilling clears the old items rather than appending
    // to them.
    for (const Case& c : {Case{1, 9, "50"}, {0, 21, "16"}, {2, 21, "16"}, {1, 9, "50"}}) {
        form->ComboBox_Mat_Gusset_Plate->SetItemIndex(c.gusset_item);
        form->FillGussetThicknessList();
        const TStrings& items = form->ComboBox_Gusset_Thickness->Items();
        ASSERT_EQ(items.Count(), c.count) << "gusset item " << c.gusset_item;
        EXPECT_EQ(items[0], c.first);
        // The last two entries are the two rules for every grade item, so for item 1 they sit at
        // indexes 7 and 8, and the list is left on the last.
        EXPECT_EQ(items[c.count - 2], "tg = tc");
        EXPECT_EQ(items[c.count - 1], "Auto (tg >= tc)");
        EXPECT_EQ(form->ComboBox_Gusset_Thickness->ItemIndex(), c.count - 1);
    }
    // Items 0 and 2 give identical lists, not just the same size and first entry.
    EXPECT_EQ(GussetThicknessItems(0), GussetThicknessItems(2));
    // Setting the index from code fires no change event, so no run starts.
    EXPECT_EQ(RunCount(), 0) << "selecting the last thickness from code fires no change";
}

// Item 1 is the kN system and item 0 tonf. Each tonf value is the kN one over 9.81, for example
// 0.62 / 9.81 = 0.0632 and 0.324 / 9.81 = 0.033. Bolt strengths show four decimals, the beam Fy
// three.
TEST_F(GradesTest, UnitSystemChangeRewritesLabelsBeamFyAndBoltStrengthsThenRunsOnce) {
    struct Case {
        int item;
        TUnitLabels labels;
        const char *fy_b, *fnt, *fnv;
    };
    for (const Case& c : {Case{1, {"kN", "mm", "kN/mm^2", "kN-mm", "kN/mm"}, "0.324", "0.6200", "0.4570"},
                          Case{0, {"tonf", "mm", "tonf/mm^2", "tonf-mm", "tonf/mm"}, "0.033", "0.0632", "0.0466"}}) {
        Forget();
        form->ComboBox_Units->SetItemIndex(c.item);
        form->ComboBox_UnitsChange(form->ComboBox_Units);
        EXPECT_EQ(form->UnitLabels, c.labels);
        EXPECT_EQ(form->LabeledEdit_F_y_b->Text(), c.fy_b);
        EXPECT_EQ(form->Bolted_BRB_Fnt->Text(), c.fnt);
        EXPECT_EQ(form->Bolted_BRB_Fnv->Text(), c.fnv);
        EXPECT_EQ(RunCount(), 1);
        const nlohmann::json request = LastRunRequest();
        // The request carries the unit text exactly as the selector shows it.
        EXPECT_EQ(request["General_Information"]["Units"], form->ComboBox_Units->Text());
        // The range rule of the beam Fy refuses 0.324 only on Enter; this run sends it.
        EXPECT_NEAR(request["FRAME"]["F_y_b"].get<double>(), std::stod(c.fy_b), 1e-6);
    }
}

// Item 1 in the starting tonf units gives 0.78 / 9.81 = 0.0795 and 0.579 / 9.81 = 0.0590, with the
// trailing zero kept, and item 0 gives back 0.0632 and 0.0466. With no Forget, the run count adds
// one per change.
TEST_F(GradesTest, BoltGradeChangeWritesItsStrengthsThenRunsOnce) {
    form->ComboBox_Bolt->SetItemIndex(1);
    form->ComboBox_BoltChange(form->ComboBox_Bolt);
    EXPECT_EQ(form->Bolted_BRB_Fnt->Text(), "0.0795");
    EXPECT_EQ(form->Bolted_BRB_Fnv->Text(), "0.0590");
    // The stored value is the unrounded single-precision quotient, not the four-decimal text.
    EXPECT_FLOAT_EQ(form->BoltStrengths.Fnt, 0.78f / 9.81f);
    EXPECT_EQ(RunCount(), 1);

    form->ComboBox_Bolt->SetItemIndex(0);
    form->ComboBox_BoltChange(form->ComboBox_Bolt);
    EXPECT_EQ(form->Bolted_BRB_Fnt->Text(), "0.0632");
    EXPECT_EQ(form->Bolted_BRB_Fnv->Text(), "0.0466");
    EXPECT_EQ(RunCount(), 2);
}

// BoltStrengthsFor gives an empty result for a grade it does not know, and the two strengths
// otherwise.
TEST(BoltStrengths, TonfValuesAreTheKilonewtonValuesOver9_81InSinglePrecision) {
    const auto a325 = BoltStrengthsFor("ASTM A325", "tonf-mm");
    ASSERT_TRUE(a325);
    // The values as single-precision numbers show them to seven digits.
    EXPECT_FLOAT_EQ(a325->Fnt, 0.06320082f);
    EXPECT_FLOAT_EQ(a325->Fnv, 0.04658512f);
    const auto a490_kn = BoltStrengthsFor("ASTM A490", "kN-mm");
    ASSERT_TRUE(a490_kn);
    // The kN values are stored as given, so exact equality holds.
    EXPECT_EQ(a490_kn->Fnt, 0.78f);
    EXPECT_EQ(a490_kn->Fnv, 0.579f);
    // Any unit text but "kN-mm" is tonf-mm.
    EXPECT_EQ(BoltStrengthsFor("ASTM A325", "")->Fnt, a325->Fnt);
    EXPECT_FALSE(BoltStrengthsFor("ASTM A307", "tonf-mm"));
    {
        // ScopedDecimalSeparator sets the separator only for its scope, and DefaultBeamFyText
        // writes with whichever separator is in force.
        text::ScopedDecimalSeparator point('.');
        EXPECT_EQ(DefaultBeamFyText("kN-mm"), "0.324");
        EXPECT_EQ(DefaultBeamFyText("other"), "0.033");
    }
    text::ScopedDecimalSeparator comma(',');
    EXPECT_EQ(DefaultBeamFyText("kN-mm"), "0,324") << "the user reads it back";
    EXPECT_EQ(DefaultBeamFyText("other"), "0,033");
}

}  // namespace
