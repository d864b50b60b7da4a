/*
 * Checks a texture's construction, pixel access, image loading and PNG encoding by comparing
 * pixels. Image bytes built by the two encoder helpers go through load_image, and the tests read
 * the result back with get_pixel, where y = 0 is the bottom row although the fixtures list the top
 * row first. The round-trip tests run the texture's own encoder and feed its output to the same
 * loader. Failure cases start from valid files that are then cut or patched, and check that the
 * texture keeps its old state and reports an error.
 */
#include "engine/media/texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace engine {
namespace {

// Fixtures are encoded here with libpng and libjpeg directly, from rows listed top row first as
// image files store them, so the tests also pin the texture's bottom-up addressing.

std::vector<std::uint8_t> make_png(int width, int height, const std::vector<std::uint8_t>& rgba_top_down) {
    // The simplified libpng API requires a zeroed struct with its version set before any call;
    // otherwise the write is refused.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and only reports the byte count in size, which then
    // sizes the buffer for the real write. A row stride of 0 means tightly packed rows, top row
    // first.
    EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba_top_down.data(), 0, nullptr), 0);
    std::vector<std::uint8_t> out(size);
    EXPECT_NE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba_top_down.data(), 0, nullptr), 0);
    out.resize(size);
    return out;
}

// Takes tightly packed rows of 1 (grey) or 3 (RGB) bytes a pixel. Any other component count would
// disagree with the colour space chosen below.
std::vector<std::uint8_t> make_jpeg(int width, int height, int components, const std::vector<std::uint8_t>& top_down) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it. The standard handler exits the process on a fatal error, so there is no return
    // code to check here.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // A null buffer and zero size make libjpeg allocate the output with malloc and grow it as
    // needed. The caller owns that memory, hence the free at the end.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults are derived from in_color_space, so the colour space must be set first, and the
    // quality after, or it would be overwritten.
    jpeg_set_defaults(&info);
    // TRUE limits the quantisation tables to baseline values. Quality 95 keeps the loss small
    // enough for the tolerances used by the tests.
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(top_down.data() + info.next_scanline * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Finishing flushes the last bytes and sets buffer and size to their final values, so the copy
    // may only be made after it. Destroying the compressor does not release the buffer.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// 3 × 2: top row red, green, blue (opaque); bottom row white, black half-transparent, clear.
const std::vector<std::uint8_t> small_rgba = {
    255, 0,   0,   255, 0, 255, 0, 255, 0,  0,  255, 255,  //
    255, 255, 255, 255, 0, 0,   0, 128, 10, 20, 30,  0,
};

// Colours may differ by the tolerance because JPEG is lossy. Alpha is compared exactly, since JPEG
// carries none and the loader has to supply 255.
void expect_near(Color32 actual, Color32 expected, int tolerance, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    EXPECT_EQ(actual.a, expected.a) << what;
}

TEST(TextureTest, NewTextureHasItsSizeFormatAndClearPixels) {
    Texture2D texture(512, 256, TextureFormat::DXT1, MipChain::None);
    EXPECT_EQ(texture.width(), 512);
    EXPECT_EQ(texture.height(), 256);
    EXPECT_EQ(texture.format(), TextureFormat::DXT1);
    EXPECT_EQ(texture.mip_chain(), MipChain::None);
    // One Color32 for each pixel of the full-size image, even though the format is a
    // block-compressed one.
    EXPECT_EQ(texture.pixels().size(), 512u * 256u);
    EXPECT_EQ(texture.get_pixel(100, 100), (Color32{0, 0, 0, 0}));
    EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
    EXPECT_THROW(Texture2D(4, -1), std::invalid_argument);
}

TEST(TextureTest, PixelsOutsideAreClampedOnReadAndIgnoredOnWrite) {
    Texture2D texture(2, 2);
    texture.set_pixel(1, 1, {1, 2, 3, 4});
    texture.set_pixel(2, 0, {9, 9, 9, 9});
    texture.set_pixel(-1, 0, {9, 9, 9, 9});
    // (5, 7) clamps to the nearest corner, (1, 1), which is the pixel written above.
    EXPECT_EQ(texture.get_pixel(5, 7), (Color32{1, 2, 3, 4}));
    EXPECT_EQ(texture.get_pixel(0, 0), (Color32{0, 0, 0, 0}));
    // Pixels are stored row by row from the bottom, so (1, 1) in a texture 2 wide is index 1 * 2 +
    // 1 = 3.
    EXPECT_EQ(texture.pixels()[3], (Color32{1, 2, 3, 4}));
}

TEST(TextureTest, PngDecodesIntoTheImagesSizeWithBottomLeftOrigin) {
    // The starting size and format differ from the image's, so the checks below show that a load
    // replaces both.
    Texture2D texture(512, 512, TextureFormat::DXT1, MipChain::None);
    ASSERT_TRUE(texture.load_image(make_png(3, 2, small_rgba))) << texture.load_error();
    EXPECT_EQ(texture.load_error(), "");
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_EQ(texture.format(), TextureFormat::RGBA32);
    // File row 0 lands at y = height - 1 = 1.
    EXPECT_EQ(texture.get_pixel(0, 1), (Color32{255, 0, 0, 255}));      // top left
    EXPECT_EQ(texture.get_pixel(2, 1), (Color32{0, 0, 255, 255}));      // top right
    EXPECT_EQ(texture.get_pixel(0, 0), (Color32{255, 255, 255, 255}));  // bottom left
    EXPECT_EQ(texture.get_pixel(1, 0), (Color32{0, 0, 0, 128}));
    // Only the alpha is pinned for the fully clear pixel; its colour is left open.
    EXPECT_EQ(texture.get_pixel(2, 0).a, 0);
}

TEST(TextureTest, JpegDecodesIntoTheImagesSize) {
    // 16 × 8, left half red, right half blue.
    const int width = 16;
    const int height = 8;
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            rgb.insert(rgb.end(),
                       {static_cast<std::uint8_t>(left ? 230 : 20), 20, static_cast<std::uint8_t>(left ? 20 : 230)});
        }
    }
    Texture2D texture(512, 512, TextureFormat::DXT1, MipChain::None);
    ASSERT_TRUE(texture.load_image(make_jpeg(width, height, 3, rgb))) << texture.load_error();
    EXPECT_EQ(texture.width(), width);
    EXPECT_EQ(texture.height(), height);
    EXPECT_EQ(texture.format(), TextureFormat::RGBA32);
    // Both sample points lie well away from the colour edge at x = 8, where lossy coding disturbs
    // the values most.
    expect_near(texture.get_pixel(1, 1), {230, 20, 20, 255}, 12, "left");
    expect_near(texture.get_pixel(14, 6), {20, 20, 230, 255}, 12, "right");
}

TEST(TextureTest, JpegOrientationAndGreyscale) {
    // 8 × 16 greyscale: top half dark, bottom half light.
    std::vector<std::uint8_t> grey;
    for (int y = 0; y < 16; ++y) {
        grey.insert(grey.end(), 8, static_cast<std::uint8_t>(y < 8 ? 40 : 200));
    }
    Texture2D texture(4, 4);
    ASSERT_TRUE(texture.load_image(make_jpeg(8, 16, 1, grey))) << texture.load_error();
    EXPECT_EQ(texture.width(), 8);
    EXPECT_EQ(texture.height(), 16);
    // y = 14 is file row 16 - 1 - 14 = 1, in the dark half, and y = 1 is file row 14, in the light
    // half. A loader that did not flip the rows would swap the two.
    expect_near(texture.get_pixel(3, 14), {40, 40, 40, 255}, 6, "top");
    expect_near(texture.get_pixel(3, 1), {200, 200, 200, 255}, 6, "bottom");
}

// Gives each channel its own pattern, so swapped channels, rows or columns show up. At 37 × 21 red
// peaks at 36 * 7 = 252 and alpha falls to 255 - 36 = 219, so neither wraps.
Texture2D gradient_texture(int width, int height, TextureFormat format) {
    Texture2D texture(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texture.set_pixel(x, y,
                              {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                               static_cast<std::uint8_t>((x * y) % 251), static_cast<std::uint8_t>(255 - x)});
        }
    }
    return texture;
}

TEST(TextureTest, PngRoundTripKeepsEveryPixelWithEachFilterAndCompression) {
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        const Texture2D original = gradient_texture(37, 21, format);
        for (PngFilter filter : {PngFilter::None, PngFilter::Sub, PngFilter::Up, PngFilter::Average, PngFilter::Paeth,
                                 PngFilter::Adaptive}) {
            // Level 0 stores without compressing, and 12 lies beyond zlib's own top level of 9;
            // both must still give a file that decodes.
            for (const auto& [level, compression] : {std::pair{0, PngCompression::Deflate},
                                                     {1, PngCompression::Deflate},
                                                     {9, PngCompression::Deflate},
                                                     {12, PngCompression::Deflate},
                                                     {1, PngCompression::Runs}}) {
                const std::vector<std::uint8_t> png = original.encode_to_png({level, filter, compression});
                ASSERT_FALSE(png.empty());
                Texture2D copy(1, 1);
                ASSERT_TRUE(copy.load_image(png)) << copy.load_error();
                // The sizes are asserted first because std::equal below is given no end for the
                // original and reads as many pixels from it as the copy has.
                ASSERT_EQ(copy.width(), 37);
                ASSERT_EQ(copy.height(), 21);
                // An RGB file has no alpha: the copy is opaque.
                EXPECT_TRUE(std::equal(copy.pixels().begin(), copy.pixels().end(), original.pixels().begin(),
                                       [format](Color32 a, Color32 b) {
                                           // b is the original's pixel, taken by value, so raising
                                           // its alpha leaves the original alone for the next
                                           // round.
                                           if (format == TextureFormat::RGB24) b.a = 255;
                                           return a == b;
                                       }))
                    << "format " << static_cast<int>(format) << " filter " << static_cast<int>(filter) << " level "
                    << level << " runs " << (compression == PngCompression::Runs);
            }
        }
    }
}

TEST(TextureTest, Rgb24EncodesWithoutAlpha) {
    const Texture2D original = gradient_texture(9, 5, TextureFormat::RGB24);
    Texture2D copy(1, 1);
    ASSERT_TRUE(copy.load_image(original.encode_to_png()));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) {
            Color32 expected = original.get_pixel(x, y);
            expected.a = 255;
            EXPECT_EQ(copy.get_pixel(x, y), expected);
        }
    }
}

// Writes a PNG chunk's CRC again after its data was changed.
void fix_png_crc(std::vector<std::uint8_t>& png, std::size_t chunk_at) {
    // A chunk is a 4-byte big-endian length, a 4-byte type, the data, then the CRC. The CRC covers
    // type and data but not the length field. For an IHDR at 8 with 13 data bytes, it sits at 8 +
    // 8 + 13 = 29.
    const std::uint32_t length =
        (png[chunk_at] << 24) | (png[chunk_at + 1] << 16) | (png[chunk_at + 2] << 8) | png[chunk_at + 3];
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, png.data() + chunk_at + 4, length + 4));
    const std::size_t at = chunk_at + 8 + length;
    png[at] = static_cast<std::uint8_t>(crc >> 24);
    png[at + 1] = static_cast<std::uint8_t>(crc >> 16);
    png[at + 2] = static_cast<std::uint8_t>(crc >> 8);
    png[at + 3] = static_cast<std::uint8_t>(crc);
}

TEST(TextureTest, BodyThatIsNotAnImageIsAnErrorAndLeavesTheTexture) {
    const std::vector<std::uint8_t> png = make_png(3, 2, small_rgba);
    const std::vector<std::uint8_t> jpeg = make_jpeg(8, 8, 1, std::vector<std::uint8_t>(64, 90));

    std::vector<std::uint8_t> huge_png = png;  // IHDR says 20000 × 2
    // The signature takes 8 bytes and the IHDR length and type 8 more, so the big-endian width is
    // at 16 to 19; 0x4E20 is 20000.
    huge_png[16] = 0;
    huge_png[17] = 0;
    huge_png[18] = 0x4E;
    huge_png[19] = 0x20;
    // Without a matching CRC the header would count as corrupt, and the size limit would not be
    // what the case tests.
    fix_png_crc(huge_png, 8);
    std::vector<std::uint8_t> huge_jpeg = jpeg;  // SOF0 says 20000 × 20000
    for (std::size_t i = 0; i + 8 < huge_jpeg.size(); ++i) {
        // After the FF C0 marker come a 2-byte length and a precision byte, so the height is at i
        // + 5 and the width at i + 7. The loop bound keeps i + 8 inside the file.
        if (huge_jpeg[i] == 0xFF && huge_jpeg[i + 1] == 0xC0) {
            huge_jpeg[i + 5] = 0x4E;
            huge_jpeg[i + 6] = 0x20;
            huge_jpeg[i + 7] = 0x4E;
            huge_jpeg[i + 8] = 0x20;
            break;
        }
    }
    auto bytes = [](const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
    // The signature and IHDR up to its data end at byte 29, so 30 bytes cut the file inside the
    // header's CRC.
    std::vector<std::uint8_t> png_header_only(png.begin(), png.begin() + 30);
    std::vector<std::uint8_t> png_signature_garbage(png.begin(), png.begin() + 8);
    png_signature_garbage.resize(200, 0x41);
    std::vector<std::uint8_t> jpeg_soi_garbage = {0xFF, 0xD8, 0xFF, 0x00, 0x12, 0x34};

    struct Case {
        const char* name;
        std::vector<std::uint8_t> body;
        const char* error_part;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "empty"},
        {"html", bytes("<html><body>404</body></html>"), "not a PNG or JPEG"},
        {"gif", bytes("GIF89a\x01\x00\x01\x00"), "not a PNG or JPEG"},
        {"truncated png", png_header_only, "PNG"},
        {"png signature then garbage", png_signature_garbage, "PNG"},
        {"jpeg marker then garbage", jpeg_soi_garbage, "JPEG"},
        {"png too large", huge_png, "larger than 8192x8192"},
        {"jpeg too large", huge_jpeg, "larger than 8192x8192"},
    };
    for (const Case& c : cases) {
        Texture2D texture(512, 512, TextureFormat::DXT1, MipChain::None);
        // A marker pixel: finding it again after the failed load shows that the contents, and not
        // just the size, were kept.
        texture.set_pixel(7, 9, {1, 2, 3, 4});
        EXPECT_FALSE(texture.load_image(c.body)) << c.name;
        EXPECT_NE(texture.load_error().find(c.error_part), std::string::npos) << c.name << ": " << texture.load_error();
        EXPECT_EQ(texture.width(), 512) << c.name;
        EXPECT_EQ(texture.height(), 512) << c.name;
        EXPECT_EQ(texture.format(), TextureFormat::DXT1) << c.name;
        EXPECT_EQ(texture.get_pixel(7, 9), (Color32{1, 2, 3, 4})) << c.name;
    }
}

TEST(TextureTest, SuccessfulLoadClearsAnEarlierError) {
    Texture2D texture(2, 2);
    // Three bytes that match neither signature leave an error behind, which the successful load on
    // the same texture then has to empty.
    EXPECT_FALSE(texture.load_image(std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_NE(texture.load_error(), "");
    EXPECT_TRUE(texture.load_image(make_png(3, 2, small_rgba)));
    EXPECT_EQ(texture.load_error(), "");
}

}  // namespace
}  // namespace engine
