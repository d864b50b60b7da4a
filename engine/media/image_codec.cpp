#include "engine/media/image_codec.h"

#include "engine/media/run_deflate.h"

// jpeglib.h needs FILE and size_t declared first.
#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <libdeflate.h>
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
    // libpng requires the structure zeroed, apart from the version, before reading begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        error = std::string("PNG: ") + image.message;
        return false;
    }
    // Only the header has been read here. Leaving early means the read state has to be released by
    // hand.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(max_side) ||
        image.height > static_cast<png_uint_32>(max_side)) {
        error = "PNG: " + size_refusal(image.width, image.height, max_side);
        png_image_free(&image);
        return false;
    }
    // Makes libpng convert palette, grey and 16-bit images to four 8-bit channels, the layout of
    // Color32.
    image.format = PNG_FORMAT_RGBA;
    std::vector<Color32> pixels(static_cast<std::size_t>(image.width) * image.height);
    // A negative row stride asks libpng for the bottom row first, the texture's order.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    // No background is needed because alpha is kept, and no colour map because the format has
    // none. On success this call also releases the read state, so that path has no png_image_free.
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

// `manager` must stay the first member: libjpeg knows only a pointer to it, and on_jpeg_error
// casts that back to the whole structure.
struct JpegErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default handler, which exits the process. It must not return, and it formats
// the message before jumping because the jump leads to `info` being destroyed.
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
    // The error manager has to be in place before jpeg_create_decompress, which can itself raise
    // an error.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = on_jpeg_error;
    errors.manager.emit_message = on_jpeg_message;
    errors.message[0] = '\0';
    // Returns 0 when first called and 1 when on_jpeg_error jumps back, so this branch cleans up
    // after a fatal error in any libjpeg call below.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // libjpeg reads straight from this memory, so `bytes` must stay valid until decompression
    // ends.
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > static_cast<JDIMENSION>(max_side) ||
        info.image_height > static_cast<JDIMENSION>(max_side)) {
        const std::string refusal = size_refusal(info.image_width, info.image_height, max_side);
        // Put where libjpeg's own messages go, so decode_jpeg reports both kinds of failure the
        // same way.
        std::snprintf(errors.message, sizeof errors.message, "%s", refusal.c_str());
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Must stand between the two calls around it: reading the header resets the output colour
    // space to a default, and starting decompression fixes it. This libjpeg-turbo extension writes
    // four bytes per pixel with alpha 255.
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
        // Advances output_scanline, which ends the loop. With height 3, scanlines 0, 1 and 2 land
        // in rows 2, 1 and 0.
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

// ---- PNG encoding ------------------------------------------------------------------------------
//
// The file is written here rather than through libpng, so the whole picture goes to the deflate
// compressor in one call (libdeflate compresses whole buffers, several times faster than zlib's
// streaming at the same level): the rows are filtered into one buffer, compressed into one IDAT
// chunk, and framed with the signature, IHDR and IEND.

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    const std::uint8_t bytes[4] = {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
    out.insert(out.end(), bytes, bytes + 4);
}

// A chunk: length, type, data, and the CRC of type and data.
void put_chunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
    put_u32(out, std::uint32_t(size));
    const std::size_t type_at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    put_u32(out, std::uint32_t(libdeflate_crc32(0, out.data() + type_at, 4 + size)));
}

std::uint8_t paeth(int left, int up, int up_left) {
    const int p = left + up - up_left;
    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - up_left);
    if (pa <= pb && pa <= pc) return std::uint8_t(left);
    return std::uint8_t(pb <= pc ? up : up_left);
}

// Filters one row of `n` bytes (`bpp` bytes a pixel) with the row above it (`prior`, zeros for the
// top row) into `out`, after the filter type byte.
void filter_row(int type, const std::uint8_t* row, const std::uint8_t* prior, std::size_t n, std::size_t bpp,
                std::uint8_t* out) {
    out[0] = std::uint8_t(type);
    std::uint8_t* f = out + 1;
    switch (type) {
        case 0: std::memcpy(f, row, n); break;
        case 1:
            for (std::size_t i = 0; i < n; ++i) f[i] = std::uint8_t(row[i] - (i >= bpp ? row[i - bpp] : 0));
            break;
        case 2:
            for (std::size_t i = 0; i < n; ++i) f[i] = std::uint8_t(row[i] - prior[i]);
            break;
        case 3:
            for (std::size_t i = 0; i < n; ++i)
                f[i] = std::uint8_t(row[i] - ((i >= bpp ? row[i - bpp] : 0) + prior[i]) / 2);
            break;
        default:
            for (std::size_t i = 0; i < n; ++i)
                f[i] =
                    std::uint8_t(row[i] - paeth(i >= bpp ? row[i - bpp] : 0, prior[i], i >= bpp ? prior[i - bpp] : 0));
            break;
    }
}

// How well a filtered row may compress: the sum of its bytes as signed magnitudes, smaller is
// better (the usual heuristic for choosing a filter per row).
std::uint64_t row_cost(const std::uint8_t* f, std::size_t n) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += f[i] < 128 ? f[i] : 256 - f[i];
    return sum;
}

// RGB bytes of RGBA pixels: two pixels at a time as one 64-bit word where the byte order allows.
void drop_alpha(const Color32* source, int width, std::uint8_t* out) {
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 2 <= width; x += 2) {
            std::uint64_t two;
            std::memcpy(&two, source + x, 8);
            const std::uint64_t rgb = (two & 0xFFFFFFull) | ((two >> 8) & 0xFFFFFF000000ull);
            std::memcpy(out + 3 * x, &rgb, 6);
        }
    }
    for (; x < width; ++x) {
        out[3 * x] = source[x].r;
        out[3 * x + 1] = source[x].g;
        out[3 * x + 2] = source[x].b;
    }
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// One compressor per level and thread, kept: making one takes longer than compressing a small picture.
libdeflate_compressor* compressor(int level) {
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> kept[13];
    if (!kept[level]) kept[level].reset(libdeflate_alloc_compressor(level));
    return kept[level].get();
}

bool encode_png_rows(const Color32* pixels, int width, int height, PngChannels channels, PngEncodeOptions options,
                     std::vector<std::uint8_t>& out) {
    const std::size_t bpp = channels == PngChannels::RGB ? 3 : 4;
    const std::size_t row_bytes = std::size_t(width) * bpp;
    const std::size_t stride = row_bytes + 1;
    // Work buffers stay with the thread: a screenshot a step reuses them.
    thread_local std::vector<std::uint8_t> filtered, rows, packed;
    filtered.resize(stride * std::size_t(height));
    rows.assign(2 * row_bytes, 0);  // this row's bytes and the one above's
    std::uint8_t* row = rows.data();
    std::uint8_t* prior = rows.data() + row_bytes;
    const int level = std::clamp(options.compression_level, 0, 12);
    const int fixed = options.filter == PngFilter::Sub       ? 1
                      : options.filter == PngFilter::Up      ? 2
                      : options.filter == PngFilter::Average ? 3
                      : options.filter == PngFilter::Paeth   ? 4
                                                             : 0;
    std::vector<std::uint8_t> trial(options.filter == PngFilter::Adaptive ? stride : 0);
    for (int y = 0; y < height; ++y) {
        // The top row first: pixels are held bottom row first.
        const Color32* source = pixels + std::size_t(height - 1 - y) * std::size_t(width);
        std::uint8_t* line = filtered.data() + std::size_t(y) * stride;
        // Unfiltered rows are the bytes themselves: written in place.
        std::uint8_t* bytes = options.filter == PngFilter::None ? line + 1 : row;
        if (bpp == 4)
            std::memcpy(bytes, source, row_bytes);
        else
            drop_alpha(source, width, bytes);
        if (options.filter == PngFilter::None) {
            line[0] = 0;
            continue;
        }
        if (options.filter != PngFilter::Adaptive) {
            filter_row(fixed, row, prior, row_bytes, bpp, line);
        } else {
            std::uint64_t best = 0;
            for (int type = 0; type <= 4; ++type) {
                filter_row(type, row, prior, row_bytes, bpp, trial.data());
                const std::uint64_t cost = row_cost(trial.data() + 1, row_bytes);
                if (type == 0 || cost < best) {
                    best = cost;
                    std::memcpy(line, trial.data(), stride);
                }
            }
        }
        std::swap(row, prior);
    }
    std::size_t packed_size = 0;
    if (options.compression == PngCompression::Runs) {
        packed.clear();
        run_deflate(filtered, bpp, stride, packed);
        packed_size = packed.size();
    } else {
        libdeflate_compressor* c = compressor(level);
        if (!c) return false;
        packed.resize(libdeflate_zlib_compress_bound(c, filtered.size()));
        packed_size = libdeflate_zlib_compress(c, filtered.data(), filtered.size(), packed.data(), packed.size());
        if (packed_size == 0) return false;
    }

    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.reserve(8 + 25 + 12 + packed_size + 12);
    out.insert(out.end(), signature, signature + 8);
    std::vector<std::uint8_t> header;
    put_u32(header, std::uint32_t(width));
    put_u32(header, std::uint32_t(height));
    // 8 bits a channel, truecolour (2) or truecolour with alpha (6), deflate, adaptive filtering, no interlace.
    const std::uint8_t rest[5] = {8, std::uint8_t(bpp == 3 ? 2 : 6), 0, 0, 0};
    header.insert(header.end(), rest, rest + 5);
    put_chunk(out, "IHDR", header.data(), header.size());
    put_chunk(out, "IDAT", packed.data(), packed_size);
    put_chunk(out, "IEND", nullptr, 0);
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
    // An empty body gets its own message, to tell a missing download from a wrong format.
    error = bytes.empty() ? "no image data (empty body)" : "not a PNG or JPEG image";
    return false;
}

std::vector<std::uint8_t> encode_png(std::span<const Color32> pixels, int width, int height, PngChannels channels,
                                     PngEncodeOptions options) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return {};
    }
    // Each side must fit the file's 31 bits; the raster's and the texture's are far smaller.
    if (width > 0x7FFFFFFF / 4 || height > 0x7FFFFFFF) return {};
    std::vector<std::uint8_t> out;
    if (!encode_png_rows(pixels.data(), width, height, channels, options, out)) {
        return {};
    }
    return out;
}

}  // namespace engine
