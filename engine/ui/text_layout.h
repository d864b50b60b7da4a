#pragma once
// Text layout: where the glyphs of a text widget go in its rectangle on the screen. The string is
// read as UTF-8 (with the rich-text tags <b>, <i>, <color=#rrggbb[aa]> or a colour name and
// <size=N> when the widget allows rich text; other tags stay as written), split at line breaks,
// and wrapped at the rectangle's width when the widget wraps: between words, around Chinese and
// Japanese characters (never before closing or after opening punctuation), and inside a word that
// is wider than the line. Lines that do not fit the height are dropped when the widget truncates.
// Each line is aligned in the rectangle and the block of lines as the alignment says; the pitch
// of lines is the font's line height times the widget's line spacing.
// Limit: no kerning or shaping (see engine/media/font.h); a <size> tag changes one line's height,
// not the font the rest of the line uses.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/media/color32.h"
#include "engine/media/font.h"

namespace engine {

class Text;

struct LaidGlyph {
    std::uint32_t index = 0;  // in the font face
    float pixel_size = 0;
    GlyphStyle style = GlyphStyle::Normal;
    Color32 colour;  // the widget's colour or its tag's, not yet times canvas-group alpha
    float x = 0;     // the pen on the screen, in pixels (y up)
    float baseline = 0;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    // The text of each line that is shown, after wrapping and truncation (tags removed).
    std::vector<std::u32string> lines;
};

// Lays `text` out in `rect` (screen pixels, y up), its sizes multiplied by `scale` (screen pixels
// per canvas unit).
TextLayout layout_text(FontFace& font, const Text& text, Rect rect, float scale);

// The code points of a UTF-8 string; a malformed byte reads as U+FFFD.
std::u32string decode_utf8(const std::string& text);

}  // namespace engine
