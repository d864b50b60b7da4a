// GIF decode throughput of kit::gif::decode_gif against giflib's own bare decode loop (DGifSlurp:
// the LZW data of every image into index rasters, nothing composed) on the same files in the same
// run, and the PNG re-encoding of the decoded frames as the GIF cache writes them (engine default
// options: zlib level 1, no filter). Rates are in megapixels per second of shown frames (frames ×
// screen width × screen height), the same count for all three, so the figures compare directly.
//
// Two animations of 256 × 256 in 24 frames, made with giflib's encoder at start-up: "full", every
// frame a whole dithered picture; "sprite", one dithered picture and then a 96 × 96 sprite with a
// transparent surround moving over it, the frames cycling through the three disposal modes, which
// is what optimising encoders make of promotion animations.

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <span>
#include <vector>

#include "kit/gif/gif_decoder.h"

namespace {

constexpr int side = 256;
constexpr int frame_count = 24;
constexpr int sprite_side = 96;
constexpr int transparent_index = 255;

enum class Motion { Full, Sprite };

int write_bytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// A 6 × 6 × 6 colour cube and a grey ramp; index 255 is kept for transparency.
ColorMapObject* palette() {
    std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
    for (int i = 0; i < 216; ++i) {
        colours[i] = {static_cast<GifByteType>(i / 36 * 51), static_cast<GifByteType>(i / 6 % 6 * 51),
                      static_cast<GifByteType>(i % 6 * 51)};
    }
    for (int i = 216; i < 255; ++i) {
        const auto g = static_cast<GifByteType>((i - 216) * 255 / 38);
        colours[i] = {g, g, g};
    }
    return GifMakeMapObject(256, colours.data());
}

// A smooth picture quantised to the cube with random dithering, phase-shifted per frame.
void dithered_picture(GifByteType* raster, int width, int height, int phase, std::mt19937& random) {
    std::uniform_real_distribution<double> dither(-0.5, 0.5);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double r = 2.5 + 2.5 * std::sin((x + phase * 3) * 0.041);
            const double g = 2.5 + 2.5 * std::cos((y - phase * 2) * 0.033);
            const double b = 2.5 + 2.5 * std::sin((x + y + phase) * 0.027);
            const auto level = [&](double v) {
                return std::clamp(static_cast<int>(std::lround(v + dither(random))), 0, 5);
            };
            raster[y * width + x] = static_cast<GifByteType>(level(r) * 36 + level(g) * 6 + level(b));
        }
    }
}

GifByteType* new_raster(int width, int height) {
    return static_cast<GifByteType*>(std::malloc(static_cast<std::size_t>(width) * height));
}

std::vector<std::uint8_t> make_animation(Motion motion) {
    std::vector<std::uint8_t> bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, write_bytes, &error);
    gif->SWidth = side;
    gif->SHeight = side;
    gif->SColorResolution = 8;
    gif->SBackGroundColor = 0;
    gif->SColorMap = palette();
    std::mt19937 random(7);
    for (int f = 0; f < frame_count; ++f) {
        SavedImage* image = GifMakeSavedImage(gif, nullptr);
        GraphicsControlBlock control{};
        control.DelayTime = 8;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        control.DisposalMode = DISPOSE_DO_NOT;
        if (motion == Motion::Full || f == 0) {
            image->ImageDesc = {0, 0, side, side, false, nullptr};
            image->RasterBits = new_raster(side, side);
            dithered_picture(image->RasterBits, side, side, f, random);
        } else {
            const int left = (f * 7) % (side - sprite_side);
            const int top = (f * 5) % (side - sprite_side);
            image->ImageDesc = {left, top, sprite_side, sprite_side, false, nullptr};
            image->RasterBits = new_raster(sprite_side, sprite_side);
            dithered_picture(image->RasterBits, sprite_side, sprite_side, f * 11, random);
            const double radius = sprite_side / 2.0;
            for (int y = 0; y < sprite_side; ++y)
                for (int x = 0; x < sprite_side; ++x)
                    if (std::hypot(x - radius, y - radius) > radius)
                        image->RasterBits[y * sprite_side + x] = transparent_index;
            control.TransparentColor = transparent_index;
            const int modes[3] = {DISPOSE_DO_NOT, DISPOSE_BACKGROUND, DISPOSE_PREVIOUS};
            control.DisposalMode = modes[f % 3];
        }
        EGifGCBToSavedExtension(&control, gif, f);
    }
    // Loop for ever: the NETSCAPE2.0 block before the first image.
    SavedImage& first = gif->SavedImages[0];
    unsigned char netscape[] = "NETSCAPE2.0";
    unsigned char loop[] = {1, 0, 0};
    GifAddExtensionBlock(&first.ExtensionBlockCount, &first.ExtensionBlocks, APPLICATION_EXT_FUNC_CODE, 11, netscape);
    GifAddExtensionBlock(&first.ExtensionBlockCount, &first.ExtensionBlocks, CONTINUE_EXT_FUNC_CODE, 3, loop);
    if (EGifSpew(gif) == GIF_ERROR) std::abort();
    return bytes;
}

const std::vector<std::uint8_t>& animation(Motion motion) {
    static const std::vector<std::uint8_t> full = make_animation(Motion::Full);
    static const std::vector<std::uint8_t> sprite = make_animation(Motion::Sprite);
    return motion == Motion::Full ? full : sprite;
}

void set_rate(benchmark::State& state, Motion motion) {
    state.counters["Mpx/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * frame_count * side * side / 1e6, benchmark::Counter::kIsRate);
    state.counters["file_kB"] = static_cast<double>(animation(motion).size()) / 1024.0;
}

void BM_GifDecode_Kit(benchmark::State& state, Motion motion) {
    const std::vector<std::uint8_t>& bytes = animation(motion);
    for (auto _ : state) {
        kit::gif::DecodedGif gif = kit::gif::decode_gif(bytes);
        if (!gif.ok() || gif.frames.size() != frame_count) {
            state.SkipWithError(gif.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(gif.frames.back().texture->pixels().data());
    }
    set_rate(state, motion);
}

struct MemoryInput {
    const std::vector<std::uint8_t>* bytes;
    std::size_t position;
};

int read_bytes(GifFileType* gif, GifByteType* buffer, int length) {
    auto* in = static_cast<MemoryInput*>(gif->UserData);
    const std::size_t count = std::min(static_cast<std::size_t>(length), in->bytes->size() - in->position);
    std::memcpy(buffer, in->bytes->data() + in->position, count);
    in->position += count;
    return static_cast<int>(count);
}

void BM_GifDecode_GiflibSlurp(benchmark::State& state, Motion motion) {
    const std::vector<std::uint8_t>& bytes = animation(motion);
    for (auto _ : state) {
        MemoryInput input{&bytes, 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&input, read_bytes, &error);
        if (!gif || DGifSlurp(gif) == GIF_ERROR || gif->ImageCount != frame_count) {
            state.SkipWithError("DGifSlurp failed");
            if (gif) DGifCloseFile(gif, &error);
            break;
        }
        benchmark::DoNotOptimize(gif->SavedImages[frame_count - 1].RasterBits);
        DGifCloseFile(gif, &error);
    }
    set_rate(state, motion);
}

void BM_GifFrames_PngEncode(benchmark::State& state, Motion motion) {
    const kit::gif::DecodedGif gif = kit::gif::decode_gif(animation(motion));
    if (!gif.ok()) {
        state.SkipWithError(gif.error.c_str());
        return;
    }
    std::size_t png_bytes = 0;
    for (auto _ : state) {
        png_bytes = 0;
        for (const kit::gif::GifFrame& frame : gif.frames) {
            std::vector<std::uint8_t> png = frame.texture->encode_to_png();
            png_bytes += png.size();
            benchmark::DoNotOptimize(png.data());
        }
    }
    set_rate(state, motion);
    state.counters["png_kB"] = static_cast<double>(png_bytes) / 1024.0;
}

BENCHMARK_CAPTURE(BM_GifDecode_Kit, full, Motion::Full)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GifDecode_GiflibSlurp, full, Motion::Full)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GifDecode_Kit, sprite, Motion::Sprite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GifDecode_GiflibSlurp, sprite, Motion::Sprite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GifFrames_PngEncode, full, Motion::Full)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GifFrames_PngEncode, sprite, Motion::Sprite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
