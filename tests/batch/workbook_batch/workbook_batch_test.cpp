// The workbook batch over real .xlsx files against the local design service: rows
// that run, rows skipped, rows that cannot be designed, the stop row, the cells
// written and everything else of the package kept; workbooks that cannot be read or
// written; the switch panels and the list's double click. The workbooks come from
// the tests' own minimal OOXML writer (support/xlsx_fixture.h), shaped as other
// spreadsheet programs save them: shared and inline texts, styles, a second
// worksheet, formulas filled down and formulas saved without their result.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>

#include "batch/workbook_batch.h"
#include "platform/os/date_time.h"
#include "platform/os/end_signals.h"
#include "platform/sheet/file_save.h"
#include "support/fixtures.h"
#include "support/form_environment.h"
#include "support/xlsx_fixture.h"

namespace {

namespace fx = xlsx_fixture;
using testing_support::ErrorBox;
using testing_support::FormEnvironment;
using Box = ui::HeadlessBackend::Box;
using sheet::Variant;

// Depth, width, web and flange as four numbers joined by " x ". A designation with only three
// numbers is refused in the unreadable-rows test.
const std::string kBeam = "H594 x 302 x 14 x 23";

// A cell with no type attribute is stored as a number, so the reader gives back a double.
std::string Num(const std::string& ref, const std::string& value) {
    return "<c r=\"" + ref + "\"><v>" + value + "</v></c>";
}
// An inline text cell: the text sits in the cell itself rather than in the shared strings part.
std::string Str(const std::string& ref, const std::string& text) {
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}
// A shared text cell that refers to an entry of the shared strings part by index. `RunBatch`
// stores "Capacity" at 0 and "tc" at 1; index 7 names no entry and makes the sheet damaged.
std::string Shared(const std::string& ref, int index) {
    return "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(index) + "</v></c>";
}
// The file's exact bytes, so a file that must stay untouched can be compared before and after.
std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Cells must already be in column order inside the row.
std::string Row(int number, const std::string& cells) {
    return "<row r=\"" + std::to_string(number) + "\">" + cells + "</row>";
}

// One design case: capacity, thickness, height, length, mark, beam, column depth.
std::string Case(int row, const std::string& capacity, const std::string& tc, const std::string& height,
                 const std::string& length, const std::string& mark, const std::string& beam, const std::string& depth,
                 const std::string& before_beam = "", const std::string& after_depth = "") {
    // For example, `Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500")` gives
    // A2=100, B2=20, C2=4000, D2=5000, E2="A1", L2=kBeam and S2=500.
    const std::string r = std::to_string(row);
    // The mark is passed as a ready cell, so a caller can leave it out or make it empty; a row
    // without a mark is the stop row.
    std::string cells = Num("A" + r, capacity) + Num("B" + r, tc) + Num("C" + r, height) + Num("D" + r, length) + mark;
    // Cells stand in column order.
    return Row(row, cells + before_beam + (beam.empty() ? "" : Str("L" + r, beam)) + Num("S" + r, depth) + after_depth);
}

// What each written column holds, written out from the workbook's layout: the
// number under a result key, or one of the other kinds.
enum class Kind { Number, Weld, Text, Verdict, RunTime, TgOverTc, Fixed, AjOverAc, Date };
// One written column: its 1-based index, how its value is derived, and the result key or fixed
// text it uses.
struct WrittenColumn {
    int column;
    Kind kind;
    const char* key;
};
// 95 entries, a count checked later. Some keys fill more than one column, such as `L_wp` at 6 and
// 42 and `t_g` at 51, 79 and 87. Columns 47, 49 and 117 hold the verdict, the run time and the
// date. Gaps such as 48, 100, 104, 109, 113 and 118 are never written.
const WrittenColumn kWritten[] = {
    {6, Kind::Number, "L_wp"}, {14, Kind::Number, "P_max"},
    {20, Kind::Number, "DCR_1"}, {21, Kind::Number, "DCR_2"}, {22, Kind::Number, "DCR_3_up"},
    {23, Kind::Number, "DCR_3_down"}, {24, Kind::Number, "DCR_4"}, {25, Kind::Number, "DCR_5_up"},
    {26, Kind::Number, "DCR_5_down"}, {27, Kind::Number, "DCR_6_up"}, {28, Kind::Number, "DCR_6_down"},
    {29, Kind::Number, "DCR_7_up_c1"}, {30, Kind::Number, "DCR_7_up_c2"}, {31, Kind::Number, "DCR_7_up_c3"},
    {32, Kind::Number, "DCR_7_up_c4"}, {33, Kind::Number, "DCR_7_up_c5"}, {34, Kind::Number, "DCR_7_up_c6"},
    {35, Kind::Number, "DCR_7_down_c1"}, {36, Kind::Number, "DCR_7_down_c2"}, {37, Kind::Number, "DCR_7_down_c3"},
    {38, Kind::Number, "DCR_7_down_c4"}, {39, Kind::Number, "DCR_7_down_c5"}, {40, Kind::Number, "DCR_7_down_c6"},
    {41, Kind::Number, "L_c"}, {42, Kind::Number, "L_wp"}, {43, Kind::Number, "Alpha_L"},
    {44, Kind::Number, "K_eff"}, {45, Kind::Number, "Q_factor"}, {46, Kind::Number, "Theda_y"},
    {47, Kind::Verdict, ""}, {49, Kind::RunTime, ""},
    {50, Kind::Number, "t_c"}, {51, Kind::Number, "t_g"}, {52, Kind::TgOverTc, ""},
    {53, Kind::Fixed, "My Brace"}, {54, Kind::Fixed, "Welded End-Slot BRB"},
    {55, Kind::Number, "P_y"}, {56, Kind::Number, "P_max"}, {57, Kind::Number, "K_eff"},
    {58, Kind::Number, "Q_factor"}, {59, Kind::Number, "Alpha_L"}, {60, Kind::Number, "H_col"},
    {61, Kind::Number, "L_beam"}, {62, Kind::Number, "L_wp"}, {63, Kind::Number, "Le_lower"},
    {64, Kind::Number, "Le_upper"}, {65, Kind::Number, "L_brb"}, {66, Kind::Number, "t_c"},
    {67, Kind::Number, "t_j"}, {68, Kind::Number, "B_c"}, {69, Kind::Number, "D_c"},
    {70, Kind::Number, "B_j"}, {71, Kind::Number, "D_j"}, {72, Kind::Number, "L_c"},
    {73, Kind::Number, "L_t"}, {74, Kind::Number, "L_x"}, {75, Kind::Number, "L_n"}, {76, Kind::Number, "L_w"},
    {77, Kind::Text, "Steel_Casing_Size"},
    {78, Kind::Number, "L_sc"}, {79, Kind::Number, "t_g"}, {80, Kind::Number, "down_L_h"},
    {81, Kind::Weld, "down_T_b"}, {82, Kind::Number, "down_L_v"}, {83, Kind::Weld, "down_T_c"},
    {84, Kind::Number, "t_sf"}, {85, Kind::Number, "down_L_sf_h"}, {86, Kind::Number, "down_L_sf_v"},
    {87, Kind::Number, "t_g"}, {88, Kind::Number, "up_L_h"}, {89, Kind::Weld, "up_T_b"},
    {90, Kind::Number, "up_L_v"}, {91, Kind::Weld, "up_T_c"},
    {92, Kind::Number, "t_sf"}, {93, Kind::Number, "up_L_sf_h"}, {94, Kind::Number, "up_L_sf_v"},
    {95, Kind::Number, "Theda_y"}, {96, Kind::Number, "A_c"}, {97, Kind::Number, "A_t"},
    {98, Kind::Number, "A_j"}, {99, Kind::AjOverAc, ""},
    {101, Kind::Number, "Casing_Self_Volume"}, {102, Kind::Number, "Motar_Self_Volume"},
    {103, Kind::Number, "Core_Self_Volume"},
    {105, Kind::Number, "Casing_Self_Weight"}, {106, Kind::Number, "Motar_Self_Weight"},
    {107, Kind::Number, "Core_Self_Weight"}, {108, Kind::Number, "Total_Weight"},
    {110, Kind::Number, "Gusset_DOWN_Area"}, {111, Kind::Number, "Gusset_DOWN_Volume"},
    {112, Kind::Number, "Gusset_DOWN_Weight"},
    {114, Kind::Number, "Gusset_UP_Area"}, {115, Kind::Number, "Gusset_UP_Volume"},
    {116, Kind::Number, "Gusset_UP_Weight"},
    {117, Kind::Date, ""},
};

// A linear search of `kWritten` by column number.
bool IsWritten(int column) {
    return std::any_of(std::begin(kWritten), std::end(kWritten), [&](const WrittenColumn& w) { return w.column == column; });
}

class WorkbookBatch : public ::testing::Test {
protected:
    // The clock is fixed before `Create`, so every date written in this fixture is "06/25/21
    // 15:04:05" until a test moves it.
    void SetUp() override {
        SetNow(15);
        form = env.Create();
        ASSERT_NE(form, nullptr);
        // Start-up boxes and requests are dropped, so `Runs()` and the box lists count only what
        // the test does.
        env.Headless().TakeBoxes();
        env.Service().ClearRequestTargets();
    }
    // Restores the real clock, so a later test does not see this fixed time.
    void TearDown() override { os::UseRealNow(); }

    // Sets the clock to 25 June 2021 at hour:04:05; the seconds and minutes stay fixed, and only
    // the hour is chosen.
    static void SetNow(int hour) {
        using namespace std::chrono;
        os::SetTestNow(sys_days{year{2021} / June / 25} + hours{hour} + minutes{4} + seconds{5});
    }

    // Writes the workbook, answers the dialog with it and runs the batch as a click.
    bool RunBatch(const std::string& rows, const std::string& notes = "") {
        // The sheet's dimension A1:DN9 reaches column 118, since DN = 4×26 + 14. Shared entries 0
        // and 1 are "Capacity" and "tc".
        parts = fx::Workbook(fx::SheetXml(rows, "A1:DN9"), fx::SharedStrings({"<t>Capacity</t>", "<t>tc</t>"}));
        // With notes, the same sheet is saved in LibreOffice's shape with a second worksheet
        // holding the notes.
        if (!notes.empty()) parts = fx::LibreOfficeShaped(fx::Workbook(fx::SheetXml(rows, "A1:DN9"),
                                                                       fx::SharedStrings({"<t>Capacity</t>", "<t>tc</t>"}),
                                                                       fx::SheetXml(notes)));
        fx::Write(file, parts);
        return RunBatchOnFile();
    }
    bool RunBatchOnFile(const std::filesystem::path& chosen = {}) {
        // Queues the answer the file dialog returns, which is the fixture's workbook unless
        // another path is given.
        env.Headless().QueueFileAnswer((chosen.empty() ? file : chosen).string());
        // The click runs as a dispatched event. `Dispatch` returns false when the handler ends in
        // an error, which is what the stopping tests assert.
        return ui::Dispatch([this] { form->Button1->OnClick(form->Button1); });
    }
    int Runs() const {
        int runs = 0;
        // `rfind(…, 0) == 0` is a starts-with test, so only design requests are counted.
        for (const std::string& m : env.Methods()) runs += m.rfind("RUN_ZORV_PROJECT/", 0) == 0;
        return runs;
    }
    std::vector<std::string> ListEntries() const { return form->CheckListBox_Batch->Items().List(); }
    // Opens the saved file afresh for every call, so the value read is what was written to disk,
    // not what is in memory.
    Variant Cell(int row, int column, const std::filesystem::path& from = {}) {
        sheet::Application app;
        return app.Workbooks().Open((from.empty() ? file : from).string()).Worksheets().Item(1).Cells(row, column).Value();
    }
    // Columns 1 to 118 of a row, as stored.
    std::vector<Variant> RowCells(int row) {
        sheet::Application app;
        sheet::Worksheet& s = app.Workbooks().Open(file.string()).Worksheets().Item(1);
        std::vector<Variant> cells;
        for (int column = 1; column <= 118; ++column) cells.push_back(s.Cells(row, column).Value());
        return cells;
    }
    // A row that got no result of its own holds what it held before, with the mark
    // and the date.
    void ExpectMarked(int row, const std::vector<Variant>& before) {
        const std::vector<Variant> after = RowCells(row);
        for (int column = 1; column <= 118; ++column) {
            const Variant expected = column == 47    ? Variant(std::string(kBatchNoResult))
                                     : column == 117 ? Variant(os::NowAsText())
                                                     : before[column - 1];
            EXPECT_EQ(after[column - 1], expected) << "row " << row << ", column " << column;
        }
    }
    // Every part but the first worksheet, as stored.
    void ExpectOtherPartsKept(const std::filesystem::path& in = {}) {
        const fx::Parts after = fx::Read(in.empty() ? file : in);
        ASSERT_EQ(after.size(), parts.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(after[i].first, parts[i].first);
            if (parts[i].first != "xl/worksheets/sheet1.xml" && parts[i].first != "xl/workbook.xml") {
                EXPECT_EQ(after[i].second, parts[i].second) << parts[i].first;
            }
        }
    }
    // Joins the texts of all boxes, one per line, and empties the queue.
    std::string Messages() {
        std::string all;
        for (const Box& box : env.Headless().TakeBoxes()) all += box.text + "\n";
        return all;
    }

    FormEnvironment env;
    DOVEREForm* form = nullptr;
    fx::TempFolder folder;
    // The workbook lives in a temporary folder, so a leftover temporary file would show up in
    // `folder.Names()`.
    std::filesystem::path file = folder / "cases.xlsx";
    fx::Parts parts;
};

// A Ctrl-C during the batch is told that the window waits for the batch and its save.
TEST_F(WorkbookBatch, ACtrlCMeanwhileIsToldThatTheWindowWaitsForTheBatchAndItsSave) {
    // Not for the design of the row: the batch goes on to its save after it.
    std::vector<std::string> said;
    // At each repaint, records what an end signal would be told at that moment; "(none)" stands
    // for a null notice.
    env.Headless().SetOnPaintNow([&] {
        const char* what = os::EndSignalNoticeNow();
        said.push_back(what ? what : "(none)");
    });
    ASSERT_TRUE(RunBatch(Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500") +
                         Case(3, "150", "20", "3500", "6000", Str("E3", "A2"), kBeam, "450")));
    env.Headless().SetOnPaintNow(nullptr);
    EXPECT_EQ(Runs(), 2);
    ASSERT_FALSE(said.empty()) << "each design paints before its request";
    // Every repaint of the batch reports the batch and its save, never the design of the current
    // row alone.
    EXPECT_EQ(said, std::vector<std::string>(said.size(), "the workbook batch and its save"));
    // Once the batch returns, no notice is pending.
    EXPECT_EQ(os::EndSignalNoticeNow(), nullptr) << "the notice ends with the batch";
}

// Usable rows run and write their results back into the workbook.
TEST_F(WorkbookBatch, RunsEachUsableRowAndWritesItsResultsBack) {
    // Row 1 is headers. Row 2 runs. Row 3's thickness 21 names no class, so it is skipped. Row 4
    // has no beam and is skipped. Row 5's height of 1000 lies below the 2000 minimum. Row 6 has an
    // empty mark and still runs. Row 7 has no mark cell and is the stop row, and row 8 lies beyond
    // it.
    const std::string rows =
        Row(1, Shared("A1", 0) + Shared("B1", 1) + Str("AV1", "header 48")) +
        Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500", "", Str("AV2", "note 48")) +
        Case(3, "100", "21", "4100", "5100", Str("E3", "A2"), kBeam, "510", Str("F3", "earlier")) +  // no such class
        Case(4, "150", "20", "4200", "5200", Str("E4", "A3"), "", "520") +                           // no beam: skipped
        Case(5, "150", "20", "1000", "5000", Str("E5", "A4"), kBeam, "500", Str("F5", "earlier")) +  // out of range
        Case(6, "150", "20", "3500", "6000", Str("E6", ""), kBeam, "450") +
        Row(7, Num("A7", "200") + Num("B7", "20")) + Row(8, Str("E8", "after the stop"));
    // Cells beyond the written columns and in the gaps between them.
    std::string with_gaps = rows;
    // Inserts five texts before row 2's closing tag, at columns 100, 104, 109, 113 and 118. For
    // example, CV = 3×26 + 22 = 100 and DN = 118. Each is a gap or lies beyond the written
    // columns.
    with_gaps.insert(with_gaps.find("</row>", with_gaps.find("<row r=\"2\"")),
                     Str("CV2", "col 100") + Str("CZ2", "col 104") + Str("DE2", "col 109") + Str("DI2", "col 113") +
                         Str("DN2", "col 118"));
    ASSERT_TRUE(RunBatch(with_gaps));

    const std::vector<Box> boxes = env.Headless().TakeBoxes();
    ASSERT_FALSE(boxes.empty());
    // The first box names the chosen file.
    EXPECT_EQ(boxes.front(), (Box{ui::BoxKind::Message, file.string()}));
    // Only the file box and row 5's range message: the skipped rows open none.
    ASSERT_EQ(boxes.size(), 2u) << "the chosen file, then the range message of row 5";
    EXPECT_EQ(boxes[1].text.rfind("Hcol is allowable between ", 0), 0u) << boxes[1].text;
    // Two runs, rows 2 and 6; row 5 stopped at the input check before any request.
    EXPECT_EQ(Runs(), 2) << "row 5 stops at the input check";
    // List entries are capacity-thickness-mark for rows 2 to 6, including the skipped rows and row
    // 6's empty mark.
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"100-20-A1", "100-21-A2", "150-20-A3", "150-20-A4", "150-20-"}));
    // The button shows the stop row, 7.
    EXPECT_EQ(form->Button1->Caption(), "7");
    // 3 against a `Runs()` of 2: the count takes in row 5, whose design began but stopped at the
    // input check.
    EXPECT_EQ(form->Caption(), "3") << "the run count";
    // The last row that ran, row 6, leaves its class selected: 150 and 20 give "150tonf(tc=20mm)".
    EXPECT_EQ(form->ComboBox_Py->Text(), "150tonf(tc=20mm)");
    EXPECT_TRUE(form->ComboBox_Py->Enabled());
    EXPECT_EQ(form->LabeledEdit_H_col->Text(), "3500");
    EXPECT_EQ(form->LabeledEdit_d_c_right->Text(), "450");
    EXPECT_TRUE(form->BatchStore.empty());

    // Row 6, the last that ran, holds its own result in every written column.
    const jsonxx::Object& result = form->ResultObject;
    EXPECT_EQ(result.get<double>("H_col"), 3500);
    // Each pair must differ in this result; otherwise a swap of their two columns would pass
    // unnoticed.
    for (auto [a, b] : {std::pair{"Le_lower", "Le_upper"}, {"DCR_3_up", "DCR_3_down"}, {"L_t", "L_x"},
                        {"up_L_sf_h", "up_L_sf_v"}})
        ASSERT_NE(result.get<double>(a), result.get<double>(b)) << "the case must tell " << a << " from " << b;
    // A cell holds a single-precision value, so the expected value is rounded through float and
    // widened back before the exact comparison.
    const auto single = [&](const char* key) {
        EXPECT_TRUE(result.has<double>(key)) << key;
        return Variant(static_cast<double>(static_cast<float>(result.get<double>(key))));
    };
    const std::vector<Variant> row6 = RowCells(6);
    // Guards the table: dropping or adding an entry changes the count of columns checked.
    ASSERT_EQ(std::size(kWritten), 95u);
    for (const WrittenColumn& w : kWritten) {
        Variant expected;
        switch (w.kind) {
            case Kind::Number: expected = single(w.key); break;
            case Kind::Weld:
                // A weld column holds "CJP" when t_g exceeds 20, and its own number otherwise.
                expected = result.get<double>("t_g") > 20 ? Variant(std::string("CJP")) : single(w.key);
                break;
            case Kind::Text: expected = result.get<std::string>(w.key); break;
            case Kind::Verdict: expected = std::string("OK"); break;
            case Kind::RunTime: expected = static_cast<double>(form->RunTimeMs); break;
            case Kind::TgOverTc:
                // The ratio is computed in float from the float-rounded operands, as a cell stores
                // it.
                expected = static_cast<double>(static_cast<float>(result.get<double>("t_g")) /
                                               static_cast<float>(result.get<double>("t_c")));
                break;
            case Kind::Fixed: expected = std::string(w.key); break;
            case Kind::AjOverAc:
                expected = static_cast<double>(static_cast<float>(result.get<double>("A_j")) /
                                               static_cast<float>(result.get<double>("A_c")));
                break;
            // The fixed clock of `SetUp`, 15:04:05 on 25 June 2021, written as month/day/year.
            case Kind::Date: expected = std::string("06/25/21 15:04:05"); break;
        }
        EXPECT_EQ(row6[w.column - 1], expected) << "column " << w.column << " " << w.key;
    }
    for (int column = 1; column <= 118; ++column) {
        // Every other column past 5 stays empty, except 12 and 19, which hold the beam and column
        // depth the row supplied.
        if (!IsWritten(column) && column > 5 && column != 12 && column != 19) {
            EXPECT_EQ(row6[column - 1], Variant(std::monostate{})) << "column " << column;
        }
    }
    // The run time must have no fractional part: whole milliseconds.
    EXPECT_EQ(std::get<double>(row6[48]), std::floor(std::get<double>(row6[48]))) << "whole milliseconds";

    // Row 2 ran with its own inputs.
    EXPECT_EQ(Cell(2, 60), Variant(4000.0));  // H_col
    EXPECT_EQ(Cell(2, 61), Variant(5000.0));  // L_beam
    EXPECT_EQ(Cell(2, 50), Variant(20.0));    // t_c
    EXPECT_EQ(Cell(2, 47), Variant(std::string("OK")));
    // Row 5 read no result of its own: marked, and what it held stays.
    EXPECT_EQ(Cell(5, 47), Variant(std::string(kBatchNoResult)));
    EXPECT_EQ(Cell(5, 117), Variant(std::string("06/25/21 15:04:05")));
    EXPECT_EQ(Cell(5, 6), Variant(std::string("earlier")));
    EXPECT_EQ(Cell(5, 60), Variant(std::monostate{})) << "no value of another row";
    // Rows 3 and 4 were skipped: nothing written.
    for (int row : {3, 4}) {
        for (const WrittenColumn& w : kWritten) {
            if (!(row == 3 && w.column == 6)) {
                EXPECT_EQ(Cell(row, w.column), Variant(std::monostate{})) << row << "," << w.column;
            }
        }
    }
    EXPECT_EQ(Cell(3, 6), Variant(std::string("earlier")));
    // What the batch never writes survives.
    EXPECT_EQ(Cell(1, 1), Variant(std::string("Capacity")));
    EXPECT_EQ(Cell(1, 48), Variant(std::string("header 48")));
    EXPECT_EQ(Cell(2, 48), Variant(std::string("note 48")));
    EXPECT_EQ(Cell(2, 12), Variant(kBeam));
    EXPECT_EQ(Cell(2, 19), Variant(500.0));
    EXPECT_EQ(Cell(2, 5), Variant(std::string("A1")));
    for (auto [column, text] : {std::pair{100, "col 100"}, {104, "col 104"}, {109, "col 109"}, {113, "col 113"},
                                {118, "col 118"}})
        EXPECT_EQ(Cell(2, column), Variant(std::string(text)));
    // The row beyond the stop row is kept, and the stop row itself gets nothing.
    EXPECT_EQ(Cell(8, 5), Variant(std::string("after the stop")));
    EXPECT_EQ(Cell(7, 6), Variant(std::monostate{}));
    ExpectOtherPartsKept();
    // Only the workbook remains in the folder: no temporary file of the save is left.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"cases.xlsx"});
}

// The verdict is OK only for a case with no failed check.
TEST_F(WorkbookBatch, TheVerdictIsOKOnlyForACaseWithoutAFailedCheck) {
    // Cases of the local service that fail none, one, two and ten of their checks.
    const struct {
        const char *capacity, *tc, *height, *length;
        int failed;
        const char* verdict;
    } cases[] = {
        {"100", "20", "4000", "5000", 0, "OK"},
        {"100", "16", "2000", "8000", 1, "NG"},
        {"50", "12", "2000", "8000", 2, "NG"},
        {"1200", "50", "2000", "3000", 10, "NG"},
    };
    // Each row's mark is its own row number, which keeps the marks distinct.
    std::string rows;
    int row = 2;
    for (const auto& c : cases) {
        const std::string r = std::to_string(row++);
        rows += Case(std::stoi(r), c.capacity, c.tc, c.height, c.length, Str("E" + r, r), kBeam, "500");
    }
    ASSERT_TRUE(RunBatch(rows));
    EXPECT_EQ(Runs(), 4);
    row = 2;
    for (const auto& c : cases) {
        const std::vector<Variant> cells = RowCells(row++);
        // Column 60 equal to the row's own height shows each row was written from its own run.
        EXPECT_EQ(cells[59], Variant(std::stod(c.height))) << "the row's own run";
        // The check ratios of columns 20 to 40 that reach 1 are the failed checks.
        int failed = 0;
        // A failed check is a ratio of 1 or more in columns 20 to 40. The count must match the
        // case before the verdict is judged.
        for (int column = 20; column <= 40; ++column) failed += std::get<double>(cells[column - 1]) >= 1.0;
        ASSERT_EQ(failed, c.failed) << "the case of row " << row - 1;
        EXPECT_EQ(cells[46], Variant(std::string(c.verdict))) << c.failed << " failed";
    }
}

// An empty mark in the first row ends the batch at once and saves the workbook unchanged.
TEST_F(WorkbookBatch, AnEmptyMarkInTheFirstRowEndsAtOnceAndSavesTheWorkbookUnchanged) {
    // Row 2 has no E cell, so its mark is empty and it becomes the stop row before anything runs.
    ASSERT_TRUE(RunBatch(Row(2, Num("A2", "100") + Num("B2", "20") + Str("L2", kBeam))));
    EXPECT_EQ(Runs(), 0);
    EXPECT_TRUE(ListEntries().empty()) << "the stored entries go";
    EXPECT_EQ(form->Button1->Caption(), "2");
    // Every part, including the sheet, is byte-identical after the save.
    EXPECT_EQ(fx::Read(file), parts);
    EXPECT_EQ(env.Headless().TakeBoxes(), (std::vector<Box>{{ui::BoxKind::Message, file.string()}}));
}

// A rerun while the service fails keeps the earlier results.
TEST_F(WorkbookBatch, ARerunWhileTheServiceFailsKeepsTheEarlierResults) {
    const std::string rows = Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500") +
                             Case(3, "150", "20", "4500", "5000", Str("E3", "A2"), kBeam, "500");
    ASSERT_TRUE(RunBatch(rows));
    ASSERT_EQ(Cell(3, 60), Variant(4500.0));
    // Snapshots both rows after the successful pass, as the baseline for the failing reruns.
    const std::vector<Variant> before2 = RowCells(2), before3 = RowCells(3);
    env.Headless().TakeBoxes();

    zorv_service::Fault fault;
    fault.status = 500;
    // A status 500 on every design request, so each row's run fails.
    env.Service().FailMethod("RUN_ZORV_PROJECT", fault);
    env.Service().ClearRequestTargets();
    // Moves the clock an hour. `ExpectMarked` compares the date with the new clock text, which
    // proves the date is rewritten.
    SetNow(16);
    ASSERT_TRUE(RunBatchOnFile());
    EXPECT_EQ(Runs(), 2);
    EXPECT_EQ(form->Caption(), "2") << "both runs are counted";
    // Both rows keep their first-pass results, with only the mark and the date changed.
    ExpectMarked(2, before2);
    ExpectMarked(3, before3);
    const std::vector<Box> boxes = env.Headless().TakeBoxes();
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), testing_support::ConnectionBox()), 2);

    // A result whose number a row's cell cannot take in single precision is no result
    // for the row; a run of the window, which shows no such cell, takes it.
    const std::string result = std::regex_replace(testing_support::FixtureText("run-result-diagonal-welded.json"),
                                                  std::regex("\"Motar_Self_Volume\":[-0-9.eE+]+"),
                                                  "\"Motar_Self_Volume\":1e39");
    // The service answers every design with this result.
    env.Service().FailMethod("RUN_ZORV_PROJECT", testing_support::ReplyFault("{\"result\":[" + result + "]}"));
    ASSERT_TRUE(RunBatchOnFile());
    ExpectMarked(2, before2);
    ExpectMarked(3, before3);
    const Box refused = ErrorBox("The design service answered without a complete result. Result key "
                                 "\"Motar_Self_Volume\" holds a number out of range: 1e+39.");
    // The file box, then one refusal per row; each row is marked again.
    EXPECT_EQ(env.Headless().TakeBoxes(), (std::vector<Box>{{ui::BoxKind::Message, file.string()}, refused, refused}));
    // The window's own design takes the same result, since no single-precision cell stands in its
    // way.
    EXPECT_TRUE(form->RunDesign());
    EXPECT_EQ(form->ResultObject.get<double>("Motar_Self_Volume"), 1e39);
}

// A flat core takes its class from the flat list.
TEST_F(WorkbookBatch, AFlatCoreTakesItsClassFromTheFlatList) {
    form->ComboBox_BRB_Type->SetItemIndex(1);
    // Switches to the flat core through the change handler, as a user's selection does.
    ASSERT_TRUE(ui::Dispatch([this] { form->ComboBox_BRB_TypeChange(form->ComboBox_BRB_Type); }));
    env.Service().ClearRequestTargets();
    const std::string cross = form->ComboBox_Py->Text();
    // A class of the flat list, "<capacity>tonf(tc=<thickness>mm)".
    const std::string name = form->ComboBox_SP_Py->Items().Strings(3);
    const size_t tonf = name.find("tonf(tc="), mm = name.find("mm)");
    ASSERT_NE(tonf, std::string::npos);
    // "tonf(tc=" is 8 characters. For "150tonf(tc=20mm)", tonf is 3 and mm is 13, so the capacity
    // is "150" and the thickness is the 13 − 3 − 8 = 2 characters from 11: "20".
    const std::string capacity = name.substr(0, tonf), tc = name.substr(tonf + 8, mm - tonf - 8);
    ASSERT_TRUE(RunBatch(Case(2, capacity, tc, "4000", "5000", Str("E2", "F1"), kBeam, "500")));
    EXPECT_EQ(form->ComboBox_SP_Py->Text(), name);
    EXPECT_EQ(form->ComboBox_Py->Text(), cross) << "the cross-type list is left alone";
    ASSERT_EQ(Runs(), 1);
    // The class name appears in the design request.
    EXPECT_NE(env.Methods().back().find(name), std::string::npos);
    EXPECT_EQ(Cell(2, 50), Variant(std::stod(tc)));
}

// What the user sees while the batch holds the window: a box of each run (here the
// stopped service's) finds the class selector of the core type disabled, and the
// manual clock shows the pause before every row, the stop row's included.
TEST_F(WorkbookBatch, WhileItRunsTheClassSelectorIsLockedAndEachRowWaitsFirst) {
    // Every design answers 500, so each row that reaches a request opens an error box while the
    // batch holds the window.
    zorv_service::Fault stopped;
    stopped.status = 500;
    env.Service().FailMethod("RUN_ZORV_PROJECT", stopped);
    // The manual clock; each row's pause before it advances the clock by 10.
    const std::int64_t start = env.App().NowMs();
    std::vector<std::string> log;
    const auto at = [&] { return " at " + std::to_string(env.App().NowMs() - start); };
    TEdit* height = form->LabeledEdit_H_col;
    const auto typed = height->OnChange;
    // Wraps the height edit's change handler to log each height typed in and the time. The
    // original handler still runs afterwards.
    height->OnChange = [&, typed](TObject* sender) {
        log.push_back("height " + height->Text() + at());
        if (typed) typed(sender);
    };
    const auto state = [](const TComboBox* box) { return box->Enabled() ? " on" : " off"; };
    // For each error box, logs the time and whether the two class selectors and the Batch button
    // are enabled.
    env.Headless().SetWhileBoxOpen([&](const Box& box) {
        if (box.kind == ui::BoxKind::Error)
            log.push_back(std::string("run") + at() + ": cross" + state(form->ComboBox_Py) + ", flat" +
                          state(form->ComboBox_SP_Py) + ", batch" + (form->Button1->Enabled() ? " on" : " off"));
    });
    const std::string other_beam = "H600 x 300 x 12 x 20";
    // Row 2 runs. Row 3 has no beam. Row 4 runs. Row 5's thickness 21 names no class. Row 6 is the
    // stop row.
    ASSERT_TRUE(RunBatch(Case(2, "100", "20", "4100", "5000", Str("E2", "A1"), kBeam, "500") +
                         Case(3, "100", "20", "4200", "5000", Str("E3", "A2"), "", "500") +  // no beam
                         Case(4, "150", "20", "4300", "5000", Str("E4", "A3"), kBeam, "500") +
                         Case(5, "100", "21", "4400", "5000", Str("E5", "A4"), other_beam, "500")));  // no class
    env.Headless().SetWhileBoxOpen({});
    height->OnChange = typed;
    // The Batch button stays off for the whole batch: no second batch starts from a box.
    EXPECT_EQ(log, (std::vector<std::string>{"height 4100 at 10", "run at 10: cross off, flat on, batch off",
                                             "height 4200 at 20", "height 4300 at 30",
                                             "run at 30: cross off, flat on, batch off", "height 4400 at 40"}));
    EXPECT_TRUE(form->Button1->Enabled());
    // Five pauses of 10, one each for rows 2 to 6, including the stop row.
    EXPECT_EQ(env.App().NowMs() - start, 50) << "the stop row waits too";
    // The button shows the stop row, 6.
    EXPECT_EQ(form->Button1->Caption(), "6");
    // Row 5's beam went into the title before the row was found to name no class.
    EXPECT_EQ(form->Caption(), other_beam) << "the last row read put its beam into the title before it was skipped";
    // The cross-type selector is enabled again after the batch.
    EXPECT_TRUE(form->ComboBox_Py->Enabled());

    // A flat core locks its own list.
    form->ComboBox_BRB_Type->SetItemIndex(1);
    ASSERT_TRUE(ui::Dispatch([this] { form->ComboBox_BRB_TypeChange(form->ComboBox_BRB_Type); }));
    env.Headless().TakeBoxes();
    const std::string name = form->ComboBox_SP_Py->Items().Strings(3);
    const size_t tonf = name.find("tonf(tc="), mm = name.find("mm)");
    ASSERT_NE(tonf, std::string::npos);
    log.clear();
    env.Headless().SetWhileBoxOpen([&](const Box& box) {
        if (box.kind == ui::BoxKind::Error)
            log.push_back(std::string("cross") + state(form->ComboBox_Py) + ", flat" + state(form->ComboBox_SP_Py));
    });
    // The cross-type selector's state before the flat batch, which the log must show unchanged
    // during it.
    const bool cross_enabled = form->ComboBox_Py->Enabled();
    ASSERT_TRUE(RunBatch(Case(2, name.substr(0, tonf), name.substr(tonf + 8, mm - tonf - 8), "4000", "5000",
                              Str("E2", "F1"), kBeam, "500")));
    env.Headless().SetWhileBoxOpen({});
    // During a flat batch only the flat selector is off.
    EXPECT_EQ(log, (std::vector<std::string>{std::string("cross") + (cross_enabled ? " on" : " off") + ", flat off"}));
    EXPECT_TRUE(form->ComboBox_SP_Py->Enabled());
    // One row ran, so the title shows 1 instead of a beam.
    EXPECT_EQ(form->Caption(), "1") << "the run count after a row that ran";
}

// The Batch button pressed from one of its own boxes starts no second batch.
TEST_F(WorkbookBatch, TheBatchButtonPressedFromOneOfItsOwnBoxesStartsNoSecondBatch) {
    // A colleague's workbook beside it, which a second batch would take from the dialog.
    const std::filesystem::path other = folder / "colleague.xlsx";
    // If a second batch started, it would take this colleague's workbook from the queued dialog
    // answer.
    fx::Write(other, fx::Workbook(fx::SheetXml(Case(2, "150", "20", "3000", "6000", Str("E2", "B1"), kBeam, "450")),
                                  fx::SharedStrings({})));
    const std::string other_bytes = FileBytes(other);
    parts = fx::Workbook(fx::SheetXml(Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500") +
                                          Case(3, "150", "20", "1000", "5000", Str("E3", "A2"), kBeam, "500") +
                                          Case(4, "150", "20", "3500", "6000", Str("E4", "A3"), kBeam, "450")),
                         fx::SharedStrings({}));
    fx::Write(file, parts);
    env.Headless().QueueFileAnswer(file.string());
    int presses = 0;
    env.Headless().SetWhileBoxOpen([&](const Box& box) {
        // Only row 3's range box, the one opened by its height of 1000, triggers the presses.
        if (box.text.rfind("Hcol is allowable between ", 0) != 0) return;
        ++presses;
        // Queued first, so that a dialog, if one opened, would take the colleague's file.
        env.Headless().QueueFileAnswer(other.string());
        // The keys and the mouse as the user's...
        ui::UserPressEnter(form->Button1);
        ui::UserClick(form->Button1);
        // ...and the handler called as if they had got through.
        form->Button1->OnClick(form->Button1);
    });
    // The batch itself starts from the keyboard, with the focus on the Batch button.
    ui::UserFocus(form->Button1);
    ASSERT_EQ(form->ActiveControl(), form->Button1);
    ui::UserPressEnter(form->Button1);
    env.Headless().SetWhileBoxOpen({});

    EXPECT_EQ(presses, 1) << "row 3's range box";
    // Only the batch's own dialog was opened.
    EXPECT_EQ(env.Headless().FileRequests().size(), 1u) << "no second dialog";
    EXPECT_EQ(FileBytes(other), other_bytes) << "the colleague's workbook is untouched";
    EXPECT_EQ(Runs(), 2);
    EXPECT_EQ(Cell(2, 60), Variant(4000.0));
    EXPECT_EQ(Cell(4, 60), Variant(3500.0));
    EXPECT_EQ(Cell(3, 47), Variant(std::string(kBatchNoResult)));
    // The button shows the stop row, 5.
    EXPECT_EQ(form->Button1->Caption(), "5");
    // The keys are back on the Batch button.
    EXPECT_TRUE(form->Button1->Enabled());
    // The focus returns to the Batch button after the batch.
    EXPECT_EQ(form->ActiveControl(), form->Button1);
}

// Rows whose cells cannot be read are marked, and the batch goes on.
TEST_F(WorkbookBatch, RowsWhoseCellsCannotBeReadAreMarkedAndTheBatchGoesOn) {
    // Row 3 has a height written as text and no length; its AU cell holds 0.5 in the verdict
    // column. Row 4 has a length in words and a depth formula with an empty stored value. Row 5
    // has a beam of three numbers. Row 6's height is a formula whose stored value is 3700.
    const std::string rows =
        Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500") +
        Row(3, Num("A3", "100") + Num("B3", "20") + Str("C3", "4000mm") + Str("E3", "A2") + Str("F3", "earlier") +
                   Str("L3", kBeam) + Num("S3", "500") + Num("AU3", "0.5")) +
        Row(4, Num("A4", "100") + Num("B4", "20") + Num("C4", "4000") + Str("D4", "five thousand") + Str("E4", "A3") +
                   Str("L4", kBeam) + "<c r=\"S4\" s=\"1\"><f>250*2</f><v></v></c>") +
        Case(5, "100", "20", "4000", "5000", Str("E5", "A4"), "H594 x 302 x 14", "500", Str("F5", "earlier")) +
        Row(6, Num("A6", "150") + Num("B6", "20") + "<c r=\"C6\"><f>3000+700</f><v>3700</v></c>" + Num("D6", "5000") +
                   Str("E6", "A5") + Str("L6", kBeam) + Num("S6", "450"));
    const std::vector<Variant> none(118);
    ASSERT_TRUE(RunBatch(rows));
    // Each unreadable row gets one message naming every cell that failed, not just the first.
    EXPECT_EQ(Messages(),
              file.string() + "\n"
              "Row 3 is not designed: the column height in cell C3, \"4000mm\", is not a whole number; the beam length "
              "in cell D3 is empty. It is marked \"NO RESULT\".\n"
              "Row 4 is not designed: the beam length in cell D4, \"five thousand\", is not a whole number; the column "
              "depth in cell S4 is a formula without a calculated value. It is marked \"NO RESULT\".\n"
              "Row 5 is not designed: the beam section in cell L5, \"H594 x 302 x 14\", is not a designation of four "
              "numbers (depth x width x web x flange thickness). It is marked \"NO RESULT\".\n");
    EXPECT_EQ(Runs(), 2) << "rows 2 and 6";
    EXPECT_EQ(form->Caption(), "2");
    // List entries are made for every row read, including those marked.
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"100-20-A1", "100-20-A2", "100-20-A3", "100-20-A4", "150-20-A5"}));
    EXPECT_EQ(Cell(2, 60), Variant(4000.0));
    // A formula's stored value counts as the input, so row 6 runs with 3700.
    EXPECT_EQ(Cell(6, 60), Variant(3700.0)) << "a formula's stored result is its value";
    EXPECT_EQ(Cell(6, 50), Variant(20.0));
    // Unreadable rows are marked and dated, and get nothing of another row's design.
    for (int row : {3, 4, 5}) {
        EXPECT_EQ(Cell(row, 47), Variant(std::string(kBatchNoResult))) << row;
        EXPECT_EQ(Cell(row, 117), Variant(os::NowAsText())) << row;
        EXPECT_EQ(Cell(row, 60), Variant(std::monostate{})) << "nothing of row 2's design in row " << row;
    }
    EXPECT_EQ(Cell(3, 6), Variant(std::string("earlier")));
    EXPECT_EQ(Cell(5, 6), Variant(std::string("earlier")));
    EXPECT_EQ(Cell(3, 47), Variant(std::string(kBatchNoResult))) << "over the number it held";
    // The depth formula has no stored value, so the cell reads empty.
    EXPECT_EQ(Cell(4, 19), Variant(std::monostate{}));
    // The input formula and its style stay in the sheet XML.
    EXPECT_NE(fx::Part(fx::Read(file), "xl/worksheets/sheet1.xml").find("<c r=\"S4\" s=\"1\"><f>250*2</f>"),
              std::string::npos)
        << "the input formula stays";
}

// An error that stops the batch keeps the rows before it.
TEST_F(WorkbookBatch, AnErrorThatStopsTheBatchKeepsTheRowsBeforeIt) {
    // Row 3 names a shared text that the workbook does not have.
    ASSERT_FALSE(RunBatch(Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500") +
                          Row(3, "<c r=\"A3\" t=\"s\"><v>7</v></c>" + Num("B3", "20") + Str("E3", "A2")) +
                          Case(4, "150", "20", "4500", "5000", Str("E4", "A3"), kBeam, "500")));
    // Only row 2 runs before the damaged row 3.
    EXPECT_EQ(Runs(), 1);
    // The button shows row 3, where the batch stopped.
    EXPECT_EQ(form->Button1->Caption(), "3");
    const std::vector<Box> boxes = env.Headless().TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], ErrorBox("Cannot open the workbook \"" + file.string() +
                                 "\": the part xl/worksheets/sheet1.xml is damaged (cell A3 names no text).\n"
                                 "The batch stopped at row 3; the rows before it are saved."));
    EXPECT_EQ(Cell(2, 60), Variant(4000.0));
    // The stop row is marked; row 4 beyond it is untouched.
    EXPECT_EQ(Cell(3, 47), Variant(std::string(kBatchNoResult)));
    EXPECT_EQ(Cell(4, 47), Variant(std::monostate{}));
    // The class selector is enabled again after the stop.
    EXPECT_TRUE(form->ComboBox_Py->Enabled());

    // An error inside a run: every row would meet it, so the batch stops there too.
    const std::string slab = form->LabeledEdit_Slab_Thickness->Text();
    // "thick" cannot be converted when the run is built, and every row would meet the same
    // failure, so the batch stops at row 2.
    form->LabeledEdit_Slab_Thickness->SetText("thick");
    ASSERT_FALSE(RunBatch(Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500")));
    EXPECT_EQ(env.Headless().TakeBoxes().back(),
              ErrorBox("'thick' is not a valid integer value\nThe batch stopped at row 2; the rows before it are "
                       "saved."));
    // Row 2 is marked as the stop row.
    EXPECT_EQ(Cell(2, 47), Variant(std::string(kBatchNoResult)));
    EXPECT_TRUE(form->ComboBox_Py->Enabled());

    // Another program saved the workbook before the stop: the rows go beside it.
    form->LabeledEdit_Slab_Thickness->SetText(slab);
    const std::string theirs = fx::Bytes(fx::Workbook(fx::SheetXml(""), fx::SharedStrings({})));
    // Saves another workbook over the file while row 3's range box is open, between row 2's result
    // and the stop at row 4.
    env.Headless().SetWhileBoxOpen([&](const Box& box) {
        if (box.text.rfind("Hcol is allowable between ", 0) == 0) fx::SaveInPlace(file, theirs);
    });
    ASSERT_FALSE(RunBatch(Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500") +
                          Case(3, "100", "20", "1000", "5000", Str("E3", "A2"), kBeam, "500") +
                          Row(4, "<c r=\"A4\" t=\"s\"><v>7</v></c>" + Num("B4", "20") + Str("E4", "A3"))));
    env.Headless().SetWhileBoxOpen({});
    // The name used beside the file: its stem plus " (results)".
    const std::filesystem::path beside = folder / "cases (results).xlsx";
    EXPECT_EQ(env.Headless().TakeBoxes().back(),
              ErrorBox("Cannot open the workbook \"" + file.string() +
                       "\": the part xl/worksheets/sheet1.xml is damaged (cell A4 names no text).\nThe batch stopped "
                       "at row 4. The workbook \"" + file.string() + "\" was changed by another program while the "
                       "batch ran, so it is left as it is; the rows before it are saved in \"" + beside.string() +
                       "\"."));
    // The copy beside holds row 2's result and row 4's mark.
    EXPECT_EQ(Cell(2, 60, beside), Variant(4000.0));
    EXPECT_EQ(Cell(4, 47, beside), Variant(std::string(kBatchNoResult)));
    std::ifstream in(file, std::ios::binary);
    // Their save stays byte for byte.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), theirs);
}

// A workbook the user may not write is refused before any row.
TEST_F(WorkbookBatch, AWorkbookTheUserMayNotWriteIsRefusedBeforeAnyRow) {
    const std::string rows = Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500");
    parts = fx::Workbook(fx::SheetXml(rows), fx::SharedStrings({}));
    fx::Write(file, parts);
    // Read-only for everyone.
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    ASSERT_FALSE(RunBatchOnFile());
    EXPECT_EQ(env.Headless().TakeBoxes(),
              (std::vector<Box>{{ui::BoxKind::Message, file.string()},
                                ErrorBox("Cannot save the workbook \"" + file.string() +
                                         "\": it is read-only. No row was designed.")}));
    EXPECT_EQ(Runs(), 0);
    // The list keeps its two initial entries, since no row was read.
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(fx::Read(file), parts);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The batch changed neither the contents nor the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// A workbook whose save could not name the files it puts beside it (a folder path
// near the longest the system takes, a link there to a workbook in a short folder,
// whose results would go beside the link, an extension that leaves no room for a
// tag) is refused before any row, with the reason.
TEST_F(WorkbookBatch, AWorkbookWhoseSaveCouldNameNothingBesideItIsRefusedBeforeAnyRow) {
    namespace fs = std::filesystem;
    // A workbook whose save cannot name the files beside it is refused before any row.
    const std::string rows = Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500");
    // 4070 bytes in all: a temporary name beside it would pass the 4095 of a path.
    fs::path deep = folder.Path();
    while (deep.string().size() + 1 + 200 + 1 + 10 < 4070) deep /= std::string(200, 'd');
    // The last folder fills the path to 4070: two separators and the 10 characters of "cases.xlsx"
    // are left for the file.
    deep /= std::string(4070 - deep.string().size() - 1 - 1 - 10, 'e');
    fs::create_directories(deep);
    // A workbook deep in the path; a link deep in the path pointing to the short-folder workbook;
    // and a name with a 245-character extension, 251 characters in all.
    const fs::path paths[] = {deep / "cases.xlsx", deep / "link.xlsx", folder / ("cases." + std::string(245, 'x'))};
    ASSERT_EQ(paths[0].string().size(), 4070u);
    // The link's target lies in the short folder, but results would go beside the link, so the
    // deep folder decides.
    fs::create_symlink(file, paths[1]);
    for (const fs::path& path : paths) {
        parts = fx::Workbook(fx::SheetXml(rows), fx::SharedStrings({}));
        // Writes the workbook at each path; through the link it writes the target.
        fx::SaveInPlace(path, fx::Bytes(parts));
        ASSERT_FALSE(RunBatchOnFile(path));
        EXPECT_EQ(env.Headless().TakeBoxes(),
                  (std::vector<Box>{{ui::BoxKind::Message, path.string()},
                                    ErrorBox("Cannot save the workbook \"" + path.string() + "\": the files that a "
                                             "save puts beside it would have names too long for its folder (File "
                                             "name too long); a shorter name, or a shorter path to its folder, lets "
                                             "it be saved. No row was designed.")}));
        EXPECT_EQ(Runs(), 0);
        // The refusal leaves each workbook as it was.
        EXPECT_EQ(fx::Read(path), parts);
    }
}

// Linked workbooks get the results under every name.
TEST_F(WorkbookBatch, LinkedWorkbooksGetTheResultsUnderEveryName) {
    const std::string rows = Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500");
    std::filesystem::create_directory(folder / "real");
    const std::filesystem::path real = folder / "real" / "book.xlsx", link = folder / "link.xlsx";
    fx::Write(real, fx::Workbook(fx::SheetXml(rows), fx::SharedStrings({})));
    std::filesystem::create_symlink(real, link);
    // Opened through the symbolic link.
    ASSERT_TRUE(RunBatchOnFile(link));
    // The link is still a link, so the save wrote to its target rather than replacing the link.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The target holds the result.
    EXPECT_EQ(Cell(2, 60, real), Variant(4000.0));

    // A second name of the same file sees the results too.
    const std::filesystem::path other = folder / "other.xlsx";
    fx::Write(file, fx::Workbook(fx::SheetXml(rows), fx::SharedStrings({})));
    // A hard link: a second name for the same file.
    std::filesystem::create_hard_link(file, other);
    ASSERT_TRUE(RunBatchOnFile());
    // The other name sees the result, so the file was written in place and not replaced by a new
    // one.
    EXPECT_EQ(Cell(2, 60, other), Variant(4000.0));
    EXPECT_TRUE(std::filesystem::equivalent(file, other));
    std::vector<std::string> names = folder.Names();
    std::sort(names.begin(), names.end());
    // No temporary or copied file is left behind.
    EXPECT_EQ(names, (std::vector<std::string>{"cases.xlsx", "link.xlsx", "other.xlsx", "real"}));
}

// A formula filled down a written column passes to the rows below.
TEST_F(WorkbookBatch, FormulasFilledDownOverAWrittenColumnPassToTheRowsBelow) {
    // Column AZ (52) holds a formula filled down rows 2 to 4; row 4 is the stop row.
    const std::string fill = "<c r=\"AZ2\" s=\"1\"><f t=\"shared\" ref=\"AZ2:AZ4\" si=\"0\">AY2/$C$1</f><v>0</v></c>";
    // AZ3 and AZ4 inherit the master's formula through si 0 and hold none of their own.
    const std::string user3 = "<c r=\"AZ3\" s=\"1\"><f t=\"shared\" si=\"0\"/><v>0</v></c>";
    const std::string user4 = "<c r=\"AZ4\" s=\"1\"><f t=\"shared\" si=\"0\"/><v>0</v></c>";
    ASSERT_TRUE(RunBatch(Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500", "", fill) +
                         Case(3, "150", "20", "4500", "5000", Str("E3", "A2"), kBeam, "500", "", user3) +
                         Row(4, Num("A4", "1") + user4)));
    EXPECT_EQ(Runs(), 2);
    EXPECT_EQ(Cell(3, 60), Variant(4500.0));
    const std::string xml = fx::Part(fx::Read(file), "xl/worksheets/sheet1.xml");
    // The stop row gets the shared formula as its own, shifted two rows down from AY2 to AY4, with
    // the absolute $C$1 unchanged.
    EXPECT_NE(xml.find("<c r=\"AZ4\" s=\"1\"><f>AY4/$C$1</f><v>0</v></c>"), std::string::npos) << xml;
    // Rows 2 and 3 hold numbers and keep their style.
    for (const char* cell : {"<c r=\"AZ2\" s=\"1\"><v>", "<c r=\"AZ3\" s=\"1\"><v>"})
        EXPECT_NE(xml.find(cell), std::string::npos) << "a number in the formatted cell: " << xml;
    ExpectOtherPartsKept();
}

// A row whose cells refuse results is left alone.
TEST_F(WorkbookBatch, ARowWhoseCellsRefuseResultsIsLeftAlone) {
    // An array formula over AU3:AV3 holds column 47 of row 3.
    const std::string array = "<c r=\"AU3\"><f t=\"array\" ref=\"AU3:AV3\">F3:G3</f><v>1</v></c><c r=\"AV3\"><v>2</v></c>";
    ASSERT_TRUE(RunBatch(Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500") +
                         Case(3, "150", "20", "4500", "5000", Str("E3", "A2"), kBeam, "500", "", array) +
                         Case(4, "150", "20", "4200", "5000", Str("E4", "A3"), kBeam, "500")));
    EXPECT_EQ(Runs(), 2);
    // The message names the cell and the sheet. Nothing is written to the row, not even the mark
    // or the date.
    EXPECT_EQ(Messages(), file.string() + "\nRow 3 is not designed, and nothing is written to it: The cell AU3 of the "
                                          "worksheet \"Cases\" is part of an array formula and cannot be changed.\n");
    // The array formula's stored 1 stays in column 47.
    EXPECT_EQ(Cell(3, 47), Variant(1.0));
    EXPECT_EQ(Cell(3, 6), Variant(std::monostate{}));
    EXPECT_EQ(Cell(3, 117), Variant(std::monostate{}));
    // The row after it still runs.
    EXPECT_EQ(Cell(4, 60), Variant(4200.0));
}

// Another program saves the workbook partway through the batch (while the range
// message of row 3 is open): its save stays as it is, and the workbook as opened,
// with every row's results, is saved beside it.
TEST_F(WorkbookBatch, AnotherProgramsSaveDuringTheBatchStaysAndTheResultsGoBeside) {
    // Another program's save during the batch stays, and the results go beside it.
    const std::string rows = Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500") +
                             Case(3, "100", "20", "1000", "5000", Str("E3", "A2"), kBeam, "500") +
                             Case(4, "150", "20", "4500", "5000", Str("E4", "A3"), kBeam, "500");
    // Their workbook: row 4 of other inputs, and a note of theirs.
    const std::string theirs = fx::Bytes(fx::OpenpyxlShaped(fx::Workbook(
        fx::SheetXml(Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500", "", Str("AV2", "checked")) +
                     Case(4, "150", "20", "4800", "5000", Str("E4", "A3"), kBeam, "500")),
        fx::SharedStrings({}))));
    const std::filesystem::path beside = folder / "cases (results).xlsx";
    const std::filesystem::path other = folder / "other.xlsx";
    // Three ways the other program can write, each with the reason the box must name.
    const struct {
        const char* how;
        void (*save)(const std::filesystem::path&, const std::string&);
        const char* reason;
        bool second_name;  // the batch would write the workbook over in place
    } writers[] = {
        {"in place", fx::SaveInPlace, "was changed by another program", false},
        {"by rename", fx::SaveByRename, "was replaced by another program", false},
        {"in place, a workbook with a second name", fx::SaveInPlace, "was changed by another program", true},
    };
    for (const auto& w : writers) {
        parts = fx::LibreOfficeShaped(fx::Workbook(fx::SheetXml(rows), fx::SharedStrings({})));
        fx::Write(file, parts);
        // A second name makes the batch's save an in-place write.
        if (w.second_name) std::filesystem::create_hard_link(file, other);
        env.Service().ClearRequestTargets();
        // Their save happens during row 3's range box.
        env.Headless().SetWhileBoxOpen([&](const Box& box) {
            if (box.text.rfind("Hcol is allowable between ", 0) == 0) w.save(file, theirs);
        });
        ASSERT_TRUE(RunBatchOnFile()) << w.how;
        env.Headless().SetWhileBoxOpen({});
        const std::vector<Box> boxes = env.Headless().TakeBoxes();
        // Three boxes: the file, row 3's range, and the final notice.
        ASSERT_EQ(boxes.size(), 3u) << w.how;
        EXPECT_EQ(boxes.back(), (Box{ui::BoxKind::Message, "The workbook \"" + file.string() + "\" " + w.reason +
                                                               " while the batch ran, so it is left as it is; the "
                                                               "results are saved in \"" + beside.string() + "\"."}))
            << w.how;
        EXPECT_EQ(Runs(), 2) << w.how << ": row 3 stops at the input check";
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), theirs) << w.how << ": their save stays";
        EXPECT_EQ(Cell(2, 60, beside), Variant(4000.0)) << w.how;
        EXPECT_EQ(Cell(3, 47, beside), Variant(std::string(kBatchNoResult))) << w.how;
        // 4500 comes from the workbook as opened, not their 4800.
        EXPECT_EQ(Cell(4, 60, beside), Variant(4500.0)) << w.how << ": the row as it was opened";
        // Their AV2 note is not merged into the copy.
        EXPECT_EQ(Cell(2, 48, beside), Variant(std::monostate{})) << w.how << ": nothing of theirs";
        ExpectOtherPartsKept(beside);
        std::vector<std::string> names = folder.Names();
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected = {"cases (results).xlsx", "cases.xlsx"};
        // In place, both names show their save, and the second name is removed before the next
        // writer.
        if (w.second_name) {
            expected.push_back("other.xlsx");
            std::ifstream second(other, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), theirs) << w.how;
            std::filesystem::remove(other);
        }
        EXPECT_EQ(names, expected) << w.how;
        // Cleared, so the next writer's copy gets the same name again.
        std::filesystem::remove(beside);
    }
}

// Where a save of this process killed in its middle would have left its temporary
// file beside the workbook, ".<name>.zorv-<space>-<process>-<count>.tmp", for a
// process that has ended.
std::filesystem::path LeftoverOfAKilledSave(const std::filesystem::path& workbook) {
    // The name of the first temporary file a save creates, taken from the save's Name event.
    std::string temporary;
    sheet::SaveTestHooks hooks;
    hooks.event = [&](sheet::SaveEvent event, const std::string& where) {
        if (event == sheet::SaveEvent::Name && temporary.empty()) temporary = std::filesystem::path(where).filename();
    };
    sheet::SetSaveTestHooks(hooks);
    {
        sheet::Application app;
        // A real `SaveAs` reveals the temporary-name pattern this process uses.
        app.Workbooks().Open(workbook.string()).SaveAs(workbook.string());
    }
    sheet::SetSaveTestHooks({});
    // The child exits at once and `waitpid` reaps it, which gives a process id that has ended.
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    EXPECT_NE(temporary.find(".zorv-"), std::string::npos) << temporary;
    // The temporary name is rebuilt for the ended process with a count of 0, which is where a
    // killed save would have left its file.
    return fx::OfProcess(workbook.parent_path() / temporary, ended, 0);
}

// The batch's save finds the complete workbook that a killed save left, while another
// program saved the workbook meanwhile: the results go beside it, and the last box
// says that as well as where the killed save's workbook is kept, whether the batch
// ends or stops at a row.
TEST_F(WorkbookBatch, ResultsGoingBesideAndAKilledSavesWorkbookAreBothTold) {
    namespace fs = std::filesystem;
    // The results going beside the file and a killed save's workbook are both reported.
    const std::string rows = Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500") +
                             Case(3, "100", "20", "1000", "5000", Str("E3", "A2"), kBeam, "500");
    const std::string theirs = fx::Bytes(fx::Workbook(fx::SheetXml(""), fx::SharedStrings({})));
    // The copy beside gets " (results)"; the killed save's workbook is kept as " (saved copy)".
    const fs::path beside = folder / "cases (results).xlsx", kept = folder / "cases (saved copy).xlsx";
    const std::string beside_text = "The workbook \"" + file.string() + "\" was changed by another program while the "
                                    "batch ran, so it is left as it is; ";
    const std::string kept_text = "A save of \"" + file.string() + "\" that was cut off earlier left the workbook it "
                                  "was saving; it is kept in \"" + kept.string() + "\".";
    const struct {
        const char* what;
        std::string rows;
        bool ends;
        std::vector<Box> last;
    } cases[] = {
        {"to the end", rows, true,
         {{ui::BoxKind::Message, beside_text + "the results are saved in \"" + beside.string() + "\"."},
          {ui::BoxKind::Message, kept_text}}},
        {"stopped at a row", rows + Row(4, "<c r=\"A4\" t=\"s\"><v>7</v></c>" + Num("B4", "20") + Str("E4", "A3")),
         false,
         {ErrorBox("Cannot open the workbook \"" + file.string() + "\": the part xl/worksheets/sheet1.xml is damaged "
                   "(cell A4 names no text).\nThe batch stopped at row 4. " + beside_text +
                   "the rows before it are saved in \"" + beside.string() + "\".\n" + kept_text)}},
    };
    for (const auto& c : cases) {
        parts = fx::Workbook(fx::SheetXml(c.rows), fx::SharedStrings({}));
        fx::Write(file, parts);
        const fs::path leftover = LeftoverOfAKilledSave(file);
        // Rewrites the workbook, so the batch starts from the known parts after the `SaveAs`
        // above.
        fx::Write(file, parts);
        // The leftover is a complete workbook whose C2 is 4200, so it can be told apart from the
        // results.
        fx::Write(leftover, fx::Workbook(fx::SheetXml(Case(2, "100", "20", "4200", "5000", Str("E2", "A1"), kBeam,
                                                           "500")),
                                         fx::SharedStrings({})));
        env.Headless().TakeBoxes();
        env.Headless().SetWhileBoxOpen([&](const Box& box) {
            if (box.text.rfind("Hcol is allowable between ", 0) == 0) fx::SaveInPlace(file, theirs);
        });
        // The batch that runs to the end returns true; the one stopped at row 4 returns false.
        EXPECT_EQ(RunBatchOnFile(), c.ends) << c.what;
        env.Headless().SetWhileBoxOpen({});
        const std::vector<Box> boxes = env.Headless().TakeBoxes();
        ASSERT_GE(boxes.size(), c.last.size()) << c.what;
        // Only the last boxes are compared, so the earlier file and range boxes do not matter.
        EXPECT_EQ(std::vector<Box>(boxes.end() - static_cast<std::ptrdiff_t>(c.last.size()), boxes.end()), c.last)
            << c.what;
        EXPECT_EQ(Cell(2, 60, beside), Variant(4000.0)) << c.what;
        // The kept copy is the leftover, with its 4200 in C2.
        EXPECT_EQ(Cell(2, 3, kept), Variant(4200.0)) << c.what;
        std::vector<std::string> names = folder.Names();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"cases (results).xlsx", "cases (saved copy).xlsx", "cases.xlsx"}))
            << c.what;
        fs::remove(beside);
        fs::remove(kept);
    }
}

// A batch over a link whose workbook a colleague archives (renames) meanwhile, or
// over a workbook that a folder takes the place of: every row's results go beside
// the name the batch opened, and the last box says where.
TEST_F(WorkbookBatch, ALinkWhoseWorkbookMovesAwayOrAFolderInItsPlaceKeepsTheResultsBeside) {
    // A link whose workbook moves away, or a folder in its place, keeps the results beside the
    // name opened.
    const std::string rows = Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500") +
                             Case(3, "100", "20", "1000", "5000", Str("E3", "A2"), kBeam, "500") +
                             Case(4, "150", "20", "4500", "5000", Str("E4", "A3"), kBeam, "500");
    namespace fs = std::filesystem;
    const fs::path project = folder / "project", real = project / "cases.xlsx";
    const fs::path link = folder / "current.xlsx", archived = project / "cases 2021.xlsx";
    // Each case has the name opened, what the other program does during row 3's box, and the
    // reason the notice must give.
    const struct {
        const char* what;
        fs::path opened;
        std::function<void()> other_program;
        const char* reason;
    } cases[] = {
        {"the link's workbook archived", link, [&] { fs::rename(real, archived); },
         "was removed or renamed by another program"},
        {"a folder in the link's workbook's place", link, [&] { fs::remove(real); fs::create_directory(real); },
         "was replaced by another program"},
        {"a folder in the workbook's place", real, [&] { fs::remove(real); fs::create_directory(real); },
         "was replaced by another program"},
    };
    for (const auto& c : cases) {
        // Rebuilds the project folder and the link for each case, so the archived file from an
        // earlier case is gone.
        fs::remove_all(project);
        fs::remove(link);
        fs::create_directory(project);
        parts = fx::Workbook(fx::SheetXml(rows), fx::SharedStrings({}));
        fx::Write(real, parts);
        fs::create_symlink(real, link);
        env.Service().ClearRequestTargets();
        env.Headless().SetWhileBoxOpen([&](const Box& box) {
            if (box.text.rfind("Hcol is allowable between ", 0) == 0) c.other_program();
        });
        ASSERT_TRUE(RunBatchOnFile(c.opened)) << c.what;
        env.Headless().SetWhileBoxOpen({});
        // The copy beside follows the opened name. For the link it is "current (results).xlsx" in
        // the outer folder; for the real file it goes into the project folder.
        const fs::path beside = c.opened.parent_path() / (c.opened.stem().string() + " (results).xlsx");
        const std::vector<Box> boxes = env.Headless().TakeBoxes();
        ASSERT_FALSE(boxes.empty()) << c.what;
        EXPECT_EQ(boxes.back(), (Box{ui::BoxKind::Message, "The workbook \"" + c.opened.string() + "\" " + c.reason +
                                                               " while the batch ran, so it is left as it is; the "
                                                               "results are saved in \"" + beside.string() + "\"."}))
            << c.what;
        EXPECT_EQ(Runs(), 2) << c.what;
        EXPECT_EQ(Cell(2, 60, beside), Variant(4000.0)) << c.what;
        EXPECT_EQ(Cell(3, 47, beside), Variant(std::string(kBatchNoResult))) << c.what;
        EXPECT_EQ(Cell(4, 60, beside), Variant(4500.0)) << c.what;
        ExpectOtherPartsKept(beside);
        // Only the archiving case leaves a file there; the archived workbook must be the original.
        if (fs::exists(archived)) {
            EXPECT_EQ(fx::Read(archived), parts) << c.what << ": the archived workbook as it was";
        }
        fs::remove(beside);
    }
}

// A workbook written over in place at the end of the batch (it has a second name):
// a save that fails there keeps the results in a copy the error names, and one in a
// folder that takes no new file says that it went without one.
TEST_F(WorkbookBatch, TheSaveInPlaceKeepsTheResultsOrSaysItHadNoCopy) {
    // A save in place either keeps the results or says it had no copy.
    const std::string rows = Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500");
    const std::filesystem::path other = folder / "other.xlsx", copy = folder / "cases (saved copy).xlsx";
    parts = fx::Workbook(fx::SheetXml(rows), fx::SharedStrings({}));
    fx::Write(file, parts);
    // A second name makes the end-of-batch save write the workbook over in place.
    std::filesystem::create_hard_link(file, other);
    const std::vector<Box> before = {{ui::BoxKind::Message, file.string()}};
    // Clears the save hooks however the test leaves, including an early return from an `ASSERT`.
    struct Reset {
        ~Reset() { sheet::SetSaveTestHooks({}); }
    } reset;
    sheet::SaveTestHooks failing;
    // The save fails with EIO partway through writing over the workbook.
    failing.failure = [](sheet::SaveStep step) { return step == sheet::SaveStep::SecondHalf ? EIO : 0; };
    sheet::SetSaveTestHooks(failing);
    ASSERT_FALSE(RunBatchOnFile());
    std::vector<Box> expected = before;
    expected.push_back(ErrorBox("Cannot save the workbook \"" + file.string() + "\": Input/output error. The "
                                "workbook is as it was; the saved workbook is kept in \"" + copy.string() + "\"."));
    EXPECT_EQ(env.Headless().TakeBoxes(), expected);
    // The other name still shows the workbook as it was.
    EXPECT_EQ(fx::Read(other), parts);
    // The copy the error names holds the result.
    EXPECT_EQ(Cell(2, 60, copy), Variant(4000.0));
    std::filesystem::remove(copy);

    sheet::SaveTestHooks no_new_file;
    // EROFS on the temporary file: the folder takes no new file, so the save writes in place
    // without a copy.
    no_new_file.failure = [](sheet::SaveStep step) { return step == sheet::SaveStep::WriteTemporary ? EROFS : 0; };
    sheet::SetSaveTestHooks(no_new_file);
    // That save succeeds, so the batch returns true with a notice.
    ASSERT_TRUE(RunBatchOnFile());
    expected = before;
    expected.push_back({ui::BoxKind::Message, "The workbook \"" + file.string() + "\" is saved; it was written over "
                                              "in place with no copy of the changes beside it first, since its folder "
                                              "takes no new file (Read-only file system)."});
    EXPECT_EQ(env.Headless().TakeBoxes(), expected);
    EXPECT_EQ(Cell(2, 60, other), Variant(4000.0));
    std::vector<std::string> names = folder.Names();
    std::sort(names.begin(), names.end());
    // No copy or temporary file is left.
    EXPECT_EQ(names, (std::vector<std::string>{"cases.xlsx", "other.xlsx"}));

    // A batch that stops at a row it cannot read says so too.
    const std::string stopping = rows + Row(3, "<c r=\"A3\" t=\"s\"><v>7</v></c>" + Num("B3", "20") + Str("E3", "A2"));
    parts = fx::Workbook(fx::SheetXml(stopping), fx::SharedStrings({}));
    fx::SaveInPlace(file, fx::Bytes(parts));
    ASSERT_FALSE(RunBatchOnFile());
    expected = before;
    expected.push_back(ErrorBox("Cannot open the workbook \"" + file.string() + "\": the part xl/worksheets/sheet1.xml "
                                "is damaged (cell A3 names no text).\nThe batch stopped at row 3; the rows before it "
                                "are saved.\nThe workbook \"" + file.string() + "\" is saved; it was written over in "
                                "place with no copy of the changes beside it first, since its folder takes no new file "
                                "(Read-only file system)."));
    EXPECT_EQ(env.Headless().TakeBoxes(), expected);
    EXPECT_EQ(Cell(2, 60, other), Variant(4000.0));

    // A failing disk under the copy: the workbook stays as it was.
    fx::SaveInPlace(file, fx::Bytes(parts));
    sheet::SaveTestHooks failing_disk;
    // EIO on the flush of the copy: nothing could be written beside the workbook.
    failing_disk.failure = [](sheet::SaveStep step) { return step == sheet::SaveStep::Flush ? EIO : 0; };
    sheet::SetSaveTestHooks(failing_disk);
    ASSERT_FALSE(RunBatchOnFile());
    expected = before;
    // "the rows before it are saved" is missing, because the save failed.
    expected.push_back(ErrorBox("Cannot open the workbook \"" + file.string() + "\": the part xl/worksheets/sheet1.xml "
                                "is damaged (cell A3 names no text).\nThe batch stopped at row 3.\nCannot save the "
                                "workbook \"" + file.string() + "\": no copy of the changes could be written beside it "
                                "first (Input/output error). The workbook is as it was, and the changes could not be "
                                "kept in another file."));
    EXPECT_EQ(env.Headless().TakeBoxes(), expected);
    // The workbook is as it was under both names.
    EXPECT_EQ(fx::Read(other), parts);
    names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"cases.xlsx", "other.xlsx"}));
}

// A lock file of another program is reported and the batch goes on.
TEST_F(WorkbookBatch, ALockFileOfAnotherProgramIsToldAndTheBatchGoesOn) {
    // Writes a LibreOffice-style lock file beside the workbook.
    const std::filesystem::path lock = fx::WriteLibreOfficeLock(file);
    ASSERT_TRUE(RunBatch(Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500")));
    EXPECT_EQ(env.Headless().TakeBoxes(),
              (std::vector<Box>{{ui::BoxKind::Message, file.string()},
                                {ui::BoxKind::Message,
                                 "The workbook \"" + file.string() + "\" seems to be open in another program: its lock "
                                 "file \"" + lock.string() + "\" is there. The batch goes on. If that program saves the "
                                 "workbook before the batch ends, the results are saved beside it under a new name; if "
                                 "it saves the workbook after the batch, it writes over the results."}}));
    EXPECT_EQ(Runs(), 1);
    // No one saved during the batch, so the results were written in place despite the lock.
    EXPECT_EQ(Cell(2, 60), Variant(4000.0)) << "nobody saved meanwhile: saved in place";
    std::vector<std::string> names = folder.Names();
    std::sort(names.begin(), names.end());
    // The lock file stays; the batch neither removes it nor leaves files of its own.
    EXPECT_EQ(names, (std::vector<std::string>{".~lock.cases.xlsx#", "cases.xlsx"}));
}

// A spreadsheet program that shows stored results without calculating them would
// show the weights of the workbook before the batch.
TEST_F(WorkbookBatch, AFormulaOnAnotherSheetOverAWrittenColumnKeepsNoStaleResult) {
    // A formula on another sheet over a written column keeps no stale result.
    const std::string rows =
        Case(2, "100", "20", "4000", "5000", Str("E2", "A1"), kBeam, "500") +
        Row(3, Num("A3", "150") + Num("B3", "20") + "<c r=\"C3\"><f>3000+1500</f><v>4500</v></c>" + Num("D3", "5000") +
                   Str("E3", "A2") + Str("L3", kBeam) + Num("S3", "500"));
    // A1 sums column DD, which is 4×26 + 4 = 108, Total_Weight, with a stored 0. B1 doubles input
    // D2 and stores 10000.
    const std::string notes = "<row r=\"1\">" + fx::LibreOfficeFormula("A1", "SUM(Cases!DD2:DD21)", "0") +
                              fx::LibreOfficeFormula("B1", "Cases!D2*2", "10000") + "</row>";
    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 1) {
            // The first pass builds the workbook; the second reruns the saved file.
            ASSERT_TRUE(RunBatch(rows, notes));
        } else {
            ASSERT_TRUE(RunBatchOnFile()) << "a re-run of the saved workbook";
        }
        EXPECT_GT(std::get<double>(Cell(2, 108)) + std::get<double>(Cell(3, 108)), 0.0) << "weights written";
        EXPECT_EQ(Cell(3, 60), Variant(4500.0)) << pass << ": the input formula's result is read";
        sheet::Application app;
        sheet::Workbook& book = app.Workbooks().Open(file.string());
        sheet::Worksheet& notes_sheet = book.Worksheets().Item(2);
        // The sum over a written column loses its stored value but keeps its formula.
        EXPECT_EQ(notes_sheet.Cells(1, 1).Value(), Variant(std::monostate{})) << pass << ": no stale sum";
        EXPECT_TRUE(notes_sheet.Cells(1, 1).HasFormula());
        // A formula over an input column keeps its stored value: D2 is 5000, so 10000.
        EXPECT_EQ(notes_sheet.Cells(1, 2).Value(), Variant(10000.0)) << pass << ": it reads an input";
        EXPECT_EQ(book.Worksheets().Item(1).Cells(3, 3).Value(), Variant(4500.0)) << pass;
        // The workbook is marked to recalculate on load.
        EXPECT_NE(fx::Part(fx::Read(file), "xl/workbook.xml").find("fullCalcOnLoad=\"1\""), std::string::npos);
    }
}

// A workbook that cannot be read is shown and left alone.
TEST_F(WorkbookBatch, AWorkbookThatCannotBeReadIsShownAndLeftAlone) {
    // Semicolon-separated text under an .xlsx name.
    std::ofstream(file) << "Capacity;tc\n100;20\n";
    ASSERT_FALSE(RunBatchOnFile());
    EXPECT_EQ(env.Headless().TakeBoxes(),
              (std::vector<Box>{{ui::BoxKind::Message, file.string()},
                                ErrorBox("Cannot open the workbook \"" + file.string() +
                                         "\": it is no .xlsx workbook (the file is damaged, encrypted or of another "
                                         "format).")}));
    EXPECT_EQ(Runs(), 0);
    // The list keeps its initial entries.
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"1", "2"})) << "the list is cleared only once the sheet is open";
    std::ifstream in(file);
    // The file's text is unchanged.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Capacity;tc\n100;20\n");

    std::filesystem::remove(file);
    // A missing file gets its own message, and no file is created.
    ASSERT_FALSE(RunBatchOnFile());
    EXPECT_EQ(env.Headless().TakeBoxes().back(),
              ErrorBox("Cannot open the workbook \"" + file.string() + "\": the file does not exist."));
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A cancelled dialog does nothing.
TEST_F(WorkbookBatch, ACancelledDialogDoesNothing) {
    // No file answer is queued, so the dialog is cancelled.
    ASSERT_TRUE(ui::Dispatch([this] { form->Button1Click(form->Button1); }));
    EXPECT_TRUE(env.Headless().TakeBoxes().empty());
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"1", "2"}));
    // The button keeps its "Batch" caption.
    EXPECT_EQ(form->Button1->Caption(), "Batch");
    EXPECT_EQ(env.Headless().FileRequests().size(), 1u);
}

// The switch panels show and hide the batch group.
TEST_F(WorkbookBatch, TheSwitchPanelsShowAndHideTheBatchGroup) {
    ASSERT_TRUE(form->ModePanelLit);
    ASSERT_TRUE(form->GroupBox_Command->Visible());
    // The mode panel's click hides the command group and greys the panel.
    form->Mode_Panel->OnClick(form->Mode_Panel);
    EXPECT_FALSE(form->GroupBox_Command->Visible());
    EXPECT_FALSE(form->ModePanelLit);
    EXPECT_EQ(form->Mode_Panel->Color(), clGray);
    EXPECT_EQ(form->Mode_Panel->Font().Color, clCream);
    // `Panel2` restores the group, and both panels turn cream.
    form->Panel2->OnClick(form->Panel2);  // recolours Mode_Panel all the same
    EXPECT_TRUE(form->GroupBox_Command->Visible());
    EXPECT_TRUE(form->ModePanelLit);
    EXPECT_EQ(form->Mode_Panel->Color(), clCream);
    EXPECT_EQ(form->Mode_Panel->Font().Color, clGray);
    EXPECT_EQ(form->Panel2->Color(), clCream);
}

// A double click on the list finds nothing stored.
TEST_F(WorkbookBatch, ADoubleClickOnTheListFindsNothingStored) {
    // With no item selected the index is -1, and the list's own bounds error ends the handler.
    ASSERT_FALSE(ui::Dispatch([this] { form->CheckListBox_Batch->OnDblClick(form->CheckListBox_Batch); }));
    EXPECT_EQ(env.Headless().TakeBoxes(), (std::vector<Box>{ErrorBox("List index out of bounds (-1)")}));
    // Item 1 is the entry "2".
    form->CheckListBox_Batch->SetItemIndex(1);
    ASSERT_TRUE(ui::Dispatch([this] { form->CheckListBox_Batch->OnDblClick(form->CheckListBox_Batch); }));
    EXPECT_EQ(env.Headless().TakeBoxes(), (std::vector<Box>{{ui::BoxKind::Message, "empty"}}));
    // The key exists before `BatchStore["2"]` is used, since the `[]` operator would otherwise
    // create it.
    EXPECT_EQ(form->BatchStore.count("2"), 1u);
    EXPECT_TRUE(form->BatchStore["2"].empty());
}

}  // namespace
