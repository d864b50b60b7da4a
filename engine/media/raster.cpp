#include "engine/media/raster.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

Raster::Raster(int width, int height, Color32 background)
    : m_width(width), m_height(height), m_opaque(background.a == 255) {
    if (width < 1 || height < 1 || width > max_side || height > max_side)
        throw std::invalid_argument("a raster of " + std::to_string(width) + "x" + std::to_string(height) +
                                    " pixels: each side must be from 1 to " + std::to_string(max_side));
    m_pixels.assign(std::size_t(width) * std::size_t(height), background);
}

Color32 Raster::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    return m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)];
}

void Raster::fill_rect(Rect rect, Color32 colour) {
    const float x0 = std::max(rect.x, 0.0f), x1 = std::min(rect.x + rect.width, float(m_width));
    const float y0 = std::max(rect.y, 0.0f), y1 = std::min(rect.y + rect.height, float(m_height));
    if (!(x0 < x1) || !(y0 < y1) || colour.a == 0) return;
    const int first_x = int(std::floor(x0)), last_x = int(std::ceil(x1)) - 1;
    const int first_y = int(std::floor(y0)), last_y = int(std::ceil(y1)) - 1;
    // How much of pixel `p` the span [lo, hi) covers, 0 to 255.
    auto cover = [](int p, float lo, float hi) {
        const float c = std::min(hi, float(p + 1)) - std::max(lo, float(p));
        return int(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
    };
    for (int y = first_y; y <= last_y; ++y) {
        const int cy = cover(y, y0, y1);
        Color32* row = &m_pixels[std::size_t(y) * std::size_t(m_width)];
        blend_over(row[first_x], colour, (cover(first_x, x0, x1) * cy + 127) / 255);
        if (last_x > first_x) blend_over(row[last_x], colour, (cover(last_x, x0, x1) * cy + 127) / 255);
        if (last_x - first_x < 2) continue;
        Color32* const from = row + first_x + 1;
        Color32* const to = row + last_x;
        const int a = (int(colour.a) * cy + 127) / 255;
        if (a <= 0) continue;
        if (a >= 255) {
            std::fill(from, to, Color32{colour.r, colour.g, colour.b, 255});
        } else if (m_opaque) {
            // Over opaque pixels (every pixel of an opaque raster stays opaque): blend_over's
            // arithmetic for that case, in a loop without branches the compiler can vectorize.
            const int keep = 255 - a, r = int(colour.r) * a + 127, g = int(colour.g) * a + 127,
                      b = int(colour.b) * a + 127;
            for (Color32* p = from; p != to; ++p) {
                p->r = std::uint8_t((r + int(p->r) * keep) / 255);
                p->g = std::uint8_t((g + int(p->g) * keep) / 255);
                p->b = std::uint8_t((b + int(p->b) * keep) / 255);
            }
        } else {
            for (Color32* p = from; p != to; ++p) blend_over(*p, colour, cy);
        }
    }
}

std::vector<std::uint8_t> Raster::encode_png(PngEncodeOptions options) const {
    return engine::encode_png(m_pixels, m_width, m_height, m_opaque ? PngChannels::RGB : PngChannels::RGBA, options);
}

}  // namespace engine
