// The run compressor: its streams inflate (zlib's own inflater) to exactly what went in, for
// inputs that take each of its paths: nothing, single bytes, runs longer than one match, rows like
// the row above, bytes with no repeats at all (literals only, over several blocks), distances it
// must not use, and the end of the input inside a match.

#include "engine/media/run_deflate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

namespace engine {
namespace {

std::vector<std::uint8_t> inflated(const std::vector<std::uint8_t>& stream, std::size_t size) {
    std::vector<std::uint8_t> out(size + 16);
    uLongf length = uLongf(out.size());
    const int result = uncompress(out.data(), &length, stream.data(), uLong(stream.size()));
    EXPECT_EQ(result, Z_OK);
    out.resize(length);
    return out;
}

// Bytes that look like picture rows: flat runs of a pixel, rows repeating the row above, with a
// little noise of `noise` bytes in 256.
std::vector<std::uint8_t> picture(std::size_t width, std::size_t height, std::size_t bpp, int noise) {
    std::vector<std::uint8_t> bytes;
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (std::size_t y = 0; y < height; ++y) {
        bytes.push_back(0);  // a filter byte, as in a PNG stream
        for (std::size_t x = 0; x < width; ++x)
            for (std::size_t c = 0; c < bpp; ++c) {
                std::uint8_t v = std::uint8_t((x / 16) * 40 + c * 70 + (y / 9) * 3);
                if (int(next() >> 24) < noise) v = std::uint8_t(next() >> 16);
                bytes.push_back(v);
            }
    }
    return bytes;
}

TEST(RunDeflate, StreamsInflateToTheirInput) {
    std::uint32_t seed = 7;
    std::vector<std::uint8_t> random(300000);
    for (std::uint8_t& b : random) b = std::uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
    struct Case {
        std::string what;
        std::vector<std::uint8_t> data;
        std::size_t near, far;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, 3, 10},
        {"one byte", {42}, 3, 10},
        {"two bytes", {1, 2}, 1, 2},
        {"one long run, across many matches", std::vector<std::uint8_t>(100000, 7), 3, 301},
        {"a run that ends inside a match", std::vector<std::uint8_t>(258 * 3 + 2, 9), 1, 0},
        {"flat picture rows, RGB", picture(300, 200, 3, 0), 3, 901},
        {"flat picture rows, RGBA", picture(300, 200, 4, 0), 4, 1201},
        {"rows with noise", picture(120, 90, 3, 30), 3, 361},
        {"no repeats: literals over several blocks", random, 3, 1000},
        {"distances of 0 and past the window are not used", picture(64, 64, 3, 5), 0, 40000},
        {"a picture wider than the window", picture(12000, 4, 3, 0), 3, 36001},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> stream = {0xAB};  // it appends
        run_deflate(c.data, c.near, c.far, stream);
        stream.erase(stream.begin());
        EXPECT_EQ(inflated(stream, c.data.size()), c.data) << c.what;
    }
}

TEST(RunDeflate, FlatPicturesCompressWell) {
    const std::vector<std::uint8_t> flat = picture(640, 360, 3, 0);
    std::vector<std::uint8_t> stream;
    run_deflate(flat, 3, 1921, stream);
    EXPECT_LT(stream.size(), flat.size() / 50) << "runs and rows like the one above cost a few bits each";
}

}  // namespace
}  // namespace engine
