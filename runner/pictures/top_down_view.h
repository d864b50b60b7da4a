#pragma once
// The top-down view of a level: the ground plane seen from above, +x to the right and +z up the
// picture, fitted to the level's arena. It draws the arena (its floor and walls), the rivals'
// waypoint route, the checkpoint's route with the gate where it stands now, every car as an
// oriented box of its collider (the player's blue, rivals red, darker the more damage they have
// taken, a light band at the nose), wrecks in grey, and fire where a car burns; in the top-left
// corner the time left on the mission timer and the score (what the level's checkpoints and
// wrecked rivals have earned so far). It reads the level's objects as the gameplay scene builds
// them and changes nothing.
//
// Painting is flat (no anti-aliasing but the text's), so a picture has few colours and films of it
// compress well; the same state gives the same pixels. The film of a level (film.h) and a
// script's `shot` in a level (the view under the interface, as the level's 3D view) use it.

#include <vector>

#include "engine/core/math.h"
#include "engine/media/color32.h"
#include "engine/media/font.h"
#include "engine/media/raster.h"
#include "engine/ui/screenshot.h"

namespace engine {
class World;
}  // namespace engine

namespace runner {

// Whether a level is being played: the level manager is there with the mission of its level.
bool level_running(engine::World& world);

// Where the ground plane lands in a picture: a uniform scale and an offset, in pixels from the
// picture's bottom-left corner.
struct TopDownMapping {
    float scale = 1;       // pixels per metre
    float x0 = 0, z0 = 0;  // the plane's point at the area's bottom-left pixel corner
    int left = 0, bottom = 0;

    engine::Vector2 to_pixel(float x, float z) const {
        return {float(left) + (x - x0) * scale, float(bottom) + (z - z0) * scale};
    }
};

// The colours of the view, for the pictures and for tests that look for them.
namespace top_down_colours {
inline constexpr engine::Color32 Background{28, 34, 30, 255};
inline constexpr engine::Color32 Floor{52, 62, 55, 255};
inline constexpr engine::Color32 Wall{205, 205, 198, 255};
inline constexpr engine::Color32 WaypointRoute{84, 118, 168, 255};
inline constexpr engine::Color32 CheckpointRoute{128, 116, 52, 255};
inline constexpr engine::Color32 Checkpoint{255, 214, 0, 255};
inline constexpr engine::Color32 Player{64, 150, 255, 255};
inline constexpr engine::Color32 Rival{235, 72, 56, 255};
inline constexpr engine::Color32 Wreck{92, 88, 84, 255};
inline constexpr engine::Color32 Fire{255, 132, 0, 255};
inline constexpr engine::Color32 FireCore{255, 226, 80, 255};
inline constexpr engine::Color32 Panel{0, 0, 0, 255};
inline constexpr engine::Color32 Text{240, 240, 240, 255};
}  // namespace top_down_colours

// A car's colour for its role and its health share (1 unhurt, 0 wrecked): darkened with damage,
// to 40% of the role's colour at no health.
engine::Color32 car_colour(engine::Color32 role, float health_share);

class TopDownView {
public:
    // `font` draws the corner's text and must outlive the view.
    explicit TopDownView(engine::FontFace& font) : m_font(font) {}

    // The mapping the view uses for an area of width × height pixels at (left, bottom).
    TopDownMapping mapping(engine::World& world, int left, int bottom, int width, int height) const;

    // Whether the corner's band with the time left and the score is painted: the film's pictures
    // have it; the phone's screen leaves it to the interface's own counters.
    enum class Corner { Shown, Hidden };

    // Paints the level into the area of `into`; the area is cleared to the background first. With
    // no level running only the background is painted. Returns the mapping it painted with.
    TopDownMapping paint(engine::World& world, engine::Raster& into, int left, int bottom, int width, int height,
                         Corner corner = Corner::Shown);

    // The view alone, as a picture of its own; its mapping in `mapping` when given.
    engine::Raster render(engine::World& world, int width, int height, TopDownMapping* mapping = nullptr);

private:
    engine::FontFace& m_font;
};

// The screen as a shot shows it, the phone's screen: the interface, and in a level the top-down
// view where the 3D view of the level would be, filling the screen under the interface. `options`
// size the screen's picture (the report's reduced shot).
engine::Raster screen_with_level(engine::World& world, engine::ScreenRenderer& renderer,
                                 const engine::ShotOptions& options = {});

}  // namespace runner
