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

// Filter choice for PNG encoding. `None` is the default: on game-art-like content with grain or
// dithering (GIF frames are dithered) it is both the fastest and the smallest at zlib level 1;
// on perfectly smooth art `Sub` is some 15% smaller at about the same speed, and adaptive
// filtering costs twice the time for no gain (bench/bench_image_codec.cpp measures them all).
enum class PngFilter { None, Sub, Up, Average, Paeth, Adaptive };

struct PngEncodeOptions {
    int compression_level = 1;  // zlib level, 0 to 9
    PngFilter filter = PngFilter::None;
};

enum class PngChannels { RGB, RGBA };

// The PNG file of `width` × `height` pixels (bottom row first); RGB drops alpha. Empty if libpng
// fails.
std::vector<std::uint8_t> encode_png(std::span<const Color32> pixels, int width, int height, PngChannels channels,
                                     PngEncodeOptions options = {});

}  // namespace engine
