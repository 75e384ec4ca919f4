// Capacity classes, the core type switch and the catalogue beam and column sections.
#include "platform/text/number_text.h"
#include "selector_fixture.h"

namespace {

using selector_tests::SelectorTest;
using Box = ui::HeadlessBackend::Box;

using SectionsTest = SelectorTest;

// For each of the two class lists the last class is applied directly. Its two table numbers, tc
// then Bc, must reach ClassTc and ClassBc, the brace values and the captions of two labels that
// stay hidden. Applying a class raises no box and starts no run.
TEST_F(SectionsTest, ClassChoiceCopiesTcAndBcIntoTheBraceAndTheHiddenLabels) {
    struct Case {
        TComboBox* selector;
        const SectionTable* table;
        TLabel *tc, *bc;
        std::function<void()> apply;
    };
    const std::vector<Case> cases = {
        {form->ComboBox_Py, &form->CrossTypeSectionTable, form->Label_tc, form->Label_Bc,
         [&] { form->ApplyCrossTypeSection(); }},
        {form->ComboBox_SP_Py, &form->SinglePlateSectionTable, form->Label_tc_sp, form->Label_Bc_sp,
         [&] { form->ApplySinglePlateSection(); }},
    };
    for (const Case& c : cases) {
        c.selector->SetItemIndex(c.selector->Items().Count() - 1);
        // at() requires the chosen text to be a key of the table, and the entry must hold exactly
        // two numbers.
        const std::vector<float>& entry = c.table->at(c.selector->Text());
        ASSERT_EQ(entry.size(), 2u);
        c.apply();
        EXPECT_EQ(form->ClassTc, entry[0]);
        EXPECT_EQ(form->ClassBc, entry[1]);
        EXPECT_EQ(form->BraceValues.t_c, entry[0]);
        EXPECT_EQ(form->BraceValues.B_c, entry[1]);
        // Each caption pairs the label name with the value in FloatToGeneralText form.
        EXPECT_EQ(c.tc->Caption(), "tc = " + FloatToGeneralText(entry[0]));
        EXPECT_EQ(c.bc->Caption(), "Bc = " + FloatToGeneralText(entry[1]));
        EXPECT_FALSE(c.tc->Visible());
        EXPECT_FALSE(c.bc->Visible());
    }
    EXPECT_EQ(env.Headless().Boxes(), std::vector<Box>{});
    EXPECT_EQ(RunCount(), 0) << "applying a class runs no design";
}

// A valid class is applied first, so there are values to compare against. A name with no table
// entry and one with three numbers are then applied. Each shows a box with the count it found, "0"
// and "3", and leaves the classes, the brace value and the caption as the first class set them.
TEST_F(SectionsTest, ClassWithoutTwoNumbersShowsTheCountAndLeavesTheTableAsItWas) {
    form->ComboBox_Py->SetItemIndex(0);
    form->ApplyCrossTypeSection();
    const float tc = form->ClassTc, bc = form->ClassBc;
    const std::string tc_caption = form->Label_tc->Caption();

    // Added before the snapshot, so the equality at the end shows only that the missing name
    // created no entry.
    form->CrossTypeSectionTable["three numbers"] = {20, 190, 1};
    const SectionTable before = form->CrossTypeSectionTable;
    form->ComboBox_Py->Items().Add("not in the catalogue");
    form->ComboBox_Py->Items().Add("three numbers");
    for (const char* name : {"not in the catalogue", "three numbers"}) {
        // SetText selects by text, which reaches items that are not in the table.
        form->ComboBox_Py->SetText(name);
        form->ApplyCrossTypeSection();
    }
    EXPECT_EQ(env.Headless().Boxes(), (std::vector<Box>{{ui::BoxKind::Message, "0"}, {ui::BoxKind::Message, "3"}}));
    EXPECT_EQ(form->CrossTypeSectionTable, before) << "a missing name gets no entry";
    EXPECT_EQ(form->ClassTc, tc);
    EXPECT_EQ(form->ClassBc, bc);
    EXPECT_EQ(form->BraceValues.t_c, tc);
    EXPECT_EQ(form->Label_tc->Caption(), tc_caption);
}

// The single plate change applies its class and runs once. Its selector is disabled during the run
// and enabled after it.
TEST_F(SectionsTest, SinglePlateChoiceAppliesItsClassAndRunsWithTheSelectorDisabled) {
    std::vector<bool> enabled_during_run;
    LookDuringRuns([&] { enabled_during_run.push_back(form->ComboBox_SP_Py->Enabled()); });
    form->ComboBox_SP_Py->SetItemIndex(1);
    form->ComboBox_SP_PyChange(form->ComboBox_SP_Py);
    EXPECT_EQ(enabled_during_run, std::vector<bool>{false});
    EXPECT_TRUE(form->ComboBox_SP_Py->Enabled());
    EXPECT_EQ(form->ClassTc, form->SinglePlateSectionTable.at(form->ComboBox_SP_Py->Text())[0]);
    EXPECT_EQ(RunCount(), 1);
}

// Core type item 1 shows GroupBox_SP and item 0 shows GroupBox4. Each change runs once with the
// type selector disabled, and with no Forget the count reaches two.
TEST_F(SectionsTest, CoreTypeShowsTheClassListOfItsTypeAndTheRequestSendsThatClass) {
    form->ComboBox_SP_Py->SetItemIndex(2);
    form->ComboBox_BRB_Type->SetItemIndex(1);
    std::vector<bool> enabled_during_run;
    LookDuringRuns([&] { enabled_during_run.push_back(form->ComboBox_BRB_Type->Enabled()); });
    form->ComboBox_BRB_TypeChange(form->ComboBox_BRB_Type);
    EXPECT_EQ(enabled_during_run, std::vector<bool>{false});
    EXPECT_TRUE(form->ComboBox_BRB_Type->Enabled());
    EXPECT_TRUE(form->GroupBox_SP->Visible());
    EXPECT_FALSE(form->GroupBox4->Visible());

    // Clears the failing methods set on the service and the fixture's while-box-open callback
    // before the second change.
    env.Service().ClearFaults();
    env.Headless().SetWhileBoxOpen(nullptr);
    form->ComboBox_BRB_Type->SetItemIndex(0);
    form->ComboBox_BRB_TypeChange(form->ComboBox_BRB_Type);
    EXPECT_TRUE(form->GroupBox4->Visible());
    EXPECT_FALSE(form->GroupBox_SP->Visible());
    EXPECT_EQ(RunCount(), 2);
}

// For each beam selector the middle item is chosen. Its first four catalogue numbers are the
// depth, the width and the two thicknesses.
TEST_F(SectionsTest, CatalogueBeamChoiceWritesTheEditAndSendsTheSectionName) {
    struct Case {
        TComboBox* selector;
        TLabeledEdit* edit;
        std::string TSectionNames::*name;
        const char* request_key;
        std::function<void()> choose;
    };
    const std::vector<Case> cases = {
        {form->ComboBox_UpperBeam, form->LabeledEdit_Beam_up, &TSectionNames::UpperBeam, "UB_Upper_Beam",
         [&] { form->ComboBox_UpperBeamChange(form->ComboBox_UpperBeam); }},
        {form->ComboBox_LowerBeam, form->LabeledEdit_Beam_down, &TSectionNames::LowerBeam, "UB_Lower_Beam",
         [&] { form->ComboBox_LowerBeamChange(form->ComboBox_LowerBeam); }},
    };
    for (const Case& c : cases) {
        Forget();
        c.selector->SetItemIndex(c.selector->Items().Count() / 2);
        const std::string section = c.selector->Text();
        const std::vector<float>& dims = form->UniversalBeamTable.at(section);
        ASSERT_GE(dims.size(), 4u);

        // The edit's text changes four times, the way typing would change it.
        std::vector<std::string> texts;
        // The edit's own handler is kept and called from the recorder. It is put back after the
        // choice, so no later change pushes into texts once texts is gone.
        const TNotifyEvent handler = c.edit->OnChange;
        c.edit->OnChange = [&](TObject* sender) {
            texts.push_back(c.edit->Text());
            if (handler) handler(sender);
        };
        c.choose();
        c.edit->OnChange = handler;
        // Depth and width are written with picture "0" and the thicknesses with "0.##". The four
        // writes build the text up one number at a time: "d", "d w", "d w tw", "d w tw tf".
        const std::string d = FormatByPicture("0", dims[0]), w = FormatByPicture("0", dims[1]);
        const std::string tw = FormatByPicture("0.##", dims[2]), tf = FormatByPicture("0.##", dims[3]);
        ASSERT_GE(texts.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4),
                  (std::vector<std::string>{d, d + " " + w, d + " " + w + " " + tw, d + " " + w + " " + tw + " " + tf}));

        // The edit's change handler runs on each of those writes, yet the chosen section name must
        // still be stored afterwards.
        EXPECT_EQ(form->SectionNames.*c.name, section) << "the name outlives the edit's own changes";
        EXPECT_EQ(RunCount(), 1);
        const nlohmann::json frame = LastRunRequest()["FRAME"];
        EXPECT_EQ(frame[c.request_key], section);
        // After its run the selector is back at its resting width 22 and left 280.
        EXPECT_EQ(c.selector->Width(), 22);
        EXPECT_EQ(c.selector->Left(), 280);
        EXPECT_EQ(ErrorBoxes(), std::vector<Box>{});
    }
}

// The depth and width go in whole millimetres, the two thicknesses with up to two
// decimals and no trailing zero, as the catalogue holds them.
TEST_F(SectionsTest, CatalogueBeamChoiceKeepsTheDecimalsOfItsThicknesses) {
    // One catalogue beam: which selector it goes in, its four numbers, and the text and values
    // expected from it.
    struct Case {
        const char* section;
        bool upper;
        std::vector<float> dims;
        const char* edit;         // the fourth write, as typing it would leave it
        const char* designation;  // sent with the run
        double flange;            // sent with the run
    };
    // 602.6 and 227.6 round to 603 and 228, and 8.0 shows as "8". 12.004 keeps at most two
    // decimals, giving "12", and the flange sent is that 12, not 12.004. The designation is the
    // edit text with an H in front and x in place of each space.
    const Case cases[] = {
        {"UB two decimals", true, {602.6f, 227.6f, 10.55f, 14.75f}, "603 228 10.55 14.75", "H603x228x10.55x14.75",
         14.75},
        {"UB one decimal", false, {533.1f, 209.3f, 10.1f, 15.5f}, "533 209 10.1 15.5", "H533x209x10.1x15.5", 15.5},
        {"UB whole and a third decimal", true, {406.5f, 177.4f, 8.0f, 12.004f}, "407 177 8 12", "H407x177x8x12", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        TComboBox* selector = c.upper ? form->ComboBox_UpperBeam : form->ComboBox_LowerBeam;
        TLabeledEdit* edit = c.upper ? form->LabeledEdit_Beam_up : form->LabeledEdit_Beam_down;
        Forget();
        // The section goes into both the table and the selector so it can be chosen by text.
        form->UniversalBeamTable[c.section] = c.dims;
        selector->Items().Add(c.section);
        selector->SetText(c.section);
        std::vector<std::string> texts;
        const TNotifyEvent handler = edit->OnChange;
        edit->OnChange = [&](TObject* sender) {
            texts.push_back(edit->Text());
            if (handler) handler(sender);
        };
        // Dispatch runs the select handler the way the UI calls it, and the test requires it to
        // return true.
        EXPECT_TRUE(ui::Dispatch([&] { selector->OnSelect(selector); }));
        edit->OnChange = handler;
        ASSERT_GE(texts.size(), 4u);
        EXPECT_EQ(texts[3], c.edit);
        EXPECT_EQ(ErrorBoxes(), std::vector<Box>{});
        ASSERT_EQ(RunCount(), 1);
        const nlohmann::json frame = LastRunRequest()["FRAME"];
        EXPECT_EQ(frame[c.upper ? "BeamType_up" : "BeamType_down"], c.designation);
        EXPECT_EQ(frame[c.upper ? "b_t_f_up" : "b_t_f_down"], c.flange);
        EXPECT_EQ(frame[c.upper ? "UB_Upper_Beam" : "UB_Lower_Beam"], c.section);
    }
}

// Each column choice writes the catalogue depth rounded half away from zero, for example 320.5 to
// 321 and 455.6 to 456. It sends that depth as an integer with the section name, and the other
// column's depth goes unchanged. The cases alternate sides.
TEST_F(SectionsTest, CatalogueColumnChoiceWritesTheDepthInWholeMillimetresAndSendsTheName) {
    struct Case {
        const char* section;
        bool left;
        const char* depth;  // the catalogue's depth rounded half away from zero
    };
    const Case cases[] = {
        {"UC305x305x137", true, "321"},   // 320.5
        {"UC356x406x551", false, "456"},  // 455.6, held as 455.600006103516
        {"UC356x406x393", true, "419"},   // 419.0
        {"UC254x254x73", false, "254"},   // 254.1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        TComboBox* selector = c.left ? form->ComboBox_LeftColumn : form->ComboBox_RightColumn;
        TLabeledEdit* edit = c.left ? form->LabeledEdit_d_c_left : form->LabeledEdit_d_c_right;
        TLabeledEdit* other = c.left ? form->LabeledEdit_d_c_right : form->LabeledEdit_d_c_left;
        // Read before the choice, as the value the other column must still send.
        const std::string other_depth = other->Text();
        Forget();
        selector->SetText(c.section);
        ASSERT_EQ(selector->Text(), c.section);
        EXPECT_TRUE(ui::Dispatch([&] { selector->OnSelect(selector); }));
        EXPECT_EQ(edit->Text(), c.depth);
        EXPECT_EQ(env.Headless().Boxes(), std::vector<Box>{}) << "no conversion error";
        ASSERT_EQ(RunCount(), 1);
        const nlohmann::json frame = LastRunRequest()["FRAME"];
        EXPECT_EQ(frame[c.left ? "d_c_left" : "d_c_right"], std::stoi(c.depth));
        EXPECT_EQ(frame[c.left ? "UC_Left_Column" : "UC_Right_Column"], c.section);
        EXPECT_EQ(frame[c.left ? "d_c_right" : "d_c_left"], std::stoi(other_depth)) << "the other column keeps its own";
        EXPECT_EQ(selector->Width(), 22);
        // The resting positions differ by side: the left column sits at 120, the right at 128.
        EXPECT_EQ(selector->Left(), c.left ? 120 : 128);
        EXPECT_TRUE(selector->Enabled());
    }
}

// Each catalogue selector is widened, then chosen while the column height makes the run fail. One
// box with the failure's text shows, no run is counted, and the selector still narrows back to
// width 22 at its resting left.
TEST_F(SectionsTest, ACatalogueSelectorGoesBackToRestWhenItsRunFails) {
    struct Case {
        const char* name;
        TComboBox* selector;
        std::function<void()> widen;
        int left;
    };
    const std::vector<Case> cases = {
        {"upper beam", form->ComboBox_UpperBeam, [&] { form->ComboBox_UpperBeamMouseEnter(nullptr); }, 280},
        {"lower beam", form->ComboBox_LowerBeam, [&] { form->ComboBox_LowerBeamMouseEnter(nullptr); }, 280},
        {"left column", form->ComboBox_LeftColumn, [&] { form->ComboBox_LeftColumnMouseEnter(nullptr); }, 120},
        {"right column", form->ComboBox_RightColumn, [&] { form->ComboBox_RightColumnMouseEnter(nullptr); }, 128},
    };
    // A run that throws on its way (a text that does not convert), and one that its
    // check refuses.
    const std::pair<const char*, const char*> failures[] = {{"", "'' is not a valid integer value"},
                                                            {"1000", "Hcol is allowable between 2000mm and 20000mm."}};
    // The height is set once per failure and shared by all four selectors. An empty text does not
    // convert, and 1000 is below the range the check allows.
    for (const auto& [height, message] : failures) {
        form->LabeledEdit_H_col->SetText(height);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " / " + message);
            Forget();
            c.widen();
            // This proves the mouse-enter widened the selector, so the width 22 checked later
            // comes from the failure path.
            ASSERT_NE(c.selector->Width(), 22);
            c.selector->SetItemIndex(c.selector->Items().Count() - 2);
            ui::Dispatch([&] { c.selector->OnSelect(c.selector); });
            ASSERT_EQ(env.Headless().Boxes().size(), 1u);
            EXPECT_EQ(env.Headless().Boxes()[0].text, message);
            EXPECT_EQ(RunCount(), 0);
            EXPECT_EQ(c.selector->Width(), 22);
            EXPECT_EQ(c.selector->Left(), c.left);
        }
    }
}

// A height of 1000 gets the choice's run refused, and the edit is left clCream with the catalogue
// name still stored. The user then erases the text, types a value and presses Enter with a valid
// height. That must run once without the section name and with the typed value; the beam text is
// sent with its spaces removed.
TEST_F(SectionsTest, AValueTypedAfterARefusedChoiceDropsTheCatalogueName) {
    struct Case {
        const char* name;
        TComboBox* selector;
        TLabeledEdit* edit;
        const char* typed;  // in place of the catalogue's text
        const char* name_key;
        const char* value_key;
        nlohmann::json sent;
    };
    const std::vector<Case> cases = {
        {"left column", form->ComboBox_LeftColumn, form->LabeledEdit_d_c_left, "500", "UC_Left_Column", "d_c_left",
         500},
        {"upper beam", form->ComboBox_UpperBeam, form->LabeledEdit_Beam_up, "H700 x 300 x 13 x 24", "UB_Upper_Beam",
         "BeamType_up", "H700x300x13x24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The choice's run is refused: its edit stays pending with the section's name.
        Forget();
        form->LabeledEdit_H_col->SetText("1000");
        c.selector->SetItemIndex(1);
        ui::Dispatch([&] { c.selector->OnSelect(c.selector); });
        ASSERT_EQ(form->LabeledEdit_H_col->Text(), "1000");
        ASSERT_EQ(c.edit->Color(), clCream);
        ASSERT_EQ(RunCount(), 0);
        // Each case has only one of the two names non-empty, because the first case's typing drops
        // the left column name. Their concatenation therefore equals the chosen text.
        ASSERT_EQ(form->SectionNames.LeftColumn + form->SectionNames.UpperBeam, c.selector->Text());

        // One backspace per character of the current text empties the edit before the typed value.
        ui::UserTypeText(c.edit, std::string(c.edit->Text().size(), '\b') + c.typed);
        // 4000 lies inside the range the height check allows, so the Enter run is not refused.
        form->LabeledEdit_H_col->SetText("4000");
        Forget();
        ui::UserPressEnter(c.edit);
        ASSERT_EQ(RunCount(), 1) << env.Headless().Boxes().size();
        const nlohmann::json frame = LastRunRequest()["FRAME"];
        EXPECT_FALSE(frame.contains(c.name_key)) << "the typed value is not the catalogue's section";
        EXPECT_EQ(frame[c.value_key], c.sent);
    }
}

// An upper beam missing from its table and a left column with an empty entry each show a "0" box.
// Neither edit nor stored name changes, the lookup adds no entry and no run starts. The widened
// beam selector is still narrowed back.
TEST_F(SectionsTest, SectionMissingFromItsCatalogueShowsTheCountAndChangesNothing) {
    const std::string beam_text = form->LabeledEdit_Beam_up->Text();
    const std::string depth_text = form->LabeledEdit_d_c_left->Text();
    const std::size_t beams = form->UniversalBeamTable.size();
    form->ComboBox_UpperBeam->Items().Add("UB unknown");
    form->ComboBox_UpperBeam->SetText("UB unknown");
    form->ComboBox_UpperBeamMouseEnter(form->ComboBox_UpperBeam);
    form->ComboBox_UpperBeamChange(form->ComboBox_UpperBeam);
    // Unlike the missing beam, this name has an entry in the table, but the entry holds no
    // numbers.
    form->UniversalColumnTable["UC short"] = {};
    form->ComboBox_LeftColumn->Items().Add("UC short");
    form->ComboBox_LeftColumn->SetText("UC short");
    form->ComboBox_LeftColumnChange(form->ComboBox_LeftColumn);

    EXPECT_EQ(env.Headless().Boxes(), (std::vector<Box>{{ui::BoxKind::Message, "0"}, {ui::BoxKind::Message, "0"}}));
    EXPECT_EQ(form->LabeledEdit_Beam_up->Text(), beam_text);
    EXPECT_EQ(form->LabeledEdit_d_c_left->Text(), depth_text);
    EXPECT_EQ(form->SectionNames.UpperBeam, "");
    EXPECT_EQ(form->SectionNames.LeftColumn, "");
    EXPECT_EQ(form->UniversalBeamTable.size(), beams) << "a missing name gets no entry";
    EXPECT_EQ(RunCount(), 0);
    EXPECT_EQ(form->ComboBox_UpperBeam->Width(), 22) << "the selector goes back to rest";
}

// A mouse-enter on a selector widens it and moves it left, and entering a group narrows the
// selectors in it. GroupBox_Upper narrows both beams, GroupBox14 only the left column, GroupBox15
// only the right, and GroupBox1 both columns. Steps with an empty action check a second selector
// after the previous step's event.
TEST_F(SectionsTest, CatalogueSelectorsWidenUnderTheMouseAndNarrowInTheirGroup) {
    struct Step {
        std::function<void()> enter;
        TComboBox* selector;
        int width, left;
    };
    const std::vector<Step> steps = {
        {[&] { form->ComboBox_UpperBeamMouseEnter(nullptr); }, form->ComboBox_UpperBeam, 246, 56},
        {[&] { form->ComboBox_LowerBeamMouseEnter(nullptr); }, form->ComboBox_LowerBeam, 246, 56},
        {[&] { form->GroupBox_UpperMouseEnter(nullptr); }, form->ComboBox_UpperBeam, 22, 280},
        {[] {}, form->ComboBox_LowerBeam, 22, 280},
        {[&] { form->ComboBox_LeftColumnMouseEnter(nullptr); }, form->ComboBox_LeftColumn, 136, 10},
        {[&] { form->ComboBox_RightColumnMouseEnter(nullptr); }, form->ComboBox_RightColumn, 138, 10},
        {[&] { form->GroupBox14MouseEnter(nullptr); }, form->ComboBox_LeftColumn, 22, 120},
        {[] {}, form->ComboBox_RightColumn, 138, 10},
        {[&] { form->GroupBox15MouseEnter(nullptr); }, form->ComboBox_RightColumn, 22, 128},
        {[&] { form->ComboBox_LeftColumnMouseEnter(nullptr); }, form->ComboBox_LeftColumn, 136, 10},
        {[&] { form->ComboBox_RightColumnMouseEnter(nullptr); }, form->ComboBox_RightColumn, 138, 10},
        {[&] { form->GroupBox1MouseEnter(nullptr); }, form->ComboBox_LeftColumn, 22, 120},
        {[] {}, form->ComboBox_RightColumn, 22, 128},
    };
    // At rest as the layout has them.
    EXPECT_EQ(form->ComboBox_UpperBeam->Left(), 279);
    // The layout's resting values, 279 and 24, differ from the 280 and 22 that narrowing sets.
    EXPECT_EQ(form->ComboBox_LeftColumn->Width(), 24);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].enter();
        EXPECT_EQ(steps[i].selector->Width(), steps[i].width) << "step " << i;
        EXPECT_EQ(steps[i].selector->Left(), steps[i].left) << "step " << i;
    }
}

}  // namespace
