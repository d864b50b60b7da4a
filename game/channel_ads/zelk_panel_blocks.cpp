/*
 * Creates a panel, a text and a button under a parent and sets their rectangles in code.
 * create_button works through two other helpers: the edge placement gives it its height and
 * vertical position, and create_text adds a caption that copies its size. Each creator returns a
 * reference to the new object, so the caller can adjust it further.
 */
#include "game/channel_ads/zelk_panel_blocks.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace channel_ads {

void set_inset_and_size_from_parent_edge(engine::RectTransform& rect, RectEdge edge, float inset, float size) {
    const bool horizontal = edge == RectEdge::Left || edge == RectEdge::Right;
    const bool far_edge = edge == RectEdge::Right || edge == RectEdge::Top;
    const float anchor = far_edge ? 1.0f : 0.0f;
    engine::Vector2 min = rect.anchor_min(), max = rect.anchor_max();
    engine::Vector2 position = rect.anchored_position(), size_delta = rect.size_delta();
    const engine::Vector2 pivot = rect.pivot();
    if (horizontal) {
        // With both anchors on the same point, the size delta along this axis is the full size.
        min.x = max.x = anchor;
        size_delta.x = size;
        position.x = far_edge ? -inset - size * (1 - pivot.x) : inset + size * pivot.x;
    } else {
        min.y = max.y = anchor;
        size_delta.y = size;
        // The position is that of the pivot, measured from the anchor. For inset 63, size 75 and a
        // pivot of 0.5, Bottom gives 63 + 37.5 = 100.5 and Top gives -100.5.
        position.y = far_edge ? -inset - size * (1 - pivot.y) : inset + size * pivot.y;
    }
    rect.set_anchor_min(min);
    rect.set_anchor_max(max);
    rect.set_size_delta(size_delta);
    rect.set_anchored_position(position);
}

engine::GameObject& create_panel(engine::Transform& parent, const std::string& name) {
    engine::GameObject& panel = parent.world().create_ui_object(name, &parent);
    engine::RectTransform& rect = *panel.rect_transform();
    rect.set_local_scale(engine::Vector3::one());
    rect.set_anchored_position({0, 0});
    rect.set_size(800, 600);
    panel.add_component<engine::Image>();
    return panel;
}

engine::GameObject& create_text(engine::GameObject& panel, const std::string& caption) {
    engine::GameObject& go = panel.world().create_ui_object("Text", &panel.transform());
    engine::Text& text = go.add_component<engine::Text>();
    text.set_font_size(45);
    text.set_color(engine::Color::black());
    text.set_alignment(engine::TextAnchor::MiddleCenter);
    text.set_text(caption);
    engine::RectTransform& rect = *go.rect_transform();
    rect.set_local_scale(engine::Vector3::one());
    rect.set_anchored_position({0, 0});
    // A panel without a rectangle leaves the text at its initial size.
    if (const engine::RectTransform* parent_rect = panel.rect_transform())
        rect.set_size(parent_rect->width(), parent_rect->height());
    return go;
}

engine::GameObject& create_button(engine::GameObject& panel, const std::string& caption) {
    engine::GameObject& go = panel.world().create_ui_object("Button", &panel.transform());
    engine::RectTransform& rect = *go.rect_transform();
    rect.set_local_scale(engine::Vector3::one());
    rect.set_anchored_position({0, 0});
    set_inset_and_size_from_parent_edge(rect, RectEdge::Bottom, 63, 75);
    // Passing the current height back changes only the width and keeps the 75 set by the edge
    // placement.
    rect.set_size(225, rect.height());
    engine::Image& image = go.add_component<engine::Image>();
    engine::Button& button = go.add_component<engine::Button>();
    button.set_target_graphic(&image);
    // The caption is sized after the button, so it takes the button's 225 × 75.
    create_text(go, caption);
    return go;
}

}  // namespace channel_ads
