#include "engine/media/image_codec.h"

// jpeglib.h needs FILE and size_t declared first.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace engine {

namespace {

bool is_png(std::span<const std::uint8_t> bytes) { return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0; }

bool is_jpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::string size_refusal(std::uint32_t width, std::uint32_t height, int max_side) {
    return "image of " + std::to_string(width) + "x" + std::to_string(height) + " is larger than " +
           std::to_string(max_side) + "x" + std::to_string(max_side);
}

bool decode_png(std::span<const std::uint8_t> bytes, int max_side, DecodedImage& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        error = std::string("PNG: ") + image.message;
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(max_side) ||
        image.height > static_cast<png_uint_32>(max_side)) {
        error = "PNG: " + size_refusal(image.width, image.height, max_side);
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<Color32> pixels(static_cast<std::size_t>(image.width) * image.height);
    // A negative row stride asks libpng for the bottom row first, the texture's order.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr) == 0) {
        error = std::string("PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    return true;
}

struct JpegErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

extern "C" void on_jpeg_error(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings (a truncated file, extra bytes) are not worth a line on stderr; the image still decodes.
extern "C" void on_jpeg_message(j_common_ptr, int) {}

// Returns false with `errors.message` set. No object with a destructor lives in this frame, so
// the longjmp out of libjpeg skips nothing; `pixels` belongs to the caller.
bool decode_jpeg_rows(std::span<const std::uint8_t> bytes, int max_side, std::vector<Color32>& pixels, int& width,
                      int& height, JpegErrorManager& errors) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = on_jpeg_error;
    errors.manager.emit_message = on_jpeg_message;
    errors.message[0] = '\0';
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > static_cast<JDIMENSION>(max_side) ||
        info.image_height > static_cast<JDIMENSION>(max_side)) {
        const std::string refusal = size_refusal(info.image_width, info.image_height, max_side);
        std::snprintf(errors.message, sizeof errors.message, "%s", refusal.c_str());
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    while (info.output_scanline < info.output_height) {
        // The first scanline is the top row; the texture keeps the bottom row first.
        Color32* row = pixels.data() + static_cast<std::size_t>(height - 1 - static_cast<int>(info.output_scanline)) *
                                           static_cast<std::size_t>(width);
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row)};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool decode_jpeg(std::span<const std::uint8_t> bytes, int max_side, DecodedImage& out, std::string& error) {
    JpegErrorManager errors;
    std::vector<Color32> pixels;
    int width = 0;
    int height = 0;
    if (!decode_jpeg_rows(bytes, max_side, pixels, width, height, errors)) {
        error = std::string("JPEG: ") + errors.message;
        return false;
    }
    out.width = width;
    out.height = height;
    out.pixels = std::move(pixels);
    return true;
}

extern "C" void on_png_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
extern "C" void on_png_warning(png_structp, png_const_charp) {}

extern "C" void on_png_write(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

extern "C" void on_png_flush(png_structp) {}

int png_filter_flags(PngFilter filter) {
    switch (filter) {
        case PngFilter::None: return PNG_FILTER_NONE;
        case PngFilter::Sub: return PNG_FILTER_SUB;
        case PngFilter::Up: return PNG_FILTER_UP;
        case PngFilter::Average: return PNG_FILTER_AVG;
        case PngFilter::Paeth: return PNG_FILTER_PAETH;
        case PngFilter::Adaptive: return PNG_ALL_FILTERS;
    }
    return PNG_FILTER_NONE;
}

// Same rule as decode_jpeg_rows: nothing with a destructor in this frame.
bool encode_png_rows(const Color32* pixels, int width, int height, PngChannels channels, PngEncodeOptions options,
                     std::vector<std::uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, on_png_warning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, on_png_write, on_png_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == PngChannels::RGB ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, options.compression_level);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, png_filter_flags(options.filter));
    png_write_info(png, info);
    if (channels == PngChannels::RGB) {
        // Rows stay RGBA in memory; libpng drops the fourth byte of each pixel.
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    for (int y = height - 1; y >= 0; --y) {
        png_write_row(png, reinterpret_cast<png_const_bytep>(pixels + static_cast<std::size_t>(y) * width));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool decode_image(std::span<const std::uint8_t> bytes, int max_side, DecodedImage& out, std::string& error) {
    if (is_png(bytes)) {
        return decode_png(bytes, max_side, out, error);
    }
    if (is_jpeg(bytes)) {
        return decode_jpeg(bytes, max_side, out, error);
    }
    error = bytes.empty() ? "no image data (empty body)" : "not a PNG or JPEG image";
    return false;
}

std::vector<std::uint8_t> encode_png(std::span<const Color32> pixels, int width, int height, PngChannels channels,
                                     PngEncodeOptions options) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return {};
    }
    std::vector<std::uint8_t> out;
    // Typical game art compresses to well under half its raw size at level 1.
    out.reserve(pixels.size() * 2);
    if (!encode_png_rows(pixels.data(), width, height, channels, options, out)) {
        return {};
    }
    return out;
}

}  // namespace engine
