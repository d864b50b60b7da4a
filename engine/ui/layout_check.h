#pragma once
// A screen's layout, checked as a person looking at it would: on each canvas, two visible widgets
// whose rectangles cross (each sticks out of the other: a text half over a button, a dialog's box
// over half a menu button) are an overlap, and a text whose lines do not all fit its rectangle is
// cut. A widget inside another (a caption on its button, a box on its panel) sits on it, which is
// what layering is; a widget over the whole canvas (a dimming cover, a full-screen panel) is drawn
// over all that came before it, so only what comes after it on that canvas is checked. Widgets are
// the graphics a screenshot draws (images, raw images, texts, not transparent, of active objects
// and enabled canvases) and the toggles and sliders it draws for their state. Limit: rotation is
// not applied, as in screenshots; a text's rich-text tags are not counted as its characters; a
// text in a scroll view scrolls, so only its overlaps count.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/media/font.h"

namespace engine {

class World;

struct LayoutFinding {
    enum class Kind { Overlap, TextCut };
    Kind kind = Kind::Overlap;
    std::string canvas;  // the root canvas's object name
    std::string first;   // the widgets' paths from the canvas ("Dialogs/ExitPanel/ExitPanelBox")
    std::string second;  // the other widget of an overlap; "" for a cut text
    std::string detail;  // what is wrong: "cut: 2 of 5 lines shown", "runs 12 px past the right"

    // "overlap MainMenuCanvas: A / B" or "text MainMenuCanvas: A cut: ...".
    std::string describe() const;
};

// The findings of the screen of `world` at `screen` pixels (the world's screen size when 0), in
// the order the canvases stack and their widgets are drawn. `font` measures the texts (the
// screenshot renderer's).
std::vector<LayoutFinding> check_layout(World& world, FontFace& font, Vector2 screen = {0, 0});

}  // namespace engine
