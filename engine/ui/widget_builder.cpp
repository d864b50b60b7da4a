/*
 * Creates UI objects under a given parent and adds their components; make_button calls make_text
 * for its caption.
 */
#include "engine/ui/widget_builder.h"

#include "engine/ui/image.h"

namespace engine {

Text& make_text(World& world, const char* name, Transform& parent, const char* caption) {
    Text& text = world.create_ui_object(name, &parent).add_component<Text>();
    text.set_text(caption);
    text.set_alignment(TextAnchor::MiddleCenter);
    return text;
}

Button& make_button(World& world, const char* name, Transform& parent, const char* caption, const char* caption_name) {
    GameObject& go = world.create_ui_object(name, &parent);
    Image& image = go.add_component<Image>();
    Button& button = go.add_component<Button>();
    button.set_target_graphic(&image);
    // The caption's parent is the button's own object, not `parent`, so it stays in the button's
    // hierarchy.
    make_text(world, caption_name, go.transform(), caption);
    return button;
}

}  // namespace engine
