// PNG encode and decode throughput of a 512 × 512 RGBA texture that looks like game art: a sky
// gradient, flat shapes with hard edges, a grainy ground and a transparent border, in megapixels
// per second. The encode runs cover every filter choice at zlib level 1 (what the GIF cache writes)
// and libpng's own default (level 6, adaptive filters) for comparison; "ratio" is the PNG size over
// the raw pixel size.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "engine/media/texture.h"
#include "sample_random.h"

namespace {

using engine::Color32;
using engine::PngEncodeOptions;
using engine::PngFilter;
using engine::Texture2D;

constexpr int side = 512;

std::uint8_t to_byte(int value) { return static_cast<std::uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value)); }

Texture2D game_art() {
    Texture2D texture(side, side);
    wf_test::SampleRandom random(12345);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            Color32 c;
            if (y > side / 3) {
                // Sky: a smooth vertical gradient, dithered.
                const int d = random.in_range(-1, 1);
                c = {to_byte(90 + y / 4 + d), to_byte(140 + y / 6 + d), to_byte(235 + d), 255};
            } else {
                // Ground: earth colour with soft shading and fine grain.
                const double shade = 18 * std::sin(x * 0.05) * std::cos(y * 0.07) + 10 * std::sin((x + y) * 0.021);
                const int g = random.in_range(-4, 4) + static_cast<int>(shade);
                c = {to_byte(120 + g), to_byte(90 + g), to_byte(60 + g / 2), 255};
            }
            // A sun with a soft rim.
            const int dx = x - 380;
            const int dy = y - 420;
            const int r2 = dx * dx + dy * dy;
            if (r2 < 50 * 50) {
                c = {255, to_byte(250 - r2 / 80), 60, 255};
            }
            // A car body: flat paint with a vertical highlight gradient and a dark outline.
            if (x > 60 && x < 220 && y > 200 && y < 300) {
                const bool outline = x < 64 || x > 215 || y < 204 || y > 295;
                c = outline ? Color32{20, 20, 24, 255} : Color32{to_byte(160 + (y - 200)), 30, 30, 255};
            }
            // Road with lane marks.
            if (y > 40 && y < 90) {
                c = {60, 60, 66, 255};
                if (y > 62 && y < 68 && (x / 32) % 2 == 0) {
                    c = {240, 240, 240, 255};
                }
            }
            // Transparent border, as on a sprite sheet cell.
            if (x < 8 || y < 8 || x >= side - 8 || y >= side - 8) {
                c = {0, 0, 0, 0};
            }
            texture.set_pixel(x, y, c);
        }
    }
    return texture;
}

const Texture2D& art() {
    static const Texture2D texture = game_art();
    return texture;
}

void set_rate(benchmark::State& state) {
    state.counters["Mpx/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * side * side / 1e6, benchmark::Counter::kIsRate);
}

void encode(benchmark::State& state, PngEncodeOptions options) {
    std::size_t size = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> png = art().encode_to_png(options);
        size = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    set_rate(state);
    state.counters["ratio"] = static_cast<double>(size) / (side * side * 4.0);
}

void BM_PngEncode_Level1_None(benchmark::State& state) { encode(state, {1, PngFilter::None}); }
void BM_PngEncode_Level1_Sub(benchmark::State& state) { encode(state, {1, PngFilter::Sub}); }
void BM_PngEncode_Level1_Up(benchmark::State& state) { encode(state, {1, PngFilter::Up}); }
void BM_PngEncode_Level1_Average(benchmark::State& state) { encode(state, {1, PngFilter::Average}); }
void BM_PngEncode_Level1_Paeth(benchmark::State& state) { encode(state, {1, PngFilter::Paeth}); }
void BM_PngEncode_Level1_Adaptive(benchmark::State& state) { encode(state, {1, PngFilter::Adaptive}); }
void BM_PngEncode_Level6_Adaptive(benchmark::State& state) { encode(state, {6, PngFilter::Adaptive}); }
void BM_PngEncode_Default(benchmark::State& state) { encode(state, {}); }

BENCHMARK(BM_PngEncode_Level1_None)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode_Level1_Sub)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode_Level1_Up)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode_Level1_Average)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode_Level1_Paeth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode_Level1_Adaptive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode_Level6_Adaptive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode_Default)->Unit(benchmark::kMillisecond);

void BM_PngDecode(benchmark::State& state) {
    const std::vector<std::uint8_t> png = art().encode_to_png();
    Texture2D texture(side, side);
    for (auto _ : state) {
        if (!texture.load_image(png)) {
            state.SkipWithError(texture.load_error().c_str());
            break;
        }
        benchmark::DoNotOptimize(texture.pixels().data());
    }
    set_rate(state);
}
BENCHMARK(BM_PngDecode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
