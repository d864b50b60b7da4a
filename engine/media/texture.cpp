/*
 * Keeps a texture's pixels as one row-by-row array, with bounds handling on single-pixel access,
 * and converts to and from image files. The format is a tag that leaves the storage unchanged, but
 * it decides which channels the PNG gets. Loading replaces size, format and pixels together, so
 * the array's length keeps matching width times height.
 */
#include "engine/media/texture.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
// Applies to textures made by the constructor; load_image has its own, lower limit.
constexpr int max_side = 16384;
}

const char* texture_format_name(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGBA32: return "RGBA32";
        case TextureFormat::ARGB32: return "ARGB32";
        case TextureFormat::RGB24: return "RGB24";
        case TextureFormat::Alpha8: return "Alpha8";
        case TextureFormat::DXT1: return "DXT1";
        case TextureFormat::DXT5: return "DXT5";
        case TextureFormat::ETC_RGB4: return "ETC_RGB4";
        case TextureFormat::ETC2_RGBA8: return "ETC2_RGBA8";
    }
    // Reached only by a value that matches none of the cases above.
    return "unknown";
}

Texture2D::Texture2D(int width, int height, TextureFormat format, MipChain mips)
    : m_width(width), m_height(height), m_format(format), m_mips(mips) {
    if (width < 1 || height < 1 || width > max_side || height > max_side) {
        throw std::invalid_argument("texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is outside 1 to " + std::to_string(max_side));
    }
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{0, 0, 0, 0});
}

Color32 Texture2D::get_pixel(int x, int y) const {
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    // The cast widens y before the multiplication, so the index is computed in std::size_t rather
    // than int.
    return m_pixels[static_cast<std::size_t>(y) * m_width + x];
}

void Texture2D::set_pixel(int x, int y, Color32 colour) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    m_pixels[static_cast<std::size_t>(y) * m_width + x] = colour;
}

bool Texture2D::load_image(std::span<const std::uint8_t> bytes) {
    // Decoding goes into a local image, so a failure can return before any size, format or pixel
    // member is touched.
    DecodedImage image;
    std::string error;
    if (!decode_image(bytes, max_decoded_side, image, error)) {
        m_load_error = std::move(error);
        return false;
    }
    m_width = image.width;
    m_height = image.height;
    // The earlier format is lost here: an RGB24 texture encodes as RGBA after a load. Name,
    // filter, wrap and mip settings stay.
    m_format = TextureFormat::RGBA32;
    m_pixels = std::move(image.pixels);
    m_load_error.clear();
    return true;
}

std::vector<std::uint8_t> Texture2D::encode_to_png(PngEncodeOptions options) const {
    const PngChannels channels = m_format == TextureFormat::RGB24 ? PngChannels::RGB : PngChannels::RGBA;
    return encode_png(m_pixels, m_width, m_height, channels, options);
}

}  // namespace engine
