/*
 * Builds the modal message window without showing it. The text is wrapped by BoxLines in the same
 * face and size that BoxText later draws with, and the window size comes from the measured lines,
 * the optional icon and the button row. Widgets are created in order right after the window, so
 * FLTK makes them its children. The OK button and the window's own callback both only hide the
 * window; showing and waiting are the caller's job.
 */
#include "platform/ui/fltk/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <vector>

#include "platform/ui/fltk/look.h"

namespace ui {
namespace {

constexpr Fl_Font kFace = FL_HELVETICA;
constexpr int kSize = 14;
constexpr int kMaxTextWidth = 460;
constexpr int kIcon = 36;
constexpr int kPad = 16;

// Measures with the current fl_font, so a face must be selected first.
int TextWidth(std::string_view text) { return static_cast<int>(fl_width(text.data(), static_cast<int>(text.size()))); }

// The text drawn as given, without FLTK's label symbols.
class BoxText : public Fl_Widget {
public:
    BoxText(int x, int y, int w, int h, std::vector<std::string> lines)
        : Fl_Widget(x, y, w, h), lines_(std::move(lines)) {}
    void draw() override {
        fl_font(kFace, kSize);
        fl_color(FL_FOREGROUND_COLOR);
        int top = y();
        for (const auto& line : lines_) {
            // `top` is the line's top edge. Adding height and subtracting descent gives the
            // baseline fl_draw expects.
            fl_draw(line.data(), static_cast<int>(line.size()), x(), top + fl_height() - fl_descent());
            top += fl_height();
        }
    }

private:
    std::vector<std::string> lines_;
};

class BoxIcon : public Fl_Widget {
public:
    BoxIcon(int x, int y, BoxKind kind) : Fl_Widget(x, y, kIcon, kIcon), kind_(kind) {}
    void draw() override {
        const bool error = kind_ == BoxKind::Error;
        fl_color(error ? fl_rgb_color(200, 40, 40) : fl_rgb_color(40, 100, 190));
        fl_pie(x(), y(), w(), h(), 0, 360);
        fl_color(FL_WHITE);
        fl_font(FL_HELVETICA_BOLD, 24);
        const char* mark = error ? "!" : "i";
        // Centres the mark in the circle both ways, using the bold face chosen two lines above.
        fl_draw(mark, x() + (w() - TextWidth(mark)) / 2, y() + (h() + fl_height()) / 2 - fl_descent());
    }

private:
    BoxKind kind_;
};

// Serves both the button, whose window is looked up, and the window itself. Either way the window
// is only hidden.
void Close(Fl_Widget* widget, void*) {
    Fl_Window* window = widget->as_window() ? widget->as_window() : widget->window();
    if (window) window->hide();
}

}  // namespace

Fl_Double_Window* MakeMessageBox(BoxKind kind, const std::string& text, const std::string& title,
                                 Fl_Window* over, Fl_Widget** button) {
    // Clears the open group so the new window does not become a child of a group still being
    // built.
    Fl_Group::current(nullptr);
    // Set before BoxLines and the widths below, because TextWidth and fl_height read the current
    // font.
    fl_font(kFace, kSize);
    const auto lines = BoxLines(text, kMaxTextWidth, TextWidth);
    int text_width = 0;
    for (const auto& line : lines) text_width = std::max(text_width, TextWidth(line));
    // An empty text still reserves one line of height.
    const int text_height = fl_height() * std::max<int>(1, static_cast<int>(lines.size()));
    const bool icon = kind != BoxKind::Message;
    const int text_left = kPad + (icon ? kIcon + kPad : 0);
    const int button_w = 90, button_h = 28;
    // Example: no icon and a 200-pixel text give 16+200+16 = 232. The floor 2*16+90+120 = 242
    // wins, so the window is 242 wide.
    const int width = std::max(text_left + std::min(text_width, kMaxTextWidth) + kPad, 2 * kPad + button_w + 120);
    // The body is as tall as the text or the icon, whichever is taller.
    const int body = std::max(text_height, icon ? kIcon : 0);
    const int height = kPad + body + kPad + button_h + kPad;

    auto* box = new Fl_Double_Window(width, height);
    box->copy_label(title.c_str());
    if (icon) new BoxIcon(kPad, kPad, kind);
    // Centres the text block vertically in the body when the icon is taller.
    new BoxText(text_left, kPad + std::max(0, (body - text_height) / 2), width - text_left - kPad, text_height,
                lines);
    auto* ok = new Fl_Return_Button((width - button_w) / 2, height - kPad - button_h, button_w, button_h, "OK");
    ok->callback(Close);
    if (button) *button = ok;
    box->end();
    box->callback(Close);
    box->set_modal();
    int X, Y, W, H;
    // Centres over `over` only when it is shown; otherwise centres in the screen's work area.
    if (over && over->shown()) {
        X = over->x();
        Y = over->y();
        W = over->w();
        H = over->h();
    } else {
        Fl::screen_work_area(X, Y, W, H);
    }
    box->position(X + (W - width) / 2, Y + (H - height) / 2);
    return box;
}

}  // namespace ui
