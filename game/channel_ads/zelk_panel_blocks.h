#pragma once
// The building blocks the channel framework builds its own panels from when a component is first
// attached: a panel, a text and a button, each with a fixed name, size and look, plus the edge
// inset placement of a rectangle inside its parent. They promise only the layout values they set;
// anything drawn (artwork, colours of panels and buttons) is left to the scene.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace channel_ads {

enum class RectEdge { Left, Right, Top, Bottom };

// Anchors the rectangle to one edge of its parent, `inset` units in from it, with `size` along
// that axis; the other axis is left as it was.
void set_inset_and_size_from_parent_edge(engine::RectTransform& rect, RectEdge edge, float inset, float size);

// A panel "name" under `parent`: rectangle and image, scale 1, anchored (0, 0), 800 × 600.
engine::GameObject& create_panel(engine::Transform& parent, const std::string& name);

// A text "Text" under `panel`: font size 45, black, centred both ways, anchored (0, 0), the
// panel's width and height, showing `caption`.
engine::GameObject& create_text(engine::GameObject& panel, const std::string& caption = {});

// A button "Button" under `panel`: rectangle, image, button and a text block with `caption`;
// scale 1, 225 × 75, 63 units up from the panel's bottom edge.
engine::GameObject& create_button(engine::GameObject& panel, const std::string& caption);

}  // namespace channel_ads
