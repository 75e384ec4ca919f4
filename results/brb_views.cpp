/*
 * Describes each table of the BRB result grid as constant data and turns a result into the texts
 * of its value column. BrbLayoutTable and BrbSideFillTable map the form's view and side choices to
 * a table, and BrbView gives that table's rows and metrics. BrbValueTexts walks those rows and
 * reads each key from a TBrbSource. The source wraps either the top level of a JSON result or one
 * side of a Chevron bay's side tables. Each value is then written in its row's form.
 */
#include "results/brb_views.h"

#include <cmath>

#include "platform/text/number_text.h"

namespace {

using F = TBrbForm;

// Row height 30 and the two column widths; a Picture row carries its format string as the fifth
// field.
const TBrbView kSummary{30, 70, 105,
                        {
                            {"Py", "P_y", F::Number, F::Number},
                            {"Pmax", "P_max", F::Number, F::Number},
                            {"Keff", "K_eff", F::Number, F::Number},
                            {"Q", "Q_factor", F::Picture, F::Picture, "0.00"},
                            {"\u03b1", "Alpha_L", F::Picture, F::Picture, "0.00"},
                            {"\u03b8y", "Theda_y", F::Picture, F::Picture, "0.####"},
                            {"Lwp", "L_wp", F::Picture, F::Picture, "0"},
                            {"L_BRB", "L_brb", F::Number, F::Number},
                            {"Le,lower", "Le_lower", F::Picture, F::Picture, "0"},
                            {"Le,upper", "Le_upper", F::Picture, F::Picture, "0"},
                            {"Casing", "Steel_Casing_Size", F::Text, F::Text},
                        }};

// Rows with an empty key are headings whose value text is empty. At, Bj, Dj and Aj are cut toward
// zero only at the top level; a side source shows them as plain numbers.
const TBrbView kCore{19, 95, 75,
                     {
                         {"Core", "", F::Empty, F::Empty},
                         {"        Lc", "L_c", F::Number, F::Number},
                         {"        tc", "t_c", F::Number, F::Number},
                         {"        Bc", "B_c", F::Number, F::Number},
                         {"        Dc", "D_c", F::Number, F::Number},
                         {"        Ac", "A_c", F::Number, F::Number},
                         {"Transition", "", F::Empty, F::Empty},
                         {"        Lt", "L_t", F::Number, F::Number},
                         {"        At", "A_t", F::Whole, F::Number},
                         {"Joint", "", F::Empty, F::Empty},
                         {"        Lj", "L_j", F::Number, F::Number},
                         {"        Lx", "L_x", F::Number, F::Number},
                         {"        Ln", "L_n", F::Number, F::Number},
                         {"        Lw", "L_w", F::Number, F::Number},
                         {"        Tw", "T_w", F::Number, F::Number},
                         {"        tj", "t_j", F::Number, F::Number},
                         {"        Bj", "B_j", F::Whole, F::Number},
                         {"        Dj", "D_j", F::Whole, F::Number},
                         {"        Aj", "A_j", F::Whole, F::Number},
                         {"End Slot", "", F::Empty, F::Empty},
                         {"        Ls", "L_s", F::Number, F::Number},
                         {"        tg,s", "t_g_s", F::Number, F::Number},
                     }};

const TBrbView kCasing{30, 60, 110,
                       {
                           {"Type", "Steel_Casing_Size", F::Text, F::Text},
                           {"Product", "Steel_Casing_Source", F::Text, F::Text},
                           {"Dt,req", "D_t_required", F::Number, F::Number},
                           {"Dt", "D_t", F::Number, F::Number},
                           {"t", "t", F::Number, F::Number},
                           {"Isc,req", "I_sc_required", F::Picture, F::Picture, "0.00E+00"},
                           {"Isc", "I_sc_designed", F::Picture, F::Picture, "0.00E+00"},
                           {"Lsc", "L_sc", F::Number, F::Number},
                       }};

// The plate rows of one end; the Diagonal tables weld with CJP from 20 mm on.
std::vector<TBrbRow> PlateRows(const char* heading, const char* prefix, TBrbForm weld) {
    // Only the per-end names get the prefix. "t_g" and "t_sf" stay unprefixed, so both plates of a
    // Diagonal view read the same thickness values.
    auto key = [&](const char* name) { return std::string(prefix) + name; };
    return {
        {heading, "", F::Empty, F::Empty},
        {"    tg", "t_g", F::Number, F::Number},
        {"    Lh", key("L_h"), F::Number, F::Number},
        {"    Tb", key("T_b"), weld, F::Number},
        {"    Lv", key("L_v"), F::Number, F::Number},
        {"    Tc", key("T_c"), weld, F::Number},
        {"    tsf", "t_sf", F::Number, F::Number},
        {"    Lsf,h", key("L_sf_h"), F::Number, F::Number},
        {"    Lsf,v", key("L_sf_v"), F::Number, F::Number},
    };
}

// Every gusset table shares one set of metrics: row height 22, widths 80 and 90.
TBrbView GussetView(std::vector<TBrbRow> rows) { return TBrbView{22, 80, 90, std::move(rows)}; }

const TBrbView& DiagonalGusset() {
    // Built once, on first use, as a function-local static: the 9 lower-plate rows followed by the
    // 9 upper-plate rows.
    static const TBrbView view = [] {
        std::vector<TBrbRow> rows = PlateRows("Lower", "down_", F::NumberOrCjp);
        const std::vector<TBrbRow> upper = PlateRows("Upper", "up_", F::NumberOrCjp);
        rows.insert(rows.end(), upper.begin(), upper.end());
        return GussetView(std::move(rows));
    }();
    return view;
}

const TBrbView& SideGusset(bool left) {
    // Both braces read the lower plate's keys of their own side.
    static const TBrbView left_view = GussetView(PlateRows("Left", "down_", F::Number));
    // The left and right tables differ only in their heading; which brace's numbers appear depends
    // on the side the source reads. With the plain Number form, Tb and Tc never read "CJP" here.
    static const TBrbView right_view = GussetView(PlateRows("Right", "down_", F::Number));
    return left ? left_view : right_view;
}

// Tb_mid and Lsf_mid use the middle-plate rules in both forms, so they behave the same at the top
// level and on a side.
const TBrbView kMiddleGusset = GussetView({
    {"Middle", "", F::Empty, F::Empty},
    {"    tg", "t_g", F::Number, F::Number},
    {"    Lh,mid", "Lh_mid", F::Number, F::Number},
    {"    Lv,mid", "Lv_mid", F::Number, F::Number},
    {"    Tb,mid", "Tb_mid", F::MiddleTb, F::MiddleTb},
    {"    Lsf,mid", "Lsf_mid", F::MiddleLsf, F::MiddleLsf},
    {"    tsf,mid", "tsf_mid", F::Number, F::Number},
});

// With no rows, BrbValueTexts returns an empty list for this table.
const TBrbView kNoSideGusset = GussetView({});

// From 20.0 up a plate reads "CJP"; 19.9 still shows its weld length.
constexpr double kCjpThickness = 20.0;
const char* const kMissing = "?";

}  // namespace

const TBrbView& BrbView(TBrbTable table) {
    switch (table) {
        case TBrbTable::Summary: return kSummary;
        case TBrbTable::Core: return kCore;
        case TBrbTable::Casing: return kCasing;
        case TBrbTable::GussetDiagonal: return DiagonalGusset();
        case TBrbTable::GussetLeft: return SideGusset(true);
        case TBrbTable::GussetMiddle: return kMiddleGusset;
        case TBrbTable::GussetRight: return SideGusset(false);
        case TBrbTable::GussetNoSide: break;
    }
    // GussetNoSide arrives here through the break, as would any value outside the listed
    // enumerators.
    return kNoSideGusset;
}

std::optional<TBrbTable> BrbLayoutTable(int view_index, bool chevron, int side_index) {
    switch (view_index) {
        case 0: return TBrbTable::Summary;
        case 1: return TBrbTable::Core;
        case 2: return TBrbTable::Casing;
        case 3:
            // Outside a Chevron bay, side_index is ignored and the gusset view is the Diagonal
            // table.
            if (!chevron) return TBrbTable::GussetDiagonal;
            switch (side_index) {
                case 0: return TBrbTable::GussetLeft;
                case 1: return TBrbTable::GussetMiddle;
                case 2: return TBrbTable::GussetRight;
                default: return TBrbTable::GussetNoSide;
            }
        default: return std::nullopt;
    }
}

std::optional<TBrbTable> BrbSideFillTable(int view_index, int side_index) {
    // Views 0 to 2 give the same tables as the layout; any other view besides 3 gives nothing.
    if (view_index != 3) return BrbLayoutTable(view_index, true, side_index);
    if (side_index == 1) return TBrbTable::GussetMiddle;
    // Unlike the layout, no side item leads to the empty table. Any item other than 0 or 1, such
    // as -1, fills the right brace's table, where the layout would show GussetNoSide.
    return side_index == 0 ? TBrbTable::GussetLeft : TBrbTable::GussetRight;
}

const char* BrbFillSide(TBrbTable table, int side_index) {
    switch (table) {
        case TBrbTable::GussetMiddle: return "MIDDLE";
        case TBrbTable::GussetLeft: return "LEFT";
        case TBrbTable::GussetRight: return "RIGHT";
        // This covers Summary, Core, Casing, GussetDiagonal and GussetNoSide.
        default: return side_index == 0 ? "LEFT" : "RIGHT";
    }
}

bool BrbShowsWeldLength(double t_g) { return t_g < kCjpThickness; }

std::vector<std::string> BrbTopLevelNumberKeys(TCheckFamily bay, std::optional<double> t_g) {
    std::vector<std::string> keys;
    if (bay == TCheckFamily::ChevronWelded) return keys;
    // A missing t_g hides the weld lengths, just as a thickness of 20 or more does.
    const bool welds_shown = t_g && BrbShowsWeldLength(*t_g);
    // Bays for which IsChevron holds stop before view 3. Other bays include view 3, which with
    // chevron false is the Diagonal table.
    const int last_view = IsChevron(bay) ? 2 : 3;
    for (int view = 0; view <= last_view; ++view) {
        // The dereference holds because views 0 to 3 always map to a table. Since "t_g" has a row
        // under both plates, it is pushed once per plate.
        for (const TBrbRow& row : BrbView(*BrbLayoutTable(view, false, 0)).Rows) {
            if (row.Form == F::Empty || row.Form == F::Text || row.Key.empty()) continue;
            // "t_g" itself has a row of its own.
            if (row.Form == F::NumberOrCjp && !welds_shown) continue;
            keys.push_back(row.Key);
        }
    }
    return keys;
}

TBrbSource BrbTopLevelSource(const jsonxx::Object& result) {
    // The lambdas keep a reference to result, so the source must not outlive it. A key that holds
    // the other kind of value reads as absent.
    return {[&result](const std::string& key) -> std::optional<double> {
                if (!result.has<double>(key)) return std::nullopt;
                return result.get<double>(key);
            },
            [&result](const std::string& key) -> std::optional<std::string> {
                if (!result.has<std::string>(key)) return std::nullopt;
                return result.get<std::string>(key);
            }};
}

TBrbSource BrbSideSource(const SideValueTable& values, const SideTextTable& texts, const std::string& side) {
    // side is captured by copy, while values and texts are held by reference and must outlive the
    // source.
    return {[&values, side](const std::string& key) -> std::optional<double> {
                if (const float* v = FindSideEntry(values, side, key)) return *v;
                return std::nullopt;
            },
            [&texts, side](const std::string& key) -> std::optional<std::string> {
                if (const std::string* t = FindSideEntry(texts, side, key)) return *t;
                return std::nullopt;
            }};
}

std::vector<std::string> BrbValueTexts(TBrbTable table, bool side_forms, const TBrbSource& source,
                                       const TOutputFormats& formats) {
    // Numbers are narrowed to float before formatting, the precision of the side tables.
    const auto number_text = [&](double v) { return FormatOutputNumberWith(formats, static_cast<float>(v)); };
    const auto value_text = [&](const TBrbRow& row) -> std::string {
        // The table's row picks one form for the whole call. For example, At at 12.7 is cut to 12
        // in the top-level form and kept at 12.7 in the side form.
        const TBrbForm form = side_forms ? row.SideForm : row.Form;
        if (form == F::Empty || row.Key.empty()) return "";
        // A text row whose key is absent, or holds a number, shows "?".
        if (form == F::Text) return source.Text(row.Key).value_or(kMissing);
        const std::optional<double> v = source.Number(row.Key);
        if (!v) return kMissing;
        switch (form) {
            case F::Number: return number_text(*v);
            case F::Whole: return number_text(std::trunc(*v));
            case F::Picture: return FormatByPicture(row.Picture, *v);
            case F::NumberOrCjp:
            case F::MiddleTb: {
                // t_g comes from the same source. For a side source, that is the side's own t_g,
                // which for MiddleTb is the middle plate's. A missing t_g shows "?" even when the
                // value itself exists. For example, t_g 25 gives "CJP" and t_g 16 gives the
                // number.
                const std::optional<double> tg = source.Number("t_g");
                if (!tg) return kMissing;
                return BrbShowsWeldLength(*tg) ? number_text(*v) : "CJP";
            }
            case F::MiddleLsf: {
                const std::optional<double> lv = source.Number("Lv_mid");
                if (!lv) return kMissing;
                // Compared as the side table stores them, in single precision.
                return static_cast<float>(*v) >= 0.5f * static_cast<float>(*lv) ? number_text(*v) : "0";
            }
            default: return "";
        }
    };
    std::vector<std::string> texts;
    // The result has one text per row, in row order, headings included, so it lines up with the
    // table's rows.
    for (const TBrbRow& row : BrbView(table).Rows) texts.push_back(value_text(row));
    return texts;
}
