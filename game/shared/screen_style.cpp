/*
 * Builds UI elements in the world it is given and returns the component a caller goes on to
 * change. The builders create an object, fix its rectangle through place() or stretch(), then set
 * colour and text; bar() starts from panel(), and button() finishes through dress(). No state is
 * kept here between calls.
 */
#include "game/shared/screen_style.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/widget_builder.h"

namespace shared::style {

// Both anchors get the same point, so the size delta is the element's own size, whatever the
// parent's. With a centred anchor and pivot, position {0, 100} and size {200, 50} span x -100 to
// 100 and y 75 to 125 from the parent's centre.
void place(engine::RectTransform& rect, const Place& where) {
    rect.set_anchor_min(where.anchor);
    rect.set_anchor_max(where.anchor);
    rect.set_pivot(where.pivot);
    rect.set_anchored_position(where.position);
    rect.set_size_delta(where.size);
}

engine::GameObject& screen_canvas(engine::World& world, const char* name) {
    engine::GameObject& root = world.create_ui_object(name);
    root.add_component<engine::Canvas>();
    engine::CanvasScaler& scaler = root.add_component<engine::CanvasScaler>();
    scaler.set_ui_scale_mode(engine::ScaleMode::ScaleWithScreenSize);
    scaler.set_reference_resolution({1280, 720});
    return root;
}

// With the anchors on opposite corners the size delta is a difference from the parent's size; zero
// keeps the element equal to its parent when that is resized.
void stretch(engine::RectTransform& rect) {
    rect.set_anchor_min({0, 0});
    rect.set_anchor_max({1, 1});
    rect.set_pivot({0.5f, 0.5f});
    rect.set_anchored_position({0, 0});
    rect.set_size_delta({0, 0});
}

engine::Image& panel(engine::World& world, const std::string& name, engine::Transform& parent, engine::Color colour,
                     const Place& where) {
    engine::GameObject& go = world.create_ui_object(name, &parent);
    place(*go.rect_transform(), where);
    engine::Image& image = go.add_component<engine::Image>();
    image.set_color(colour);
    return image;
}

engine::Image& cover(engine::World& world, const std::string& name, engine::Transform& parent, engine::Color colour) {
    engine::GameObject& go = world.create_ui_object(name, &parent);
    stretch(*go.rect_transform());
    engine::Image& image = go.add_component<engine::Image>();
    image.set_color(colour);
    return image;
}

engine::Text& label(engine::World& world, const std::string& name, engine::Transform& parent, const std::string& text,
                    int size, const Place& where, engine::TextAnchor alignment, engine::Color colour) {
    engine::Text& t = engine::make_text(world, name.c_str(), parent, text.c_str());
    place(*t.game_object().rect_transform(), where);
    t.set_font_size(size);
    t.set_alignment(alignment);
    t.set_color(colour);
    // A label is part of the picture; presses go to what lies under it.
    t.set_raycast_target(false);
    return t;
}

engine::Text* dress(engine::GameObject& widget, engine::Color colour, int caption_size) {
    if (engine::Image* image = widget.get_component<engine::Image>()) image->set_color(colour);
    // Inactive objects are searched too, so a caption that is switched off at the time still gets
    // its look.
    engine::Text* text = widget.get_component_in_children<engine::Text>(engine::IncludeInactive::Yes);
    if (text) {
        // This replaces the placement the caption had. It fills its own parent, which is the
        // widget when the caption sits directly under it.
        stretch(*text->game_object().rect_transform());
        text->set_font_size(caption_size);
        text->set_color(palette::Text);
    }
    return text;
}

engine::Button& button(engine::World& world, const std::string& name, engine::Transform& parent,
                       const std::string& caption, engine::Color colour, const Place& where, int caption_size) {
    engine::Button& b = engine::make_button(world, name.c_str(), parent, caption.c_str());
    place(*b.game_object().rect_transform(), where);
    if (engine::Text* text = dress(b.game_object(), colour, caption_size)) {
        text->set_font_style(engine::FontStyle::Bold);
        text->set_raycast_target(false);
    }
    return b;
}

engine::Image& bar(engine::World& world, const std::string& name, engine::Transform& parent, float fill,
                   engine::Color colour, const Place& where) {
    // The track takes the place and the fill is its child, so moving or resizing the track carries
    // the fill along.
    engine::Image& track = panel(world, name, parent, palette::Muted, where);
    engine::GameObject& filled = world.create_ui_object(name + "Fill", &track.transform());
    stretch(*filled.rect_transform());
    engine::Image& image = filled.add_component<engine::Image>();
    image.set_color(colour);
    image.set_type(engine::ImageType::Filled);
    image.set_fill_method(engine::FillMethod::Horizontal);
    // The amount cuts the drawn width and leaves the rectangle alone: 0.25 on a track 400 wide
    // colours 100 units. The fill is returned, not the track, so a caller can change the amount
    // later.
    image.set_fill_amount(fill);
    return image;
}

}  // namespace shared::style
