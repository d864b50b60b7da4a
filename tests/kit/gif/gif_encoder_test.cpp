// The GIF encoder, read back by the decoder: what it writes shows the pictures it was given (exactly
// up to 256 colours, closely beyond), each for its delay, stores only what changed, lengthens the
// picture on show for a repeated one, and gives the same bytes for the same pictures.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "kit/gif/gif_decoder.h"
#include "kit/gif/gif_encoder.h"

namespace {

using engine::Color32;
using kit::gif::decode_gif;
using kit::gif::DecodedGif;
using kit::gif::GifEncoder;

struct Picture {
    int width, height;
    std::vector<Color32> pixels;  // bottom row first
    Picture(int w, int h, Color32 fill) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), fill) {}
    Color32& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    Color32 at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// A flat picture with a square of `square` colour at (x, y), 4 px a side.
Picture with_square(int x, int y, Color32 square) {
    Picture p(32, 24, {20, 30, 40, 255});
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) p.at(x + dx, y + dy) = square;
    return p;
}

// Every colour of a gradient: more than 256 of them.
Picture gradient() {
    Picture p(64, 64, {});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            p.at(x, y) = {std::uint8_t(x * 4), std::uint8_t(y * 4), std::uint8_t((x + y) * 2), 255};
    return p;
}

std::vector<std::uint8_t> encode(const std::vector<Picture>& pictures, const std::vector<int>& delays) {
    GifEncoder encoder(pictures.front().width, pictures.front().height);
    for (std::size_t i = 0; i < pictures.size(); ++i) encoder.add_frame(pictures[i].pixels, delays[i]);
    return encoder.finish();
}

int max_channel_error(const DecodedGif& gif, std::size_t frame, const Picture& expected) {
    int worst = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const Color32 got = gif.frames[frame].texture->get_pixel(x, y), want = expected.at(x, y);
            worst = std::max({worst, std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
            if (got.a != 255) return 999;
        }
    return worst;
}

TEST(GifEncoder, FramesReadBackAsGivenWithTheirDelays) {
    const Picture a = with_square(2, 3, {255, 0, 0, 255}), b = with_square(20, 15, {0, 255, 0, 255});
    const Picture g = gradient();
    struct Case {
        const char* name;
        std::vector<Picture> pictures;
        std::vector<int> delays;
        std::vector<float> shown;  // delays of the decoded frames
        int tolerance;
    };
    const std::vector<Case> cases = {
        {"two flat pictures", {a, b}, {10, 25}, {0.10f, 0.25f}, 0},
        {"a repeated picture lengthens the one on show", {a, a, a, b}, {10, 10, 10, 10}, {0.30f, 0.10f}, 0},
        {"back and forth", {a, b, a}, {5, 5, 5}, {0.05f, 0.05f, 0.05f}, 0},
        {"more than 256 colours are reduced", {g}, {10}, {0.10f}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedGif gif = decode_gif(encode(c.pictures, c.delays));
        ASSERT_TRUE(gif.ok()) << gif.error;
        EXPECT_EQ(gif.width, c.pictures.front().width);
        EXPECT_EQ(gif.loop_count, kit::gif::loop_forever);
        ASSERT_EQ(gif.frames.size(), c.shown.size());
        // The distinct pictures in order: repeated ones collapse into the one before.
        std::vector<const Picture*> distinct;
        for (const Picture& p : c.pictures)
            if (distinct.empty() || distinct.back()->pixels.size() != p.pixels.size() ||
                !std::equal(p.pixels.begin(), p.pixels.end(), distinct.back()->pixels.begin(),
                            [](Color32 x, Color32 y) { return x.r == y.r && x.g == y.g && x.b == y.b; }))
                distinct.push_back(&p);
        for (std::size_t i = 0; i < gif.frames.size(); ++i) {
            EXPECT_FLOAT_EQ(gif.frames[i].delay, c.shown[i]) << "frame " << i;
            EXPECT_LE(max_channel_error(gif, i, *distinct[i]), c.tolerance) << "frame " << i;
        }
    }
}

TEST(GifEncoder, StoresOnlyTheChangedRectangleAndTheSameBytesEachTime) {
    // A large still picture with a small square moving over it: each later frame costs about the
    // square's rectangle, not the screen.
    std::vector<Picture> moving;
    for (int i = 0; i < 20; ++i) {
        Picture p(400, 300, {20, 30, 40, 255});
        for (int y = 0; y < 300; ++y) p.at(y, y) = {200, 200, 200, 255};  // a still diagonal
        for (int dy = 0; dy < 6; ++dy)
            for (int dx = 0; dx < 6; ++dx) p.at(10 + i * 5 + dx, 250 + dy) = {255, 0, 0, 255};
        moving.push_back(p);
    }
    const std::vector<int> delays(moving.size(), 10);
    const std::vector<std::uint8_t> once = encode(moving, delays), again = encode(moving, delays);
    EXPECT_EQ(once, again);
    const std::vector<std::uint8_t> first_only = encode({moving.front()}, {10});
    // 19 more frames of an 11 × 6 rectangle each: far less than one more screen each.
    EXPECT_LT(once.size() - first_only.size(), 19u * 200u);
    const DecodedGif gif = decode_gif(once);
    ASSERT_TRUE(gif.ok()) << gif.error;
    ASSERT_EQ(gif.frames.size(), moving.size());
    for (std::size_t i = 0; i < moving.size(); i += 7)
        EXPECT_EQ(max_channel_error(gif, i, moving[i]), 0) << "frame " << i;
}

TEST(GifEncoder, RefusesWrongSizesAndUse) {
    EXPECT_THROW(GifEncoder(0, 10), std::invalid_argument);
    EXPECT_THROW(GifEncoder(10, 70000), std::invalid_argument);
    GifEncoder encoder(4, 4);
    EXPECT_THROW(encoder.add_frame(std::vector<Color32>(15), 10), std::invalid_argument);
    const std::vector<std::uint8_t> empty = encoder.finish();
    EXPECT_TRUE(decode_gif(empty).ok());  // no frames: one black picture
    EXPECT_THROW(encoder.add_frame(std::vector<Color32>(16), 10), std::logic_error);
}

}  // namespace
