// Bringing the main window up against the local design service: the start-up GETs in
// order, the client identity and versions, the catalogues, the defaults of every
// member, a service that does not answer, and the close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/text/regional.h"
#include "support/form_environment.h"

namespace {

using testing_support::ConnectionBox;
using testing_support::ErrorBox;
using testing_support::FormEnvironment;
using testing_support::NoticeBox;
using Box = ui::HeadlessBackend::Box;

// The seven start-up requests, as `env.Methods()` records them: the method path after the
// service's method prefix. The beam and column downloads carry the edition as a last segment. The
// list serves twice: as the expected order of requests, and as the count of connection boxes when
// nothing answers.
const std::vector<std::string> kStartupMethods = {
    "Get_Random_Client_ID/",
    "Get_Server_Version/",
    "Get_Latest_Client_Version/",
    "Get_tcBc_Colls_for_Cross_Type/",
    "Get_tcBc_Colls_for_Single_Plate_Type/",
    "Get_Universal_Beams/NZ",
    "Get_Universal_Columns/NZ",
};

// What construction leaves, whether or not the service answered.
void ExpectConstructedState(DOVEREForm& f) {
    // Both the reachable and the unreachable start-up tests call this, so each expectation here
    // must hold whether or not any request was answered.
    EXPECT_TRUE(f.FormReady);
    EXPECT_EQ(f.CfgText, "Diagonal");
    EXPECT_EQ(f.CtypeText, "Welded");
    EXPECT_TRUE(f.QuickView);
    EXPECT_FALSE(f.PrintToXls);
    EXPECT_FALSE(f.PrintToDxf);
    EXPECT_TRUE(f.InputsValid);
    EXPECT_TRUE(f.ModePanelLit);
    EXPECT_TRUE(f.NzEdition);
    EXPECT_EQ(f.ClientVersion, "NZC21062501");
    // Compared with the `ZORV_SERVICE_HOST` macro rather than a literal, so the expectation
    // follows the host the build is configured with.
    EXPECT_EQ(f.ServiceHost, ZORV_SERVICE_HOST);
    EXPECT_EQ(f.ServicePort, "8080");
    EXPECT_EQ(f.RunPath, "/datasnap/rest/TServerMethods1/RUN_ZORV_PROJECT/");
    // The single-plate download is the later of the two class downloads in `kStartupMethods`, so
    // its path is the one left standing after the cross-type path was overwritten.
    EXPECT_EQ(f.CataloguePath, "/datasnap/rest/TServerMethods1/Get_tcBc_Colls_for_Single_Plate_Type/")
        << "each class download stores its own path";
    // The downloads went out with an empty steel code; the first design then made
    // its request the last path segment.
    EXPECT_EQ(f.UrlTail, f.RequestText);
    // Non-empty even when the service never answered: the first design builds its request text
    // before sending it.
    EXPECT_FALSE(f.RequestText.empty());
    // Five unit labels in a fixed order, all in tonf and mm. Equality is checked on the whole
    // struct, so an extra or reordered label fails too.
    EXPECT_EQ(f.UnitLabels, (TUnitLabels{"tonf", "mm", "tonf/mm^2", "tonf-mm", "tonf/mm"}));
    // The address the environment's default adapters report. The adapter test below replaces those
    // adapters to check how the address is chosen.
    EXPECT_EQ(f.ClientIp, "192.168.10.20");

    // Selections made from code.
    EXPECT_EQ(f.ComboBox_BRB_Type->Text(), "Cruciform");
    // The connection type box agrees with `CtypeText` above, and the configuration box with
    // `CfgText`: the texts and the selections are set together.
    EXPECT_EQ(f.ComboBox_Connection_Type->Text(), "Welded");
    EXPECT_EQ(f.ComboBox_cfg->Text(), "Diagonal");
    EXPECT_EQ(f.ComboBox_Mat->Text(), "CNS/JIS SN490 series");
    EXPECT_EQ(f.ComboBox_Mat_Gusset_Plate->Text(), "CNS/JIS SN490 series");
    EXPECT_EQ(f.ComboBox_BRB_Output_Option->Text(), "Summary");
    EXPECT_EQ(f.ComboBox_DCR_Output_Option->Text(), "all");
    // Sixteen entries are expected with a welded connection; the count ties the option list to the
    // connection type chosen at start-up.
    EXPECT_EQ(f.ComboBox_DCR_Output_Option->Items().Count(), 16) << "the welded view options";
    EXPECT_EQ(f.ComboBox_CASING_TYPE->Text(), "Square Tube");
    // All four frame-member selectors are visible from construction, including when their lists
    // stayed empty because the downloads failed.
    for (TComboBox* c : {f.ComboBox_UpperBeam, f.ComboBox_LowerBeam, f.ComboBox_LeftColumn, f.ComboBox_RightColumn})
        EXPECT_TRUE(c->Visible()) << c->Name();

    // Ranges, formats and layout constants.
    struct LimitCase {
        TLimit limit;
        float min, max;
    };
    const TInputLimits& l = f.InputLimits;
    // Exact float equality works because both sides come from the same float literal. For example,
    // 1.09999f is compared with the stored 1.09999f, not with a rounded 1.1.
    for (const LimitCase& c : {LimitCase{l.ColumnHeight, 2000, 20000}, {l.BeamLength, 2000, 30000},
                               {l.ColumnDepth, 0, 1500}, {l.BeamDepth, 0, 1500}, {l.HeightToLength, 0.125f, 8},
                               {l.CoreRy, 1, 1.5f}, {l.CoreOmegaH, 1, 1.5f}, {l.CoreBeta, 1.09999f, 1.2f},
                               {l.GussetRy, 1, 1.5f}, {l.SlabThickness, 0, 300}, {l.BeamFy, 0, 0.05f},
                               {l.BeamRy, 1, 1.5f}, {l.ClearLeft, 75, 375}, {l.ClearRight, 75, 375},
                               {l.ClearUpper, 75, 375}, {l.ClearLower, 50, 350}}) {
        // A failure message shows both values, but not which limit failed. A mismatch is found by
        // comparing its expected pair with the list above.
        EXPECT_EQ(c.limit.Min, c.min);
        EXPECT_EQ(c.limit.Max, c.max);
    }
    // The high and low limits are floats compared exactly. The low and high pictures are the same
    // scientific format, and the plain picture keeps one decimal.
    EXPECT_EQ(f.OutputFormats.OutputHighLimit, 1e10f);
    EXPECT_EQ(f.OutputFormats.OutputLowLimit, 0.00999f);
    EXPECT_EQ(f.OutputFormats.OutputLowPicture, "0.000E+00");
    EXPECT_EQ(f.OutputFormats.OutputHighPicture, "0.000E+00");
    EXPECT_EQ(f.OutputFormats.OutputPlainPicture, "0.0");
    const TViewLayout& v = f.ViewLayout;
    // The ten layout integers are packed into one vector, so a single failure prints all of them
    // in order and a swapped pair is easy to spot.
    EXPECT_EQ((std::vector<int>{v.GaugeRowTop, v.GaugeGap, v.GaugeFocusSize, v.DetailOffset, v.ControlTabTop,
                                v.ControlTabGap, v.ControlTabSize, v.SideBarTabTop, v.SideBarTabGap, v.SideBarTabSize}),
              (std::vector<int>{8, 15, 60, 30, 35, 30, 35, 30, 16, 35}));
    // `EXPECT_FLOAT_EQ` allows a few units in the last place, since the form may compute pi/180 in
    // a way that differs from this `static_cast`. The value is about 0.0174533.
    EXPECT_FLOAT_EQ(f.DegToRad, static_cast<float>(M_PI / 180));
    // These frame gaps, 75, 75, 75 and 50, are the minimums of `ClearLeft`, `ClearRight`,
    // `ClearUpper` and `ClearLower` checked above.
    EXPECT_EQ(f.FrameValues.col_left_gap_for_L_brb, 75);
    EXPECT_EQ(f.FrameValues.col_right_gap_for_L_brb, 75);
    EXPECT_EQ(f.FrameValues.beam_up_gap_for_L_brb, 75);
    EXPECT_EQ(f.FrameValues.beam_down_gap_for_L_brb, 50);
    // The default slab of 150 lies inside the `SlabThickness` range of 0 to 300.
    EXPECT_EQ(f.FrameValues.default_thickness_of_slab_for_L_brb, 150);
    EXPECT_EQ(f.GlPalette.DashFactor, 3);
    EXPECT_EQ(f.GlPalette.DashPattern, 0x5555);
    EXPECT_EQ(f.GlPalette.BackgroundColor, (TGlColor{0.732f, 0.888f, 0.928f, 1.0f}));
    EXPECT_EQ(f.GlPalette.LowerBeamColor, (TGlColor{0.8f, 0.1f, 0.7f, 0.4f}));

    // Lists, layers, pages.
    EXPECT_EQ(f.ControlTabs, (std::vector<TPanel*>{f.Panel_control_Frame, f.Panel_control_BRB, f.Panel_control_Gusset,
                                                   f.Panel_control_Adjust, f.Panel_control_Bolt}));
    EXPECT_EQ(f.ControlPages, (std::vector<TGroupBox*>{f.GroupBox_Frame, f.GroupBox_BRB, f.GroupBox_Gusset,
                                                       f.GroupBox_Adjust, f.GroupBox_Bolt}));
    EXPECT_EQ(f.SideBarTabs, (std::vector<TPanel*>{f.Panel_sb_Result_BRB, f.Panel_sb_Check, f.Panel_sb_Design,
                                                   f.Panel_sb_Adjust}));
    EXPECT_EQ(f.SideBarPages, (std::vector<TGroupBox*>{f.GroupBox_sb_Result_BRB, f.GroupBox_sb_Check,
                                                       f.GroupBox_sb_Design, f.GroupBox_sb_Adjust}));
    // Fourteen frame edits in a fixed order; the comparison fails on any reordering as well as on
    // a missing edit.
    EXPECT_EQ(f.FrameEdits,
              (std::vector<TLabeledEdit*>{f.LabeledEdit_H_col, f.LabeledEdit_L_beam, f.LabeledEdit_d_c_left,
                                          f.LabeledEdit_d_c_right, f.LabeledEdit_d_b_up, f.LabeledEdit_d_b_down,
                                          f.LabeledEdit_Slab_Thickness, f.LabeledEdit_Adjust_R_y_c,
                                          f.LabeledEdit_Adjust_Omega_h, f.LabeledEdit_Adjust_Beta_f,
                                          f.LabeledEdit_Beam_up, f.LabeledEdit_Beam_down, f.LabeledEdit_F_y_b,
                                          f.LabeledEdit_R_y_b}));
    EXPECT_EQ(f.AdjustEdits, (std::vector<TEdit*>{f.Edit_Keff_req, f.Edit_TargetLc, f.Edit_LcToLwp}));
    EXPECT_EQ(f.SignalPanels,
              (std::vector<TPanel*>{f.Panel_Signal_1, f.Panel_Signal_2, f.Panel_Signal_3, f.Panel_Signal_4}));
    // No gauge, image or label entries exist yet after construction; all three containers must be
    // empty together.
    EXPECT_TRUE(f.DcrGauges.empty() && f.DcrImages.empty() && f.DcrLabels.empty());
    // Only the L layer starts hidden. This matches the grey `Panel_disp_Lr` and the cream
    // `Panel_disp_Frame` checked next.
    EXPECT_EQ((std::vector<bool>{f.ShowFrame, f.ShowRL, f.ShowBRB, f.ShowGusset, f.ShowLr}),
              (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(f.Panel_disp_Lr->Color(), clGray) << "the L layer starts off";
    EXPECT_EQ(f.Panel_disp_Frame->Color(), clCream);
    // Exactly one control page is visible, the Frame page at index 0. Every other page must report
    // not visible.
    for (TGroupBox* page : f.ControlPages) EXPECT_EQ(page->Visible(), page == f.GroupBox_Frame) << page->Name();
    for (TGroupBox* page : f.SideBarPages)
        EXPECT_EQ(page->Visible(), page == f.GroupBox_sb_Result_BRB) << page->Name();
    // The visible side-bar page sits at left 12, top 85.
    EXPECT_EQ(f.GroupBox_sb_Result_BRB->Left(), 12);
    EXPECT_EQ(f.GroupBox_sb_Result_BRB->Top(), 85);
    // A cruciform core shows `GroupBox4` and hides `GroupBox_SP`. The readiness-gate test switches
    // the core type and expects the reverse.
    EXPECT_TRUE(f.GroupBox4->Visible()) << "the capacity selector of a cruciform core";
    EXPECT_FALSE(f.GroupBox_SP->Visible());
    EXPECT_TRUE(f.ComboBox_BRB_Type->Enabled());
    EXPECT_TRUE(f.Button_Refresh->Enabled());

    // Hidden timing controls and the material box.
    EXPECT_EQ(f.Label_ZORV_Time->BoundsRect(), TRect(368, 123, 368 + 48, 123 + 30));
    EXPECT_EQ(f.Panel_Timer->BoundsRect(), TRect(252, 191, 252 + 115, 191 + 40));
    EXPECT_EQ(f.CheckBox_adjust_Mat->Top(), 82);
    EXPECT_EQ(f.GroupBox_adjust_Mat->Top(), 77);
    // The first design ran during construction, so its end must have restored the arrow cursor and
    // turned off the blink timer.
    EXPECT_TRUE(ui::IsArrowCursor(f.Cursor()));
    EXPECT_FALSE(f.Timer_Run_ZORV->Enabled());
    EXPECT_EQ(f.HttpClient, nullptr) << "no client outlives its GET";
}

// Every request of construction goes out in a fixed order, followed by exactly one design.
TEST(Startup, QueriesAndDownloadsGoOutInTheConstructorsOrder) {
    FormEnvironment env;
    DOVEREForm* form = env.Create();
    ASSERT_NE(form, nullptr);
    // The environment records every request of this process, so the list holds the seven start-up
    // requests followed by whatever design ran.
    const std::vector<std::string> methods = env.Methods();
    // Then exactly one design: the core type handler's run stops at the readiness gate.
    ASSERT_EQ(methods.size(), kStartupMethods.size() + 1);
    // The first seven requests are compared as one block, so a failure prints both orders side by
    // side.
    EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + kStartupMethods.size()), kStartupMethods);
    EXPECT_TRUE(methods.back().starts_with("RUN_ZORV_PROJECT/")) << methods.back();
    // `rfind` with position 0 can only match at the start, so it returns 0 for a prefix and npos
    // otherwise. This is a starts-with test on the full URL.
    EXPECT_EQ(form->RequestUrl.rfind("http://" ZORV_SERVICE_HOST ":8080/datasnap/rest/TServerMethods1/", 0), 0u);
}

// The window carries the client identity issued at start-up and both version labels.
TEST(Startup, TheWindowCarriesTheClientIdentityAndTheVersions) {
    FormEnvironment env;
    DOVEREForm* form = env.Create();
    // The identifier the service issued at start-up is sixteen characters long.
    EXPECT_EQ(form->ClientId.size(), 16u);
    // The service's own state must know the identifier, so the form stored what the service issued
    // rather than an identifier of its own.
    EXPECT_TRUE(env.Service().State().KnowsClient(form->ClientId));
    // With an identifier, the caption joins "Zorv : " and the id. With none, as in the unreachable
    // test, it stays "Zorv".
    EXPECT_EQ(form->Caption(), "Zorv : " + form->ClientId);
    EXPECT_EQ(form->Label_Server_Version->Caption(), zorv_service::kServerVersion);
    EXPECT_EQ(form->Label_ZORV_Client->Caption(), "NZC21062501");
    // The default service reports a latest version equal to the client's own, so the version check
    // opens no box.
    EXPECT_TRUE(env.Headless().Boxes().empty()) << "the latest version is this one: no notice";
    ExpectConstructedState(*form);
}

// A notice box appears only when the published client version is higher than the client's own.
TEST(Startup, TheLatestVersionCheckShowsANoticeOnlyForAHigherVersion) {
    const std::string notice = "The latest ZORV C21062502 is available now! Please visit the web site: " +
                               std::string(service_link::kZorvWebSite);
    // One published version string and the exact list of boxes it must produce.
    struct VersionCase {
        const char* latest;
        std::vector<Box> boxes;
    };
    // The client is C21062501. C21062502 is higher and gets the notice; an equal or lower version
    // gets nothing. The last four are not the letter C followed by a convertible number, so each
    // yields a connection box. That includes eleven nines, whose digits are well formed.
    const VersionCase cases[] = {
        {"C21062502", {NoticeBox(notice)}},
        {"C21062501", {}},
        {"C1", {}},
        // Not "C" and digits: the conversion fails and counts as a failed exchange.
        {"C", {ConnectionBox()}},
        {"version", {ConnectionBox()}},
        {"C2106250x", {ConnectionBox()}},
        {"C99999999999", {ConnectionBox()}},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.latest);
        // A fresh environment per case, so neither the service's version nor the recorded boxes
        // carry over from the previous case.
        FormEnvironment env;
        env.Service().SetLatestClientVersion(c.latest);
        DOVEREForm* form = env.Create();
        // The whole box list is compared, so the notice case must produce exactly one box and the
        // others exactly what is listed.
        EXPECT_EQ(env.Headless().Boxes(), c.boxes);
        EXPECT_EQ(form->Label_ZORV_Client->Caption(), "NZC21062501") << "shown whatever the check finds";
        EXPECT_TRUE(form->FormReady);
    }
}

// Each of the four catalogues fills its table and its selector.
TEST(Startup, TheFourCataloguesFillTheirTablesAndSelectors) {
    FormEnvironment env;
    DOVEREForm* form = env.Create();

    // The table is held by reference, so the loop checks the form's own tables and not copies.
    struct ClassCase {
        SectionTable& table;
        TComboBox* selector;
        int selected;
    };
    // The cross-type selector starts on index 44, the 45th class; the single-plate selector starts
    // on index 0.
    for (const ClassCase& c : {ClassCase{form->CrossTypeSectionTable, form->ComboBox_Py, 44},
                               ClassCase{form->SinglePlateSectionTable, form->ComboBox_SP_Py, 0}}) {
        SCOPED_TRACE(c.selector->Name());
        // At least 45 items must exist, so that index 44 can be valid.
        ASSERT_GE(c.selector->Items().Count(), 45);
        EXPECT_EQ(c.selector->ItemIndex(), c.selected);
        for (const std::string& item : c.selector->Items().List()) {
            // Each shown item has had its bracketed prefix removed and must key into the table
            // exactly as shown, with two numbers per class.
            EXPECT_FALSE(item.starts_with("[")) << "the prefix is cut: " << item;
            ASSERT_TRUE(c.table.count(item)) << item;
            EXPECT_EQ(c.table.at(item).size(), 2u) << item;
        }
        // The table size equals the item count, so no class was dropped or added between the reply
        // and the selector.
        EXPECT_EQ(c.table.size(), static_cast<size_t>(c.selector->Items().Count()));
    }
    // The class scratch keeps the last class read, of the single-plate catalogue.
    const std::string last = form->ComboBox_SP_Py->Items().List().back();
    EXPECT_EQ(form->ClassTc, form->SinglePlateSectionTable.at(last)[0]);
    EXPECT_EQ(form->ClassBc, form->SinglePlateSectionTable.at(last)[1]);

    struct SectionCase {
        SectionTable& table;
        TComboBox* first;
        TComboBox* second;
    };
    // Beams fill the upper and lower selectors and columns fill the left and right ones. Each pair
    // shares one list and starts on its first item.
    for (const SectionCase& c : {SectionCase{form->UniversalBeamTable, form->ComboBox_UpperBeam, form->ComboBox_LowerBeam},
                                 SectionCase{form->UniversalColumnTable, form->ComboBox_LeftColumn,
                                             form->ComboBox_RightColumn}}) {
        SCOPED_TRACE(c.first->Name());
        ASSERT_GT(c.first->Items().Count(), 0);
        EXPECT_EQ(c.first->Items().List(), c.second->Items().List());
        EXPECT_EQ(c.first->ItemIndex(), 0);
        EXPECT_EQ(c.second->ItemIndex(), 0);
        EXPECT_EQ(c.table.size(), static_cast<size_t>(c.first->Items().Count()));
        // Each section keeps four numbers.
        for (const auto& [name, numbers] : c.table) EXPECT_EQ(numbers.size(), 4u) << name;
    }
    // These values come from the local service's beam catalogue and are compared exactly as the
    // floats the form stored.
    const std::vector<float>& ub914 = form->UniversalBeamTable.at("UB914x419x388");
    EXPECT_EQ(ub914, (std::vector<float>{921.0f, 420.5f, 21.4f, 36.6f}));
}

// One dimension that fails to convert stops the beam list at the section before it, and start-up
// carries on.
TEST(Startup, ACatalogueDimensionThatDoesNotConvertKeepsTheSectionsBeforeIt) {
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        // Sets the regional decimal separator for this scope only. The same reply is then read
        // under point and comma settings, and both must give the same result.
        text::ScopedDecimalSeparator regional(separator);
        FormEnvironment env;
        // The service writes its numbers with a point: a comma is no number of its
        // form, whatever the user's settings.
        env.Service().FailMethod(
            "Get_Universal_Beams",
            testing_support::ReplyFault(R"({"result":[{"1":{"SEC":"B1","D":"600.5","W":"300","tw":"12","tf":"20"},)"
                                        R"("2":{"SEC":"B2","D":"600,5","W":"300","tw":"12","tf":"20"},)"
                                        R"("3":{"SEC":"B3","D":"700","W":"300","tw":"12","tf":"20"}}]})"));
        // Construction survives the conversion failure.
        DOVEREForm* form = env.Create();
        ASSERT_NE(form, nullptr) << "the program goes on";
        EXPECT_TRUE(form->FormReady);
        // A single error box carrying the conversion's own message; the column download and the
        // first design add none.
        EXPECT_EQ(env.Headless().Boxes(), (std::vector<Box>{ErrorBox("'600,5' is not a valid floating point value")}))
            << "the columns load and the first design needs no box";
        // Only B1 remains, and 600.5 is exactly representable as a float. B3 is absent even though
        // its numbers are valid, because reading stopped at B2.
        EXPECT_EQ(form->UniversalBeamTable, (SectionTable{{"B1", {600.5f, 300, 12, 20}}}));
        EXPECT_EQ(form->ComboBox_UpperBeam->Items().List(), (std::vector<std::string>{"B1"}));
        EXPECT_EQ(form->ComboBox_LowerBeam->Items().List(), (std::vector<std::string>{"B1"}));
        EXPECT_EQ(form->ComboBox_UpperBeam->ItemIndex(), 0);
        // The column download runs after the beam download and is unaffected by the beam failure.
        EXPECT_EQ(form->UniversalColumnTable.at("UC356x406x551"), (std::vector<float>{455.6f, 418.5f, 42.1f, 67.5f}));
        EXPECT_GT(form->ComboBox_LeftColumn->Items().Count(), 0);
        // The first design is still the last request of start-up.
        EXPECT_TRUE(env.Methods().back().starts_with("RUN_ZORV_PROJECT/"));
    }
}

// A design asked for before the window is ready only stops the blink timer.
TEST(Startup, ADesignAskedForBeforeTheWindowIsReadyOnlyStopsTheBlinkTimer) {
    FormEnvironment env;
    DOVEREForm* form = env.Create();
    // Clears the start-up requests, so an empty list afterwards shows that this handler sent
    // nothing.
    env.Service().ClearRequestTargets();
    // Clearing `FormReady` and then lighting the timer and the hourglass recreates the state of a
    // design starting during construction.
    form->FormReady = false;
    form->Timer_Run_ZORV->SetEnabled(true);
    form->SetCursor(crHourGlass);
    form->ComboBox_BRB_Type->SetItemIndex(1);
    // The core type handler is called directly, as the selection change would call it, with the
    // flat core at index 1.
    form->ComboBox_BRB_TypeChange(form->ComboBox_BRB_Type);
    EXPECT_FALSE(form->Timer_Run_ZORV->Enabled());
    EXPECT_TRUE(ui::IsArrowCursor(form->Cursor()));
    EXPECT_TRUE(env.Service().RequestTargets().empty());
    // The selector swap happens before the readiness gate: the flat selector shows and `GroupBox4`
    // hides even though no design runs.
    EXPECT_TRUE(form->GroupBox_SP->Visible()) << "the core type switch still shows its selector";
    EXPECT_FALSE(form->GroupBox4->Visible());
    EXPECT_TRUE(form->ComboBox_BRB_Type->Enabled());
}

// Each adapter is a name, a loopback flag and its addresses.
TEST(Startup, TheClientAddressSkipsTheLoopbackAdapterAndTakesTheLastAddress) {
    struct AdapterCase {
        std::vector<os::Adapter> adapters;
        const char* address;
    };
    // First case: the loopback adapter is skipped and eth0's last address wins. Second: eth0 comes
    // before wlan0, so its address wins. With only loopback, or no adapters, the address is empty.
    const AdapterCase cases[] = {
        {{{"lo", true, {"127.0.0.1"}}, {"eth0", false, {"10.0.0.5", "10.0.0.6"}}}, "10.0.0.6"},
        {{{"eth0", false, {"10.1.1.1"}}, {"wlan0", false, {"10.2.2.2"}}}, "10.1.1.1"},
        {{{"lo", true, {"127.0.0.1"}}}, ""},
        {{}, ""},
    };
    for (const AdapterCase& c : cases) {
        FormEnvironment env;
        // Set before `Create`, because the constructor reads the adapters.
        os::SetAdaptersForTest(c.adapters);
        DOVEREForm* form = env.Create();
        EXPECT_EQ(form->ClientIp, c.address);
    }
}

// Closing the window drops the client identifier.
TEST(Startup, ClosingTheWindowDropsTheClientIdentifier) {
    FormEnvironment env;
    DOVEREForm* form = env.Create();
    const std::string id = form->ClientId;
    ui::UserClose(form);
    // The removal carries the identifier issued at start-up and is the last request sent.
    EXPECT_EQ(env.Methods().back(), "Remove_Random_Client_ID/" + id);
    // The service forgets the client once the removal is handled.
    EXPECT_FALSE(env.Service().State().KnowsClient(id));
    EXPECT_TRUE(env.App().Terminated()) << "closing the main window ends the program";
    EXPECT_TRUE(env.Headless().Boxes().empty());
}

// The time-out box of a run (here the same box after a run the service dropped) is
// open when the user closes the window: the close waits for the box and the run, and
// then drops the identifier and ends the program as any close does.
TEST(Startup, ACloseAskedForDuringARunsErrorBoxClosesTheWindowAfterTheRun) {
    // A close asked for during a run's error box waits for the run to finish.
    FormEnvironment env;
    DOVEREForm* form = env.Create();
    const std::string id = form->ClientId;
    env.Service().ClearRequestTargets();
    // `close_without_reply` makes the service drop the connection on the next request, which is
    // the run started by the Refresh click.
    zorv_service::Fault dropped;
    dropped.close_without_reply = true;
    env.Service().FailNextRequest(dropped);
    bool ended_during_box = true;
    std::size_t requests_during_box = 0;
    // Runs while a box is open. It closes the window only from the connection box and records, at
    // that moment, whether the program ended and how many requests had gone out.
    env.Headless().SetWhileBoxOpen([&](const Box& box) {
        if (box != ConnectionBox()) return;
        ui::UserClose(form);
        ended_during_box = env.App().Terminated();
        requests_during_box = env.Methods().size();
    });
    // The Refresh click starts a run; the dropped reply opens the connection box while the run is
    // still in progress.
    ui::UserClick(form->Button_Refresh);
    EXPECT_FALSE(ended_during_box);
    // One request while the box was open: the run itself, with no removal yet.
    EXPECT_EQ(requests_during_box, 1u) << "no removal while the box was open";
    EXPECT_EQ(env.Headless().Boxes(), std::vector<Box>{ConnectionBox()});
    EXPECT_TRUE(env.App().Terminated()) << "the close was carried out after the run";
    const std::vector<std::string> methods = env.Methods();
    // Exactly two requests: the run, then the removal the deferred close sent.
    ASSERT_EQ(methods.size(), 2u);
    EXPECT_TRUE(methods[0].starts_with("RUN_ZORV_PROJECT/"));
    EXPECT_EQ(methods[1], "Remove_Random_Client_ID/" + id);
    EXPECT_TRUE(form->Button_Refresh->Enabled()) << "the run ended as it always does";
    EXPECT_EQ(form->Cursor(), crArrow);
    // The close gave up the views' contexts, leaving the pointer null.
    EXPECT_EQ(form->FrameRC, nullptr) << "the close gave the views' contexts back";
}

// The service drops the removal: its box is open when the user presses the close box
// again and a Ctrl-C asks for the close too. The window goes after OK with the one
// removal and the one box.
TEST(Startup, ACloseAskedForAgainDuringTheRemovalsBoxChangesNothing) {
    // A close asked for again while the removal's box is open changes nothing.
    FormEnvironment env;
    DOVEREForm* form = env.Create();
    const std::string id = form->ClientId;
    env.Service().ClearRequestTargets();
    // Discards start-up boxes, so only boxes from the close are counted.
    env.Headless().TakeBoxes();
    zorv_service::Fault dropped;
    dropped.close_without_reply = true;
    // The removal is the next request, so it is the one dropped.
    env.Service().FailNextRequest(dropped);
    // Closes twice on every box, imitating a second close click and a Ctrl-C while the removal's
    // box is open.
    env.Headless().SetWhileBoxOpen([&](const Box&) {
        ui::UserClose(form);
        ui::UserClose(form);
    });
    ui::UserClose(form);
    EXPECT_TRUE(env.App().Terminated());
    // One removal only: the nested closes neither sent another removal nor opened another box.
    EXPECT_EQ(env.Methods(), std::vector<std::string>{"Remove_Random_Client_ID/" + id});
    EXPECT_EQ(env.Headless().Boxes(), std::vector<Box>{ConnectionBox()});
}

// A service that answered none of the start-up queries (here: nothing listens) gets
// the short limit for the first design too, so that a hung one does not hold the
// window back for a run's long wait; one that answered gets the long limit.
TEST(Startup, TheFirstDesignWaitsLongOnlyForAServiceThatAnsweredAtStartUp) {
    for (const auto reach : {FormEnvironment::Reach::Answers, FormEnvironment::Reach::Unreachable}) {
        const bool answers = reach == FormEnvironment::Reach::Answers;
        SCOPED_TRACE(answers ? "answers" : "unreachable");
        // `Unreachable` makes every request fail; `Answers` uses the normal local service.
        FormEnvironment env(reach);
        // Scoped test timeouts for this pass; the values checked below are 90000 for a run and
        // 3000 for a query.
        http::ScopedTimeouts wide(20000, 90000);
        const long query_ms = 3000;
        const long run_ms = 90000;
        DOVEREForm* form = env.Create();
        // The first design's total limit is 90000 when start-up was answered and 3000 when it was
        // not.
        EXPECT_EQ(http::LastTimeoutsForTests().total_ms, answers ? run_ms : query_ms) << "the first design";
        // The start-up flag is down once construction returns, so any later design is treated as
        // the user's.
        EXPECT_FALSE(form->StartingUp);
        env.Headless().TakeBoxes();
        // A user-started design uses 90000 in both passes.
        ui::UserClick(form->Button_Refresh);
        EXPECT_EQ(http::LastTimeoutsForTests().total_ms, run_ms) << "the user's designs wait long";
    }
}

// When nothing answers, each start-up request shows the connection message once and construction
// still completes.
TEST(Unreachable, EveryQueryAndDownloadShowsTheConnectionMessageOnceAndConstructionCompletes) {
    FormEnvironment env(FormEnvironment::Reach::Unreachable);
    DOVEREForm* form = env.Create();
    ASSERT_NE(form, nullptr);
    const std::vector<Box> boxes = env.Headless().Boxes();
    // At least the seven start-up boxes; the first design may add more.
    ASSERT_GE(boxes.size(), kStartupMethods.size());
    // The first seven boxes are all connection boxes, one per start-up request.
    EXPECT_EQ(std::vector<Box>(boxes.begin(), boxes.begin() + kStartupMethods.size()),
              std::vector<Box>(kStartupMethods.size(), ConnectionBox()))
        << "two queries, the version check, four downloads";
    // No later box is a version notice: a failed version check never reports a newer client.
    for (size_t i = kStartupMethods.size(); i < boxes.size(); ++i)
        EXPECT_NE(boxes[i].kind, ui::BoxKind::Notice) << boxes[i].text;

    // Without the identifier request there is no id, so the caption stays "Zorv".
    EXPECT_EQ(form->ClientId, "");
    EXPECT_EQ(form->Caption(), "Zorv");
    // The server version label keeps its constructed text when the version query fails.
    EXPECT_EQ(form->Label_Server_Version->Caption(), "SXXX");
    EXPECT_EQ(form->Label_ZORV_Client->Caption(), "NZC21062501");
    EXPECT_EQ(form->ReplyText, "");
    EXPECT_TRUE(form->CrossTypeSectionTable.empty() && form->SinglePlateSectionTable.empty());
    EXPECT_TRUE(form->UniversalBeamTable.empty() && form->UniversalColumnTable.empty());
    // With an empty catalogue the selector has no item 44, so the index stays -1.
    EXPECT_EQ(form->ComboBox_Py->Items().Count(), 0);
    EXPECT_EQ(form->ComboBox_Py->ItemIndex(), -1) << "no 45th class to select";
    EXPECT_EQ(form->ComboBox_UpperBeam->Items().Count(), 0);
    // The shared construction checks hold even with every catalogue empty.
    ExpectConstructedState(*form);

    env.Headless().TakeBoxes();
    // The close still tries the removal; the unreachable service turns that into one more
    // connection box.
    ui::UserClose(form);
    EXPECT_EQ(env.Headless().Boxes(), std::vector<Box>{ConnectionBox()});
    // The box does not stop the close: the program terminates after it.
    EXPECT_TRUE(env.App().Terminated()) << "the window closes all the same";
}

}  // namespace
