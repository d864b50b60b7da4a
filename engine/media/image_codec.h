#pragma once
// Image file codecs behind textures: PNG and JPEG decoding (libpng, libjpeg) into RGBA8 pixels,
// and PNG encoding tuned for speed (the whole picture deflated at once by libdeflate). Pixels are
// held bottom row first, the texture's order.
// Limit: still images only; PNG and JPEG are told apart by their signatures, nothing else is read.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/media/color32.h"

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;  // bottom row first
};

// Decodes PNG or JPEG bytes. Images wider or taller than `max_side` are refused before any pixel
// memory is taken. On failure returns false, leaves `out` untouched and sets `error`.
bool decode_image(std::span<const std::uint8_t> bytes, int max_side, DecodedImage& out, std::string& error);

// Filter choice for PNG encoding: one filter for every row, or `Adaptive`, the filter per row
// whose bytes look smallest. `None` is the default: on game-art-like content with grain or
// dithering (GIF frames are dithered) it is both the fastest and the smallest at level 1; on
// perfectly smooth art `Sub` is smaller at about the same speed (bench/bench_image_codec.cpp and
// bench/bench_screenshot.cpp measure them).
enum class PngFilter { None, Sub, Up, Average, Paeth, Adaptive };

// How the filtered rows are compressed. `Deflate` is libdeflate at the options' level, which finds
// repeats anywhere; `Runs` (engine/media/run_deflate.h) looks only at the pixel to the left and the
// one above, several times faster on flat pictures (interfaces, the level view) and larger on
// grainy ones; it has no levels.
enum class PngCompression { Deflate, Runs };

struct PngEncodeOptions {
    int compression_level = 1;  // Deflate's level: 0 stores, 1 is the fastest, 9 and up to 12 the smallest
    PngFilter filter = PngFilter::None;
    PngCompression compression = PngCompression::Deflate;
};

// The options for painted, flat pictures: unfiltered rows, compressed as runs.
constexpr PngEncodeOptions flat_picture_png() { return {1, PngFilter::None, PngCompression::Runs}; }

enum class PngChannels { RGB, RGBA };

// The PNG file of `width` × `height` pixels (bottom row first); RGB drops alpha. Empty for a size
// that does not match the pixels, or when the compressor cannot be had.
std::vector<std::uint8_t> encode_png(std::span<const Color32> pixels, int width, int height, PngChannels channels,
                                     PngEncodeOptions options = {});

}  // namespace engine
