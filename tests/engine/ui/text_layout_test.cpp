// Text layout: how a text widget's string breaks into the lines that are shown, and where they go.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "ui_fixture.h"

namespace engine::ui_test {
namespace {

// Gives one text widget a series of captions and settings and compares what layout_text returns:
// the lines as UTF-32 strings, and the glyphs with their position, style, colour and size. Lines
// are turned back into UTF-8 so they compare with plain string literals. The widget keeps its
// settings from one expectation to the next within a test, so the order of the setter calls
// matters, while each test starts with a new fixture. The decoder test at the end needs neither
// world nor font.
std::string utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80)
            out += char(c);
        else if (c < 0x800)
            out += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            out += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        else
            out += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
                    char(0x80 | (c & 0x3F))};
    }
    return out;
}

class TextLayoutTest : public UiFixture {
protected:
    // The face is found on the first call and then shared, so expected advances and metrics come
    // from the same face that was laid out.
    static FontFace& font() {
        static FontFace face(FontFace::find_cjk_font());
        return face;
    }

    // This initializer runs after the UiFixture constructor, which it needs: ui() parents the
    // object to the canvas made there.
    Text& text = ui("Text").add_component<Text>();

    std::vector<std::string> lines(const std::string& caption, Rect rect, float scale = 1) {
        text.set_text(caption);
        std::vector<std::string> out;
        for (const auto& line : layout_text(font(), text, rect, scale).lines) out.push_back(utf8(line));
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(TextLayoutTest, WrappingBreaksBetweenWordsAndAroundChineseCharacters) {
    text.set_font_size(20);  // an ideograph is 20 pixels wide
    struct Case {
        const char* what;
        std::string caption;
        float width;
        Lines expected;
    };
    // At 70 pixels three ideographs fit (60) and a fourth would need 80. At 50 two fit, but then
    // "，" would open the next line, so "二" moves down with it and "一" stays alone. A space that
    // hangs still belongs to its line's string, hence "tick ".
    const std::vector<Case> cases{
        {"fits", "一二三", 100, {"一二三"}},
        {"ideographs break anywhere", "一二三四五六七", 70, {"一二三", "四五六", "七"}},
        {"no line starts with a closing mark", "一二，三四", 50, {"一", "二，", "三四"}},
        {"no line ends with an opening mark", "一二《三》", 70, {"一二", "《三》"}},
        {"a mark that cannot go anywhere else breaks the rule", "《三》", 50, {"《三", "》"}},
        {"words break at spaces, which hang", "tick tock tick", 60, {"tick ", "tock ", "tick"}},
        {"line breaks are kept", "一\n\n二", 100, {"一", "", "二"}},
        {"a scaled text wraps sooner", "一二三四", 100, {"一二三四"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.caption, {0, 0, c.width, 500}), c.expected) << c.what;

    // A word wider than the line breaks inside, each piece as long as fits.
    text.set_text("abcdefghijklmnop");
    const TextLayout word = layout_text(font(), text, {0, 0, 60, 500}, 1);
    // Fatal on failure, because the code below indexes the first glyph of a second line.
    ASSERT_GT(word.lines.size(), 1u);
    std::u32string joined;
    for (const auto& line : word.lines) joined += line;
    EXPECT_EQ(joined, U"abcdefghijklmnop");
    auto right_edge = [&](const LaidGlyph& g) { return g.x + font().glyph(g.index, 20, GlyphStyle::Normal).advance; };
    for (const LaidGlyph& g : word.glyphs) EXPECT_LE(right_edge(g), 60.01f);
    // The first letter of the second line would not have fitted on the first.
    const LaidGlyph& next = word.glyphs[word.lines[0].size()];
    // The unbroken word has one glyph per character, so the first line's length is also the index
    // of the second line's first glyph. The subtraction leaves that glyph's advance alone.
    EXPECT_GT(right_edge(word.glyphs[word.lines[0].size() - 1]) + (right_edge(next) - next.x), 60);
    EXPECT_EQ(lines("一二三四", {0, 0, 100, 500}, 2), (Lines{"一二", "三四"})) << "at twice the size";
}

TEST_F(TextLayoutTest, OverflowAndTruncationFollowTheWidget) {
    text.set_font_size(20);
    const Rect narrow{0, 0, 45, 30};  // two ideographs wide, one line high
    EXPECT_EQ(lines("一二三四", narrow), (Lines{"一二"})) << "wrapped, then truncated to the height";
    text.set_vertical_overflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(lines("一二三四", narrow), (Lines{"一二", "三四"}));
    // Vertical overflow is still on from above; now the width no longer wraps either, so four
    // ideographs (80 pixels) stay on one line in a 45 pixel rectangle.
    text.set_horizontal_overflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(lines("一二三四", narrow), (Lines{"一二三四"}));

    // Truncation drops even the first line when it does not fit: nothing is shown.
    text.set_vertical_overflow(VerticalWrapMode::Truncate);
    EXPECT_EQ(lines("一二三四", {0, 0, 200, 10}), Lines{});
}

TEST_F(TextLayoutTest, LinesAreAlignedAndSpacedInTheRectangle) {
    text.set_font_size(20);
    text.set_text("一\n二");
    const Rect rect{100, 100, 200, 100};
    const FontMetrics m = font().metrics(20);

    text.set_alignment(TextAnchor::UpperLeft);
    TextLayout upper = layout_text(font(), text, rect, 1);
    // Three characters give two glyphs: the line break has none.
    ASSERT_EQ(upper.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(upper.glyphs[0].x, 100);
    // y grows upwards: the top edge is 100 + 100 = 200, and the first baseline lies one ascender
    // below it.
    EXPECT_FLOAT_EQ(upper.glyphs[0].baseline, 200 - m.ascender);
    EXPECT_FLOAT_EQ(upper.glyphs[0].baseline - upper.glyphs[1].baseline, m.line_height);

    text.set_line_spacing(2);
    TextLayout spaced = layout_text(font(), text, rect, 1);
    EXPECT_FLOAT_EQ(spaced.glyphs[0].baseline - spaced.glyphs[1].baseline, 2 * m.line_height);

    text.set_line_spacing(1);
    text.set_alignment(TextAnchor::LowerRight);
    TextLayout lower = layout_text(font(), text, rect, 1);
    const float advance = font().glyph(lower.glyphs[1].index, 20, GlyphStyle::Normal).advance;
    // The right edge is 100 + 200 = 300, so the glyph starts its own advance to the left of that.
    EXPECT_FLOAT_EQ(lower.glyphs[1].x, 300 - advance);
    EXPECT_FLOAT_EQ(lower.glyphs[1].baseline, 100 - m.descender);
}

TEST_F(TextLayoutTest, RichTextTagsStyleTheirCharactersWhenAllowed) {
    text.set_font_size(20);
    // Blue differs from both tag colours, so a fallback to the widget's colour can be told from a
    // tag still in force.
    text.set_color({0, 0, 1, 1});
    text.set_text("<b>粗</b><i>斜</i><color=#ff000080>红</color><color=green>绿</color><size=40>大</size><u>x");
    TextLayout rich = layout_text(font(), text, {0, 0, 1000, 100}, 1);
    ASSERT_EQ(rich.lines.size(), 1u);
    EXPECT_EQ(utf8(rich.lines[0]), "粗斜红绿大<u>x") << "an unknown tag stays as written";
    // Glyph indices count only shown characters, so recognised tags take no place: "粗" is 0, "大"
    // is 4 and the "<" of the unknown tag is 5.
    EXPECT_EQ(rich.glyphs[0].style, GlyphStyle::Bold);
    EXPECT_EQ(rich.glyphs[1].style, GlyphStyle::Italic);
    // The last two hex digits are alpha: 80 is 128. A colour without them is opaque, as the next
    // expectation shows.
    EXPECT_EQ(rich.glyphs[2].colour, (Color32{255, 0, 0, 128}));
    EXPECT_EQ(rich.glyphs[3].colour, (Color32{0, 128, 0, 255}));
    EXPECT_FLOAT_EQ(rich.glyphs[4].pixel_size, 40);
    EXPECT_EQ(rich.glyphs[5].colour, (Color32{0, 0, 255, 255})) << "closed tags fall back to the widget's colour";
    EXPECT_FLOAT_EQ(rich.glyphs[5].pixel_size, 20);

    text.set_rich_text(false);
    EXPECT_EQ(lines("<b>粗</b>", {0, 0, 1000, 100}), (Lines{"<b>粗</b>"}));
}

TEST(DecodeUtf8, MalformedBytesReadAsReplacementCharacters) {
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xAD escape.
    EXPECT_EQ(decode_utf8("a\xE4\xB8\xAD"
                          "b"),
              U"a中b");
    EXPECT_EQ(decode_utf8("\xF0\x9F\x98\x80"), U"\U0001F600");
    // Each byte of the broken sequence gives its own replacement character, not one for the whole
    // sequence.
    EXPECT_EQ(decode_utf8("x\xE4\xB8"), U"x\uFFFD\uFFFD") << "cut short";
    EXPECT_EQ(decode_utf8("\xC0\xAF"), U"\uFFFD\uFFFD") << "an overlong slash";
    // These bytes would decode to U+D800, which UTF-8 does not allow.
    EXPECT_EQ(decode_utf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD") << "a surrogate";
    EXPECT_EQ(decode_utf8("\xFF"), U"\uFFFD");
}

}  // namespace
}  // namespace engine::ui_test
