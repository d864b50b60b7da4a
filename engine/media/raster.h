#pragma once
// A raster is a picture being painted: width × height RGBA8 pixels, bottom row first with y up,
// the order of texture pixels and of the PNG encoder, so a finished raster is saved as it is.
// Painting puts straight-alpha colour over what is there ("over" compositing) in integer
// arithmetic, so the same strokes give the same bytes on every machine. Limit: no clipping other
// than the raster's own edges; pixels are not premultiplied.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/media/color32.h"
#include "engine/media/image_codec.h"

namespace engine {

class Raster {
public:
    // Largest width or height of a raster (a quarter of a gigabyte of pixels at most).
    static constexpr int max_side = 8192;

    // Every pixel starts as `background`. Throws std::invalid_argument for a side that is not
    // from 1 to max_side.
    Raster(int width, int height, Color32 background);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // width × height pixels, bottom row first.
    std::span<const Color32> pixels() const { return m_pixels; }
    // The pixel at (x, y) from the bottom-left corner; transparent black outside the raster.
    Color32 pixel(int x, int y) const;

    // Paints `colour` over the pixel at (x, y), its alpha scaled by `coverage` (0 to 255).
    // Outside the raster nothing happens.
    void blend(int x, int y, Color32 colour, int coverage = 255) {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
        blend_over(m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)], colour, coverage);
    }
    // Paints a rectangle given in pixels; a pixel its edge crosses is covered in proportion.
    void fill_rect(Rect rect, Color32 colour);

    // The PNG file: RGB when the background was opaque (painting over opaque pixels keeps them
    // opaque), RGBA otherwise. Painted pictures are flat, so their runs are what is compressed by default.
    std::vector<std::uint8_t> encode_png(PngEncodeOptions options = flat_picture_png()) const;

    // `colour` with its alpha scaled by `coverage` (0 to 255), over `pixel`.
    static void blend_over(Color32& pixel, Color32 colour, int coverage);

private:
    int m_width;
    int m_height;
    bool m_opaque;
    std::vector<Color32> m_pixels;
};

inline void Raster::blend_over(Color32& d, Color32 s, int coverage) {
    const int a = (int(s.a) * coverage + 127) / 255;
    if (a <= 0) return;
    if (a >= 255) {
        d = {s.r, s.g, s.b, 255};
        return;
    }
    const int keep = 255 - a;
    if (d.a == 255) {
        d.r = std::uint8_t((int(s.r) * a + int(d.r) * keep + 127) / 255);
        d.g = std::uint8_t((int(s.g) * a + int(d.g) * keep + 127) / 255);
        d.b = std::uint8_t((int(s.b) * a + int(d.b) * keep + 127) / 255);
        return;
    }
    // Straight alpha over a translucent pixel: the result's colour is the alpha-weighted mean.
    const int below = int(d.a) * keep;  // scaled by 255
    const int out_a = a * 255 + below;  // scaled by 255
    d.r = std::uint8_t((int(s.r) * a * 255 + int(d.r) * below + out_a / 2) / out_a);
    d.g = std::uint8_t((int(s.g) * a * 255 + int(d.g) * below + out_a / 2) / out_a);
    d.b = std::uint8_t((int(s.b) * a * 255 + int(d.b) * below + out_a / 2) / out_a);
    d.a = std::uint8_t((out_a + 127) / 255);
}

}  // namespace engine
