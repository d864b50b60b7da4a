#pragma once
// Screenshots of the interface: the screen as the player would see it at this moment of the
// launch. Every active, enabled screen-space root canvas is drawn, from the bottom of the stack
// that screen_canvases() gives (camera canvases under overlay ones, then by sorting order, a tie
// to the canvas made later), each as its hierarchy in sibling order with a parent under its
// children. Presses are hit-tested in the same order (engine/ui/hit_test.h). Each widget takes the rectangle its rect transform and the
// canvas scaler give it on the screen size (engine/ui/screen_rect.h). Images show their sprite
// tinted by their colour, or their colour alone, with their type, fill amount and fill method;
// raw images show their texture; texts are drawn with FreeType (engine/ui/text_layout.h) in their
// size, colour, style, alignment and wrap modes; outlines go under their graphic. Alpha is the
// graphic's times its canvas groups'. Inactive objects, disabled canvases and disabled graphics
// are not drawn. The same state gives the same pixels and the same PNG bytes: nothing reads the
// clock, and the font is rendered with fixed settings.
//
// Texts use one CJK-capable font, WenQuanYi Micro Hei, whatever font name they carry; bold and
// italic are synthesized from it. This engine's toggle and slider have no graphics of their own for
// their state, so the renderer draws it: a check box at the toggle's left, ticked while it is on;
// across a slider's middle a track, filled from the left to its value, with a handle while the
// slider can be dragged.
//
// Limit: only the interface (no 3D world, no camera); no rotation, masks or colour transitions of
// buttons; sliced and tiled images have no borders (sprites carry none), so sliced is drawn simple.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/media/color32.h"
#include "engine/media/font.h"
#include "engine/media/raster.h"

namespace engine {

class World;

// The share of the screen's size a reduced shot is drawn at by default (480 × 270 for 1920 × 1080):
// the picture of a step in a report.
inline constexpr float kReducedShotScale = 0.25f;

struct ShotOptions {
    // The screen in pixels; 0 takes the world's screen size.
    int width = 0;
    int height = 0;
    // The picture at this share of the screen's size, each side rounded (at least one pixel): the
    // screen laid out at its full size and drawn smaller, texts at their smaller size, so it shows
    // what the whole screen shows, at a sixteenth of the pixels for a quarter. 1 draws it whole.
    float scale = 1;
    // What shows where no canvas draws: the cleared screen behind the interface.
    Color32 background{0, 0, 0, 255};
    // How the PNG file is compressed.
    PngEncodeOptions png = flat_picture_png();

    // A reduced shot of the world's screen.
    static ShotOptions reduced(float scale = kReducedShotScale) {
        ShotOptions options;
        options.scale = scale;
        return options;
    }
};

class ScreenRenderer {
public:
    // Opens the font at once, so a missing font is reported before the first shot: throws
    // std::runtime_error saying what to install (see FontFace::find_cjk_font). An empty path
    // uses the system's CJK font.
    explicit ScreenRenderer(const std::filesystem::path& font_file = {});
    ~ScreenRenderer();
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    // The screen of `world` as drawn now. Throws std::invalid_argument for a screen size, or a
    // picture size after the scale, that is not from 1 to Raster::max_side, or a scale that is not
    // a positive number.
    Raster render(World& world, const ShotOptions& options = {});
    // The PNG file of render().
    std::vector<std::uint8_t> render_png(World& world, const ShotOptions& options = {});
    // Writes the PNG file: first beside it, then renamed into place, so `file` is either the whole
    // new picture or untouched. Throws std::runtime_error naming the file when it cannot be written.
    void write_png(World& world, const std::filesystem::path& file, const ShotOptions& options = {});

    FontFace& font() { return *m_font; }

private:
    std::unique_ptr<FontFace> m_font;
};

// Writes a screenshot of `world` to `file` with a renderer made at the first call and kept for the
// process (a launch is a process), so the font is opened once. Throws as ScreenRenderer does.
void write_screenshot(World& world, const std::filesystem::path& file, const ShotOptions& options = {});

}  // namespace engine
