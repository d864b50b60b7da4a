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
        for (int x = first_x; x <= last_x; ++x) {
            const int c = (x == first_x || x == last_x) ? (cover(x, x0, x1) * cy + 127) / 255 : cy;
            blend_over(row[x], colour, c);
        }
    }
}

std::vector<std::uint8_t> Raster::encode_png(PngEncodeOptions options) const {
    return engine::encode_png(m_pixels, m_width, m_height, m_opaque ? PngChannels::RGB : PngChannels::RGBA, options);
}

}  // namespace engine
