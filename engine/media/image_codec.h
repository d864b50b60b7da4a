#pragma once
// Image file codecs behind textures: PNG and JPEG decoding (libpng, libjpeg) into RGBA8 pixels,
// and PNG encoding tuned for speed. Pixels are held bottom row first, the texture's order.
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

// Filter choice for PNG encoding. `Sub` is the default: as fast as `None` and it compresses game
// art much better (bench/bench_image_codec.cpp measures all of them).
enum class PngFilter { None, Sub, Up, Average, Paeth, Adaptive };

struct PngEncodeOptions {
    int compression_level = 1;  // zlib level, 0 to 9
    PngFilter filter = PngFilter::Sub;
};

enum class PngChannels { RGB, RGBA };

// The PNG file of `width` × `height` pixels (bottom row first); RGB drops alpha. Empty if libpng
// fails.
std::vector<std::uint8_t> encode_png(std::span<const Color32> pixels, int width, int height, PngChannels channels,
                                     PngEncodeOptions options = {});

}  // namespace engine
