#pragma once
// A 2D texture as the game sees it: a size, a format tag and RGBA8 pixels, which it can decode from
// PNG or JPEG bytes (taking the image's own size) and encode to PNG. Pixels are addressed from the
// bottom-left corner, as in the engine the game was written for: get_pixel(0, 0) is the bottom-left
// pixel and the pixel storage holds the bottom row first. Limit: headless, so a compressed format
// (DXT1, ETC...) is only a tag; its pixels are kept as RGBA8 like every other format.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/media/color32.h"
#include "engine/media/image_codec.h"

namespace engine {

enum class TextureFormat { RGBA32, ARGB32, RGB24, Alpha8, DXT1, DXT5, ETC_RGB4, ETC2_RGBA8 };

const char* texture_format_name(TextureFormat format);

enum class MipChain { None, Full };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

class Texture2D {
public:
    // Largest width or height that load_image accepts, so a hostile header cannot make the
    // decoder allocate gigabytes.
    static constexpr int max_decoded_side = 8192;

    // Width and height from 1 to 16384, or std::invalid_argument. Pixels start transparent black.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, MipChain mips = MipChain::Full);

    int width() const { return m_width; }
    int height() const { return m_height; }
    TextureFormat format() const { return m_format; }
    MipChain mip_chain() const { return m_mips; }

    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }
    FilterMode filter_mode() const { return m_filter; }
    void set_filter_mode(FilterMode mode) { m_filter = mode; }
    WrapMode wrap_mode() const { return m_wrap; }
    void set_wrap_mode(WrapMode mode) { m_wrap = mode; }

    // Coordinates outside the texture are clamped to its edge.
    Color32 get_pixel(int x, int y) const;
    // Coordinates outside the texture are ignored.
    void set_pixel(int x, int y, Color32 colour);
    // width × height pixels, bottom row first.
    std::span<const Color32> pixels() const { return m_pixels; }
    std::span<Color32> pixels() { return m_pixels; }

    // Decodes a PNG or JPEG file's bytes. On success the texture takes the image's size and the
    // RGBA32 format and load_error() is empty. On failure (not an image, damaged, too large) the
    // texture is left exactly as it was, the result is false and load_error() says why.
    bool load_image(std::span<const std::uint8_t> bytes);
    const std::string& load_error() const { return m_load_error; }

    // PNG file bytes of the pixels (RGB for RGB24 textures, RGBA otherwise); empty only if
    // libpng fails, which it does not for a valid texture.
    std::vector<std::uint8_t> encode_to_png(PngEncodeOptions options = {}) const;

private:
    int m_width;
    int m_height;
    TextureFormat m_format;
    MipChain m_mips;
    std::string m_name;
    FilterMode m_filter = FilterMode::Bilinear;
    WrapMode m_wrap = WrapMode::Repeat;
    std::vector<Color32> m_pixels;
    std::string m_load_error;
};

}  // namespace engine
