/*
 * Turns model values into what the FLTK backend draws or reports, with no window or widget needed.
 * Fonts, cursors, keys and shift states map straight to FLTK or model values. Filter and label
 * texts are cut apart with the local Split and Trim helpers. LabelLines and BoxLines take the
 * caller's width function, so the caller must select the font before calling them. BoxLines first
 * wraps by words through LabelLines, then breaks any line that is still too wide.
 */
#include "platform/ui/fltk/look.h"

#include <FL/Enumerations.H>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace ui {
namespace {

// Lowercases byte by byte. The cast to unsigned char keeps a byte above 127 from reaching tolower
// as a negative value.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Keeps empty parts and always returns at least one part: "a||b" split at '|' gives "a", "", "b",
// and an empty text gives one empty part. The parts are views into `text`, so they must not
// outlive its storage.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Strips only spaces, not tabs or line feeds.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// One pattern of a filter: "*.*" means every file, as it does on the desktop the
// filters were written for; on a Unix file name it would need a dot.
std::string Pattern(std::string_view pattern) {
    pattern = Trim(pattern);
    if (pattern == "*.*") return "*";
    return std::string(pattern);
}

}  // namespace

// Names are matched lowercased, so "Courier New" and "COURIER" both give Mono. A name containing
// both "sans" and "serif" stays Sans.
FontChoice ChooseFont(const TFont& font) {
    FontChoice choice;
    const std::string name = Lower(font.Name);
    if (Has(name, "courier") || Has(name, "mono") || Has(name, "consolas") || Has(name, "console"))
        choice.family = FontFamily::Mono;
    else if (!Has(name, "sans") && (Has(name, "times") || Has(name, "serif") || Has(name, "roman") ||
                                    Has(name, "georgia") || Has(name, "garamond")))
        choice.family = FontFamily::Serif;
    // A heavy face named in the font name counts as bold even when the style has no bold bit.
    choice.bold = (font.Style & fsBold) != 0 || Has(name, "black") || Has(name, "heavy") || Has(name, "bold");
    choice.italic = (font.Style & fsItalic) != 0;
    // A negative Height() gives that many pixels. A zero or positive Height() falls to the floor
    // of 1.
    choice.pixels = std::max(1, -font.Height());
    return choice;
}

// Each '@' or '&' is pushed twice, so "a&b@c" becomes "a&&b@@c". Every other byte, UTF-8 included,
// passes unchanged.
std::string EscapeLabel(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '@' || c == '&') out.push_back(c);
        out.push_back(c);
    }
    return out;
}

// Parts alternate description and pattern list, and pairs are read two at a time from index 0, so
// a trailing description without a list is never read. Example: "Text|*.txt;*.log|All|*.*" gives
// "Text\t{*.txt,*.log}\nAll\t*".
std::string FileChooserFilter(std::string_view filter) {
    // A blank filter yields an empty string rather than one entry with an empty name.
    if (Trim(filter).empty()) return {};
    const auto parts = Split(filter, '|');
    std::string out;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::vector<std::string> patterns;
        // Empty entries, as from "*.a;;*.b" or a trailing ';', are skipped.
        for (std::string_view p : Split(parts[i + 1], ';'))
            if (!Trim(p).empty()) patterns.push_back(Pattern(p));
        // A pair whose pattern list is blank adds no line at all.
        if (patterns.empty()) continue;
        std::string joined;
        if (patterns.size() == 1) {
            joined = patterns.front();
        } else {
            joined = "{";
            for (size_t k = 0; k < patterns.size(); ++k) joined += (k ? "," : "") + patterns[k];
            joined += "}";
        }
        // Entries are separated by line feeds, with none before the first or after the last.
        if (!out.empty()) out += "\n";
        // A tab or line feed in the description would break the list apart.
        std::string name(Trim(parts[i]));
        std::replace(name.begin(), name.end(), '\t', ' ');
        std::replace(name.begin(), name.end(), '\n', ' ');
        out += name + "\t" + joined;
    }
    return out;
}

// An hourglass or app-start cursor on either side gives Busy. Every other pair of values gives
// Arrow.
PointerShape PointerShapeFor(TCursor form_cursor, TCursor control_cursor) {
    auto busy = [](TCursor c) { return c == crHourGlass || c == crAppStart; };
    return busy(form_cursor) || busy(control_cursor) ? PointerShape::Busy : PointerShape::Arrow;
}

// Example: width 200, height 100, text_height 13, count 5, columns 2 give per_column 3, item_width
// 95, room 82 and item_height 27. Items 0 to 2 sit at left 8 and items 3 and 4 at left 103, each
// column starting at y 14.
std::vector<TRect> RadioItemRects(int width, int height, int text_height, int count, int columns) {
    std::vector<TRect> rects;
    // A zero or negative count returns no rectangles. This also keeps the later divisions by
    // columns and per_column away from zero.
    if (count <= 0) return rects;
    // More columns than items are cut to the item count, and zero or fewer become 1.
    columns = std::clamp(columns, 1, count);
    const int per_column = (count + columns - 1) / columns;
    const int item_width = (width - 10) / columns;
    // Room below the caption line, less 5 pixels, never negative.
    const int room = std::max(0, height - text_height - 5);
    // At least 1 pixel high, even when there are more rows than pixels of room.
    const int item_height = std::max(1, room / per_column);
    // Half the pixels left over after whole rows go above the first row: room 82 and 3 rows leave
    // 1, and 1 / 2 is 0.
    const int top = text_height + 1 + (room % per_column) / 2;
    for (int i = 0; i < count; ++i) {
        const int col = i / per_column;
        const int row = i % per_column;
        // Columns start 8 pixels in, and each is an equal share of the width less 10.
        const int left = 8 + col * item_width;
        const int y = top + row * item_height;
        rects.emplace_back(left, y, left + item_width, y + item_height);
    }
    return rects;
}

// Example with 10-pixel letters, width 50 and "aa bb cc": the whole paragraph is 80 wide. "aa bb"
// fits at 50, adding "cc" would make 80, so the lines are "aa bb" and "cc".
std::vector<std::string> LabelLines(std::string_view text, bool word_wrap, int width,
                                    const std::function<int(std::string_view)>& text_width) {
    std::vector<std::string> lines;
    for (std::string_view paragraph : Split(text, '\n')) {
        // Drops one trailing '\r', so CRLF texts split like LF texts.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (!word_wrap || text_width(paragraph) <= width) {
            lines.emplace_back(paragraph);
            continue;
        }
        std::string line;
        // Runs of spaces give empty words, and these keep their spaces in the joined line.
        for (std::string_view word : Split(paragraph, ' ')) {
            const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            // An empty line always takes the word, so a word wider than the width gets a line of
            // its own.
            if (!line.empty() && text_width(candidate) > width) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = candidate;
            }
        }
        // The last line is kept even when empty, so an empty paragraph still yields one line.
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> BoxLines(std::string_view text, int width,
                                  const std::function<int(std::string_view)>& text_width) {
    std::vector<std::string> lines;
    for (std::string line : LabelLines(text, true, width, text_width)) {
        // Each pass cuts one piece off the front until the rest fits.
        while (text_width(line) > width) {
            // The longest start that fits, cut between UTF-8 letters, and at least one
            // letter, so that every line moves on.
            size_t fit = 0;
            // `at` counts bytes and skips UTF-8 continuation bytes (10xxxxxx). The first boundary
            // is taken without measuring, so fit is never 0 after the loop.
            for (size_t at = 1; at <= line.size(); ++at) {
                if (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) continue;
                if (fit > 0 && text_width(std::string_view(line).substr(0, at)) > width) break;
                fit = at;
            }
            // Only a single letter wider than the width gets here with fit covering the whole
            // line; it is kept as its own line.
            if (fit >= line.size()) break;
            // A path reads best cut after one of its slashes.
            const size_t slash = line.find_last_of('/', fit - 1);
            if (slash != std::string::npos && slash + 1 > fit / 2 && slash + 1 < fit) fit = slash + 1;
            lines.push_back(line.substr(0, fit));
            line.erase(0, fit);
        }
        // What is left fits the width, or is the single-letter case above.
        lines.push_back(std::move(line));
    }
    return lines;
}

// Nearest pixel by floor division: scaling 4 pixels wide to 8 reads source columns
// 0,0,1,1,2,2,3,3. An empty source or a non-positive size returns an empty image, and the same
// size returns the image unchanged.
PixelImage ScalePixels(const PixelImage& image, int width, int height) {
    PixelImage out;
    if (image.Empty() || width <= 0 || height <= 0) return out;
    if (image.width == width && image.height == height) return image;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        // Multiplies in long long so large sizes cannot overflow int before the division.
        const int sy = static_cast<int>((static_cast<long long>(y) * image.height) / height);
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>((static_cast<long long>(x) * image.width) / width);
            // The source must hold width*height*4 bytes. Offsets are computed in size_t.
            const size_t from = (static_cast<size_t>(sy) * static_cast<size_t>(image.width) + static_cast<size_t>(sx)) * 4;
            const size_t to = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(from), 4,
                        out.rgba.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    return out;
}

// Reads each alpha byte from offset 3 in steps of 4. An image with no pixels counts as opaque.
bool IsOpaque(const PixelImage& image) {
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 255) return false;
    return true;
}

std::uint16_t VirtualKeyFor(int key) {
    // Lowercase letters become their uppercase codes. Uppercase letters are not matched and end at
    // the default 0.
    if (key >= 'a' && key <= 'z') return static_cast<std::uint16_t>(key - 'a' + 'A');
    if (key >= '0' && key <= '9') return static_cast<std::uint16_t>(key);
    // Keypad digits map to 96 plus the digit, so keypad 5 gives 101.
    if (key >= FL_KP + '0' && key <= FL_KP + '9') return static_cast<std::uint16_t>(96 + key - (FL_KP + '0'));
    // FL_F itself is excluded by the '>'. FL_F+1 gives 112 and FL_F+12 gives 123.
    if (key > FL_F && key <= FL_F + 12) return static_cast<std::uint16_t>(111 + key - FL_F);
    switch (key) {
        case FL_BackSpace: return VK_BACK;
        case FL_Tab: return VK_TAB;
        case FL_Enter:
        case FL_KP_Enter: return VK_RETURN;
        case FL_Escape: return VK_ESCAPE;
        case ' ': return VK_SPACE;
        case FL_Page_Up: return 33;
        case FL_Page_Down: return 34;
        case FL_End: return 35;
        case FL_Home: return 36;
        case FL_Left: return VK_LEFT;
        case FL_Up: return VK_UP;
        case FL_Right: return VK_RIGHT;
        case FL_Down: return VK_DOWN;
        case FL_Insert: return 45;
        case FL_Delete: return 46;
        case FL_Shift_L:
        case FL_Shift_R: return 16;
        case FL_Control_L:
        case FL_Control_R: return 17;
        case FL_Alt_L:
        case FL_Alt_R: return 18;
        // Keys the model has no code for return 0, which callers treat as no key.
        default: return 0;
    }
}

// Each FLTK bit sets one model flag, and FLTK buttons 2 and 3 are the middle and right buttons.
// FL_META and any other bits are dropped.
TShiftState ShiftStateFor(int state) {
    TShiftState shift = 0;
    if (state & FL_SHIFT) shift |= ssShift;
    if (state & FL_ALT) shift |= ssAlt;
    if (state & FL_CTRL) shift |= ssCtrl;
    if (state & FL_BUTTON1) shift |= ssLeft;
    if (state & FL_BUTTON3) shift |= ssRight;
    if (state & FL_BUTTON2) shift |= ssMiddle;
    return shift;
}

}  // namespace ui
