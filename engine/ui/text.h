#pragma once
// A text widget: the string it shows and how (font name and size, style, colour, alignment in its
// rectangle, what happens to lines that do not fit). Only screenshots measure and draw it
// (engine/ui/text_layout.h), with one CJK font whatever the font name says.

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    const std::string& text() const { return m_text; }
    void set_text(std::string text) { m_text = std::move(text); }

    const std::string& font() const { return m_font; }
    void set_font(std::string font) { m_font = std::move(font); }
    int font_size() const { return m_font_size; }
    void set_font_size(int size) { m_font_size = size; }
    FontStyle font_style() const { return m_font_style; }
    void set_font_style(FontStyle style) { m_font_style = style; }
    TextAnchor alignment() const { return m_alignment; }
    void set_alignment(TextAnchor alignment) { m_alignment = alignment; }
    HorizontalWrapMode horizontal_overflow() const { return m_horizontal; }
    void set_horizontal_overflow(HorizontalWrapMode mode) { m_horizontal = mode; }
    VerticalWrapMode vertical_overflow() const { return m_vertical; }
    void set_vertical_overflow(VerticalWrapMode mode) { m_vertical = mode; }
    float line_spacing() const { return m_line_spacing; }
    void set_line_spacing(float spacing) { m_line_spacing = spacing; }
    bool rich_text() const { return m_rich_text; }
    void set_rich_text(bool on) { m_rich_text = on; }

private:
    std::string m_text;
    std::string m_font = "Arial";
    int m_font_size = 14;
    FontStyle m_font_style = FontStyle::Normal;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode m_horizontal = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_vertical = VerticalWrapMode::Truncate;
    float m_line_spacing = 1;
    bool m_rich_text = true;
};

}  // namespace engine
