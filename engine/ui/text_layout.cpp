/*
 * Turns a text widget's string into positioned glyphs. layout_text runs the passes in order:
 * decode_utf8 gives code points, styled_chars strips known tags and gives each character its
 * style, each character is measured once, lines are cut, surplus lines are dropped and the rest
 * are aligned. Later passes refer to characters by index into one shared array, so that array must
 * not change once lines are cut. Sizes stay in canvas units until measuring multiplies them by the
 * scale; positions are screen pixels with y up.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/ui/text.h"

namespace engine {

namespace {

// Channels are clamped before rounding, so the cast to a byte cannot wrap: 0.5 gives 127.5, stored
// as 128, and 1.7 gives 255.
Color32 to_color32(Color c) {
    auto byte = [](float v) { return std::uint8_t(std::lround(clamp01(v) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

struct StyledChar {
    char32_t code = 0;
    float size = 0;  // canvas units
    bool bold = false;
    bool italic = false;
    Color32 colour;
};

bool is_space(char32_t c) { return c == U' ' || c == U'\t'; }

// Hangul is among these ranges, so Korean text may wrap between two syllables, not just at spaces.
bool is_cjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation a line may not start with, and punctuation a line may not end with.
bool is_closing(char32_t c) {
    static constexpr std::u32string_view closing = U"，。、：；！？）》」』】〉〕…—～·％,.!?:;)]}%";
    return closing.find(c) != std::u32string_view::npos;
}
bool is_opening(char32_t c) {
    static constexpr std::u32string_view opening = U"（《「『【〈〔“‘([{";
    return opening.find(c) != std::u32string_view::npos;
}

// Whether a line may break between `before` and `after`.
bool can_break_between(char32_t before, char32_t after) {
    if (is_space(after)) return false;  // spaces hang at the end of the line they follow
    if (is_space(before)) return true;
    // Tested before the CJK rule below, which alone would let a line start with a full stop that
    // follows a Chinese character.
    if (is_closing(after) || is_opening(before)) return false;
    // One CJK neighbour is enough: a Latin letter next to a Chinese character may be split from
    // it, two Latin letters may not.
    return is_cjk(before) || is_cjk(after);
}

// Six digits keep the alpha of 255 set below, eight replace it: ff8000 gives 255, 128, 0, 255. The
// result is written only once every digit has parsed.
bool parse_hex_colour(std::u32string_view hex, Color32& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    std::array<int, 4> v{0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int byte = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char32_t c = hex[k];
            int d;
            if (c >= U'0' && c <= U'9')
                d = int(c - U'0');
            else if (c >= U'a' && c <= U'f')
                d = int(c - U'a') + 10;
            else if (c >= U'A' && c <= U'F')
                d = int(c - U'A') + 10;
            else
                return false;
            byte = byte * 16 + d;
        }
        v[i / 2] = byte;
    }
    out = {std::uint8_t(v[0]), std::uint8_t(v[1]), std::uint8_t(v[2]), std::uint8_t(v[3])};
    return true;
}

bool parse_colour(std::u32string_view value, Color32& out) {
    if (!value.empty() && value.front() == U'#') return parse_hex_colour(value.substr(1), out);
    struct Named {
        std::u32string_view name;
        Color32 colour;
    };
    static constexpr Named names[] = {
        {U"aqua", {0, 255, 255, 255}},    {U"black", {0, 0, 0, 255}},           {U"blue", {0, 0, 255, 255}},
        {U"brown", {165, 42, 42, 255}},   {U"cyan", {0, 255, 255, 255}},        {U"darkblue", {0, 0, 160, 255}},
        {U"fuchsia", {255, 0, 255, 255}}, {U"green", {0, 128, 0, 255}},         {U"grey", {128, 128, 128, 255}},
        {U"gray", {128, 128, 128, 255}},  {U"lightblue", {173, 216, 230, 255}}, {U"lime", {0, 255, 0, 255}},
        {U"magenta", {255, 0, 255, 255}}, {U"maroon", {128, 0, 0, 255}},        {U"navy", {0, 0, 128, 255}},
        {U"olive", {128, 128, 0, 255}},   {U"orange", {255, 165, 0, 255}},      {U"purple", {128, 0, 128, 255}},
        {U"red", {255, 0, 0, 255}},       {U"silver", {192, 192, 192, 255}},    {U"teal", {0, 128, 128, 255}},
        {U"white", {255, 255, 255, 255}}, {U"yellow", {255, 255, 0, 255}},
    };
    // Names match exactly, so Red is refused and its tag stays in the text as written.
    for (const Named& n : names)
        if (n.name == value) {
            out = n.colour;
            return true;
        }
    return false;
}

bool parse_size(std::u32string_view value, float& out) {
    // The cap of six characters keeps the number at 999999 or less, well inside an int. Signs and
    // decimal points are refused below.
    if (value.empty() || value.size() > 6) return false;
    int n = 0;
    for (char32_t c : value) {
        if (c < U'0' || c > U'9') return false;
        n = n * 10 + int(c - U'0');
    }
    out = float(n);
    return true;
}

std::u32string_view unquote(std::u32string_view v) {
    // Two characters are required so that a lone quote is not taken as both ends.
    if (v.size() >= 2 && (v.front() == U'"' || v.front() == U'\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The characters of the text with the style each is drawn in; tags are applied and removed when
// the widget allows rich text.
std::vector<StyledChar> styled_chars(const Text& text) {
    const std::u32string code = decode_utf8(text.text());
    const FontStyle style = text.font_style();
    const Color32 base_colour = to_color32(text.color());
    const StyledChar base{0, float(text.font_size()), style == FontStyle::Bold || style == FontStyle::BoldAndItalic,
                          style == FontStyle::Italic || style == FontStyle::BoldAndItalic, base_colour};
    // Each kind of tag is tracked apart, so tags nest and need not close in order. One that is
    // never closed lasts to the end of the text.
    int bold = 0, italic = 0;
    std::vector<Color32> colours;
    std::vector<float> sizes;
    std::vector<StyledChar> out;
    out.reserve(code.size());
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char32_t c = code[i];
        if (c == U'<' && text.rich_text()) {
            const std::size_t close = code.find(U'>', i + 1);
            if (close != std::u32string::npos) {
                const std::u32string_view tag(code.data() + i + 1, close - i - 1);
                bool known = true;
                Color32 colour;
                float size = 0;
                if (tag == U"b")
                    ++bold;
                else if (tag == U"/b")
                    bold = std::max(0, bold - 1);
                else if (tag == U"i")
                    ++italic;
                else if (tag == U"/i")
                    italic = std::max(0, italic - 1);
                else if (tag.starts_with(U"color=") && parse_colour(unquote(tag.substr(6)), colour)) {
                    // A tag replaces the widget's colour but its alpha is multiplied by the
                    // widget's, so tagged words fade with the rest. Adding 127 rounds to nearest:
                    // 255 and 128 give 128.
                    colour.a = std::uint8_t((int(colour.a) * int(base_colour.a) + 127) / 255);
                    colours.push_back(colour);
                } else if (tag == U"/color") {
                    if (!colours.empty()) colours.pop_back();
                } else if (tag.starts_with(U"size=") && parse_size(unquote(tag.substr(5)), size))
                    sizes.push_back(size);
                else if (tag == U"/size") {
                    if (!sizes.empty()) sizes.pop_back();
                } else
                    known = false;
                // A known tag jumps to its closing bracket, which the loop step then passes. For
                // an unknown one only the opening bracket is taken, as an ordinary character, and
                // reading goes on right after it.
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        // Dropping carriage returns makes a CRLF pair a single line break.
        if (c == U'\r' || (c < 0x20 && c != U'\n' && c != U'\t')) continue;
        StyledChar sc = base;
        sc.code = c;
        // A closing tag only lowers the counter, so it cannot switch off bold or italic set on the
        // widget itself.
        sc.bold = base.bold || bold > 0;
        sc.italic = base.italic || italic > 0;
        if (!colours.empty()) sc.colour = colours.back();
        if (!sizes.empty()) sc.size = sizes.back();
        out.push_back(sc);
    }
    return out;
}

GlyphStyle glyph_style(const StyledChar& c) {
    if (c.bold && c.italic) return GlyphStyle::BoldAndItalic;
    if (c.bold) return GlyphStyle::Bold;
    if (c.italic) return GlyphStyle::Italic;
    return GlyphStyle::Normal;
}

struct ShapedChar {
    StyledChar style;
    std::uint32_t index = 0;
    float pixel_size = 0;
    float advance = 0;
};

struct Line {
    std::size_t begin = 0, end = 0;  // into the paragraph's characters
    float width = 0;                 // without trailing spaces
    FontMetrics metrics;
};

}  // namespace

std::u32string decode_utf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        int extra = 0;
        char32_t code = 0;
        if (b < 0x80)
            code = b;
        else if ((b & 0xE0) == 0xC0)
            extra = 1, code = b & 0x1F;
        else if ((b & 0xF0) == 0xE0)
            extra = 2, code = b & 0x0F;
        else if ((b & 0xF8) == 0xF0)
            extra = 3, code = b & 0x07;
        else
            extra = -1;
        // A sequence cut off by the end of the string fails here, before its missing bytes would
        // be read.
        bool ok = extra >= 0 && i + std::size_t(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            if ((s[i + std::size_t(k)] & 0xC0) != 0x80)
                ok = false;
            else
                code = (code << 6) | (s[i + std::size_t(k)] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, under the two-byte minimum of 0x80, so it is rejected. Testing ok
        // first matters: extra is -1 for a bad lead byte and must not index the table.
        if (ok && (code < least[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)) ok = false;
        if (!ok) {
            // Only one byte is skipped, so good text right after a bad byte survives: E4 41 gives
            // U+FFFD, then A.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(code);
        i += std::size_t(extra) + 1;
    }
    return out;
}

TextLayout layout_text(FontFace& font, const Text& text, Rect rect, float scale) {
    TextLayout layout;
    const std::vector<StyledChar> chars = styled_chars(text);
    const bool wrap = text.horizontal_overflow() == HorizontalWrapMode::Wrap;
    const float base_size = float(text.font_size()) * scale;
    // Written as a negation so that NaN also ends in an empty layout.
    if (!(base_size > 0)) return layout;

    // Shape every character once: glyph, size on the screen, advance.
    std::vector<ShapedChar> shaped;
    shaped.reserve(chars.size());
    for (const StyledChar& c : chars) {
        // A character of size 0 keeps its entry, with no advance and later no glyph, so it still
        // counts in line indexes.
        ShapedChar s{c, 0, std::max(c.size * scale, 0.0f), 0};
        if (c.code != U'\n' && s.pixel_size > 0) {
            // A tab is measured as one space.
            s.index = font.glyph_index(is_space(c.code) ? U' ' : c.code);
            s.advance = font.glyph(s.index, s.pixel_size, glyph_style(c)).advance;
        }
        shaped.push_back(s);
    }

    // Break into lines: at every line break, and where a wrapped line grows wider than the rectangle.
    std::vector<Line> lines;
    // Trailing spaces stay in the line's range but not in its width, so they do not shift centred
    // or right-aligned text. The largest character sets the line's metrics; an empty line takes
    // the widget's own size.
    auto finish_line = [&](std::size_t begin, std::size_t end) {
        Line line{begin, end, 0, {}};
        std::size_t last = end;
        while (last > begin && is_space(shaped[last - 1].style.code)) --last;
        float max_size = 0;
        for (std::size_t k = begin; k < end; ++k) {
            if (k < last) line.width += shaped[k].advance;
            max_size = std::max(max_size, shaped[k].pixel_size);
        }
        line.metrics = font.metrics(max_size > 0 ? max_size : base_size);
        lines.push_back(line);
    };
    // The small margin keeps float rounding from wrapping a line that fits exactly.
    const float max_width = rect.width + 0.01f;
    std::size_t begin = 0;
    float width = 0;
    // Runs one step past the last character to finish the last line. Empty text, or text ending in
    // a line break, thus still gets an empty line there.
    for (std::size_t i = 0; i <= shaped.size();) {
        if (i == shaped.size() || shaped[i].style.code == U'\n') {
            finish_line(begin, i);
            begin = ++i;
            width = 0;
            continue;
        }
        const float advance = shaped[i].advance;
        // Requiring i > begin puts at least one character on each wrapped line, so the loop
        // advances even in a rectangle narrower than a glyph.
        if (wrap && i > begin && width + advance > max_width && !is_space(shaped[i].style.code)) {
            // With "ab cd", advances of 10 and a width of 45, d overflows at index 4; the cut
            // moves back to 3, after the space, and the first line is 20 wide.
            std::size_t cut = i;
            while (cut > begin + 1 && !can_break_between(shaped[cut - 1].style.code, shaped[cut].style.code)) --cut;
            // No place to break: the word is wider than the line and breaks where it overflows.
            if (!can_break_between(shaped[cut - 1].style.code, shaped[cut].style.code)) cut = i;
            finish_line(begin, cut);
            begin = cut;
            while (begin < shaped.size() && is_space(shaped[begin].style.code)) ++begin;
            // Goes back to the cut, so characters moved to the new line are counted again in its
            // width.
            i = begin;
            width = 0;
            continue;
        }
        width += advance;
        ++i;
    }

    // Keep the lines that fit the height when truncating; find the block's height.
    const float spacing = text.line_spacing();
    std::size_t shown = 0;
    float block = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const FontMetrics& m = lines[k].metrics;
        // Swaps the previous line's descent for one pitch plus this line's descent. With ascender
        // 10, descender -3 and line height 15 at spacing 1, the block grows from 13 to 28.
        const float with_line = k == 0 ? m.ascender - m.descender
                                       : block + lines[k - 1].metrics.descender + m.line_height * spacing - m.descender;
        // Stops at the first line that does not fit, even if a later one is smaller. If that is
        // the first line, the layout is empty.
        if (text.vertical_overflow() == VerticalWrapMode::Truncate && with_line > rect.height + 0.01f) break;
        block = with_line;
        shown = k + 1;
    }
    lines.resize(shown);
    if (lines.empty()) return layout;

    const TextAnchor align = text.alignment();
    // Depends on the order of TextAnchor, three per row: MiddleRight is 5, so column 2 and row 1.
    const int column = int(align) % 3;  // left, centre, right
    const int row = int(align) / 3;     // upper, middle, lower
    // The block's top edge, with rect.y as the bottom. In a height of 100, a block of 40 set in
    // the middle has its top at rect.y + 70.
    const float top = row == 0 ? rect.y + rect.height : row == 1 ? rect.y + (rect.height + block) / 2 : rect.y + block;
    float baseline = top - lines[0].metrics.ascender;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        if (k > 0) baseline -= line.metrics.line_height * spacing;
        float x = column == 0   ? rect.x
                  : column == 1 ? rect.x + (rect.width - line.width) / 2
                                : rect.x + rect.width - line.width;
        std::u32string shown_text;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const ShapedChar& s = shaped[i];
            shown_text.push_back(s.style.code);
            // Spaces and zero-sized characters get no glyph, but the pen still moves by their
            // advance.
            if (!is_space(s.style.code) && s.pixel_size > 0)
                layout.glyphs.push_back({s.index, s.pixel_size, glyph_style(s.style), s.style.colour, x, baseline});
            x += s.advance;
        }
        layout.lines.push_back(std::move(shown_text));
    }
    return layout;
}

}  // namespace engine
