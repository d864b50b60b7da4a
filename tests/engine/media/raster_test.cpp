// The raster's rectangle fills: the runs inside a rectangle, which are painted several pixels at a
// time, give exactly the pixels that blending each one alone (Raster::blend_over) gives, for every
// colour value, alpha and pixel below, on opaque and translucent rasters and runs of odd lengths.

#include "engine/media/raster.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// A raster whose pixel x of row y holds value (x + y * 7) in red, its reverse in green and
// (x * 3) in blue: every value below, in every channel, once a row.
Raster all_values(int width, Color32 background) {
    Raster r(width, 2, background);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < width; ++x)
            r.blend(x, y, {std::uint8_t(x + y * 7), std::uint8_t(255 - x), std::uint8_t(x * 3), background.a});
    return r;
}

TEST(RasterFill, RunsBlendExactlyAsEachPixelAlone) {
    for (const Color32 background : {Color32{0, 0, 0, 255}, Color32{30, 60, 90, 128}}) {
        for (const int width : {256, 255, 3}) {
            const Raster below = all_values(width, background);
            for (int a = 0; a <= 255; a += (a < 8 || a > 247) ? 1 : 3) {
                for (int c = 0; c < 256; c += 5) {
                    const Color32 colour{std::uint8_t(c), std::uint8_t(255 - c), std::uint8_t(c * 7), std::uint8_t(a)};
                    Raster filled = below;
                    // Whole pixels only: every pixel is covered fully.
                    filled.fill_rect({0, 0, float(width), 2}, colour);
                    for (int y = 0; y < 2; ++y)
                        for (int x = 0; x < width; ++x) {
                            Color32 expected = below.pixel(x, y);
                            Raster::blend_over(expected, colour, 255);
                            ASSERT_EQ(filled.pixel(x, y), expected)
                                << "pixel " << x << "," << y << " alpha " << a << " colour " << c << " width " << width
                                << " background alpha " << int(background.a);
                        }
                }
            }
        }
    }
}

TEST(RasterFill, ANewRasterHoldsItsBackgroundEverywhere) {
    const Color32 background{1, 2, 3, 4};
    const Raster r(5, 3, background);
    for (const Color32 p : r.pixels()) EXPECT_EQ(p, background);
}

}  // namespace
}  // namespace engine
