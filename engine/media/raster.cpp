#include "engine/media/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Sixteen bytes (four pixels), and eight lanes of sixteen bits, for the loops below; the compiler
// turns them into vector instructions where the machine has them.
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));
using Wide8 = std::uint16_t __attribute__((vector_size(16)));

// Fills pixels with one colour, four at a time.
void fill_pixels(Color32* from, Color32* to, Color32 colour) {
    std::size_t n = std::size_t(to - from);
    std::uint8_t* p = reinterpret_cast<std::uint8_t*>(from);
    std::uint8_t four[16];
    for (int i = 0; i < 4; ++i) std::memcpy(four + 4 * i, &colour, 4);
    for (; n >= 4; n -= 4, p += 16) std::memcpy(p, four, 16);
    for (; n > 0; --n, p += 4) std::memcpy(p, &colour, 4);
}

// `colour` at alpha `a` (1 to 254) over opaque pixels, which stay opaque: blend_over's arithmetic
// for that case, (c * a + p * (255 - a) + 127) / 255 for each channel, two pixels at a time in
// sixteen-bit lanes. The sum is below 65535, where (x + 1 + (x >> 8)) >> 8 is x / 255 exactly; an
// alpha of 255 comes out 255.
void blend_over_opaque(Color32* from, Color32* to, Color32 colour, int a) {
    const int keep = 255 - a;
    const std::uint16_t r = std::uint16_t(colour.r * a + 127), g = std::uint16_t(colour.g * a + 127),
                        b = std::uint16_t(colour.b * a + 127), opaque = std::uint16_t(255 * a + 127);
    const Wide8 add = {r, g, b, opaque, r, g, b, opaque};
    const Wide8 times = {std::uint16_t(keep), std::uint16_t(keep), std::uint16_t(keep), std::uint16_t(keep),
                         std::uint16_t(keep), std::uint16_t(keep), std::uint16_t(keep), std::uint16_t(keep)};
    std::size_t n = std::size_t(to - from);
    std::uint8_t* p = reinterpret_cast<std::uint8_t*>(from);
    for (; n >= 2; n -= 2, p += 8) {
        Bytes8 bytes;
        std::memcpy(&bytes, p, 8);
        const Wide8 x = __builtin_convertvector(bytes, Wide8) * times + add;
        const Bytes8 out = __builtin_convertvector((x + 1 + (x >> 8)) >> 8, Bytes8);
        std::memcpy(p, &out, 8);
    }
    if (n) {
        Color32& last = *reinterpret_cast<Color32*>(p);
        last.r = std::uint8_t((r + int(last.r) * keep) / 255);
        last.g = std::uint8_t((g + int(last.g) * keep) / 255);
        last.b = std::uint8_t((b + int(last.b) * keep) / 255);
    }
}

}  // namespace

Raster::Raster(int width, int height, Color32 background)
    : m_width(width), m_height(height), m_opaque(background.a == 255) {
    if (width < 1 || height < 1 || width > max_side || height > max_side)
        throw std::invalid_argument("a raster of " + std::to_string(width) + "x" + std::to_string(height) +
                                    " pixels: each side must be from 1 to " + std::to_string(max_side));
    // One row, then copies of it: the copies go as whole blocks of memory.
    m_pixels.reserve(std::size_t(width) * std::size_t(height));
    m_pixels.assign(std::size_t(width), background);
    for (int y = 1; y < height; ++y) m_pixels.insert(m_pixels.end(), m_pixels.begin(), m_pixels.begin() + width);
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
            fill_pixels(from, to, Color32{colour.r, colour.g, colour.b, 255});
        } else if (m_opaque) {
            // Every pixel of an opaque raster stays opaque.
            blend_over_opaque(from, to, colour, a);
        } else {
            for (Color32* p = from; p != to; ++p) blend_over(*p, colour, cy);
        }
    }
}

std::vector<std::uint8_t> Raster::encode_png(PngEncodeOptions options) const {
    // The qualifier is needed because the member's own name hides the free function.
    return engine::encode_png(m_pixels, m_width, m_height, m_opaque ? PngChannels::RGB : PngChannels::RGBA, options);
}

}  // namespace engine
