#pragma once
// The look of the game's own screens (main menu, vehicle and level selection) and of the parts
// other subsystems add to them (the ad layer's prompts, the promotion's buttons, the game
// settings): one palette and a few builders for the shapes they share, so the screens read alike
// in a screenshot. Every builder places its element with explicit anchors, pivot, position and
// size in the 1280 × 720 units of the screens' canvases; nothing here wires a listener. Limit:
// there is no artwork, so a shape is a coloured rectangle with a text.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace shared::style {

namespace palette {
inline constexpr engine::Color Backdrop{0.09f, 0.11f, 0.15f, 1};
inline constexpr engine::Color Band{0.14f, 0.17f, 0.23f, 1};
inline constexpr engine::Color Panel{0.17f, 0.21f, 0.28f, 1};
inline constexpr engine::Color Dim{0, 0, 0, 0.7f};
inline constexpr engine::Color Primary{0.95f, 0.55f, 0.13f, 1};    // play, buy
inline constexpr engine::Color Secondary{0.22f, 0.44f, 0.70f, 1};  // the other buttons
inline constexpr engine::Color Reward{0.20f, 0.62f, 0.33f, 1};     // rewarded video
inline constexpr engine::Color Danger{0.78f, 0.20f, 0.18f, 1};     // exit, lock
inline constexpr engine::Color Muted{0.33f, 0.36f, 0.42f, 1};      // locked, bar track
inline constexpr engine::Color Text{0.96f, 0.96f, 0.94f, 1};
inline constexpr engine::Color Gold{1.0f, 0.80f, 0.25f, 1};
}  // namespace palette

// Anchors, pivot, anchored position and size of an element, in one call.
struct Place {
    engine::Vector2 anchor{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position{0, 0};
    engine::Vector2 size{100, 100};
};
void place(engine::RectTransform& rect, const Place& place);
// A root canvas "name" for a screen, scaled from 1280 × 720.
engine::GameObject& screen_canvas(engine::World& world, const char* name);
// Covers the whole parent.
void stretch(engine::RectTransform& rect);

// A rectangle of one colour.
engine::Image& panel(engine::World& world, const std::string& name, engine::Transform& parent, engine::Color colour,
                     const Place& where);
// A full-parent rectangle (a backdrop or a dimming overlay).
engine::Image& cover(engine::World& world, const std::string& name, engine::Transform& parent, engine::Color colour);
// A text of `size` points in its rectangle.
engine::Text& label(engine::World& world, const std::string& name, engine::Transform& parent, const std::string& text,
                    int size, const Place& where, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    engine::Color colour = palette::Text);
// Gives a widget, built here or by a subsystem's builder, the screens' look: its image in
// `colour`, its caption (the first text on it or below it) covering it in `caption_size` points
// of the palette's text colour. The caption, or null when it has none.
engine::Text* dress(engine::GameObject& widget, engine::Color colour, int caption_size);
// A coloured button with a centred caption covering it.
engine::Button& button(engine::World& world, const std::string& name, engine::Transform& parent,
                       const std::string& caption, engine::Color colour, const Place& where, int caption_size = 30);
// A horizontal bar: a muted track with a filled image over it, `fill` of 0..1 of it coloured.
engine::Image& bar(engine::World& world, const std::string& name, engine::Transform& parent, float fill,
                   engine::Color colour, const Place& where);

}  // namespace shared::style
