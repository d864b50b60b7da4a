#pragma once
// GifWriter writes small GIF files in memory with giflib's encoder, record by record, for the
// decoder cases that ImageMagick will not write (a screen above the engine's limit, an image
// larger than its screen, indices outside the colour table). Every call appends one record;
// bytes() closes the file with its trailer. Limit: test use only; giflib's own checks apply, and a
// failing giflib call fails the test.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kit_gif_test {

struct Rgb {
    std::uint8_t r, g, b;
};

class GifWriter {
public:
    GifWriter(int width, int height, const std::vector<Rgb>& global_colours) {
        int error = 0;
        m_gif = EGifOpen(&m_bytes, &GifWriter::write, &error);
        EXPECT_NE(m_gif, nullptr) << GifErrorString(error);
        EGifSetGifVersion(m_gif, true);
        ColorMapObject* map = global_colours.empty() ? nullptr : make_map(global_colours);
        check(EGifPutScreenDesc(m_gif, width, height, 8, 0, map));
        if (map) GifFreeMapObject(map);
    }
    ~GifWriter() {
        if (m_gif) EGifCloseFile(m_gif, nullptr);
    }
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    GifWriter& loop(int count) {
        const std::uint8_t sub_block[3] = {1, static_cast<std::uint8_t>(count & 0xFF),
                                           static_cast<std::uint8_t>(count >> 8)};
        check(EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE));
        check(EGifPutExtensionBlock(m_gif, 11, "NETSCAPE2.0"));
        check(EGifPutExtensionBlock(m_gif, 3, sub_block));
        check(EGifPutExtensionTrailer(m_gif));
        return *this;
    }

    GifWriter& control(int disposal, int delay_hundredths, int transparent_index = NO_TRANSPARENT_COLOR) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = disposal;
        gcb.DelayTime = delay_hundredths;
        gcb.TransparentColor = transparent_index;
        GifByteType bytes[4];
        EGifGCBToExtension(&gcb, bytes);
        check(EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, 4, bytes));
        return *this;
    }

    // An image of `indices` (rows from the top, `width` per row), in file order.
    GifWriter& image(int left, int top, int width, int height, const std::vector<std::uint8_t>& indices,
                     const std::vector<Rgb>& local_colours = {}) {
        ColorMapObject* map = local_colours.empty() ? nullptr : make_map(local_colours);
        check(EGifPutImageDesc(m_gif, left, top, width, height, false, map));
        if (map) GifFreeMapObject(map);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) row[x] = indices[static_cast<std::size_t>(y) * width + x];
            check(EGifPutLine(m_gif, row.data(), width));
        }
        return *this;
    }

    // An image descriptor with no pixel data after it: only for files the decoder must refuse
    // at the descriptor.
    GifWriter& image_descriptor_only(int left, int top, int width, int height) {
        check(EGifPutImageDesc(m_gif, left, top, width, height, false, nullptr));
        return *this;
    }

    std::vector<std::uint8_t> bytes() {
        EGifCloseFile(m_gif, nullptr);
        m_gif = nullptr;
        return m_bytes;
    }

private:
    static int write(GifFileType* gif, const GifByteType* data, int length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
        out->insert(out->end(), data, data + length);
        return length;
    }
    static ColorMapObject* make_map(const std::vector<Rgb>& colours) {
        // giflib tables hold a power of two of colours; the rest are black.
        int size = 2;
        while (size < static_cast<int>(colours.size())) size *= 2;
        std::vector<GifColorType> table(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
        for (std::size_t i = 0; i < colours.size(); ++i) table[i] = {colours[i].r, colours[i].g, colours[i].b};
        return GifMakeMapObject(size, table.data());
    }
    void check(int result) { EXPECT_EQ(result, GIF_OK) << "giflib: " << GifErrorString(m_gif ? m_gif->Error : 0); }

    std::vector<std::uint8_t> m_bytes;
    GifFileType* m_gif = nullptr;
};

}  // namespace kit_gif_test
