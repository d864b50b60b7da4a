#pragma once
// Golden-image checks for screenshots: a picture is compared with its golden PNG under
// tests/fixtures/screens/ with a small tolerance (font rasterisers of other versions move edge
// pixels a little). A pixel differs when one of its channels is off by more than 24; the picture
// matches when at most 1 in 2000 of its pixels (and at least 8) differ, fewer than one short word
// of small text has, so a text that moves or goes is caught. On a mismatch the picture and a map of the
// differing pixels are written under <build>/golden-failures/ and the failure names them.
//
// Regenerate goldens after an intended change of a screen:
//     WF_UPDATE_GOLDENS=1 ctest --test-dir build -R 'Golden$'
// then look at the new PNGs before committing them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/media/image_codec.h"
#include "engine/media/raster.h"

namespace wf_test {

inline std::filesystem::path golden_folder() { return std::filesystem::path(WF_SOURCE_DIR) / "tests/fixtures/screens"; }

inline bool updating_goldens() {
    const char* env = std::getenv("WF_UPDATE_GOLDENS");
    return env && *env && std::string(env) != "0";
}

inline void write_file(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) ADD_FAILURE() << "cannot write " << file;
}

// Compares `picture` with the golden `name`.png of `folder`, or rewrites the golden when
// WF_UPDATE_GOLDENS is set.
inline void expect_matches_golden(const engine::Raster& picture, const std::string& name,
                                  const std::filesystem::path& folder = golden_folder()) {
    const std::filesystem::path golden = folder / (name + ".png");
    if (updating_goldens()) {
        // Goldens are committed: the smallest file libpng makes.
        write_file(golden, picture.encode_png({9, engine::PngFilter::Adaptive}));
        std::cout << "rewrote golden " << golden << '\n';
        return;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "no golden image " << golden
                    << "; make it with WF_UPDATE_GOLDENS=1 (see tests/support/golden_image.h)";
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    engine::DecodedImage expected;
    std::string error;
    ASSERT_TRUE(engine::decode_image(bytes, engine::Raster::max_side, expected, error)) << golden << ": " << error;
    ASSERT_EQ(expected.width, picture.width()) << name;
    ASSERT_EQ(expected.height, picture.height()) << name;

    engine::Raster diff(picture.width(), picture.height(), {0, 0, 0, 255});
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const engine::Color32 a = picture.pixel(x, y);
            const engine::Color32 b = expected.pixels[std::size_t(y) * std::size_t(expected.width) + std::size_t(x)];
            const int d =
                std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            if (d > 24) {
                ++differing;
                diff.blend(x, y, {255, 0, 255, 255});
            }
        }
    const int allowed = std::max(8, picture.width() * picture.height() / 2000);
    if (differing > allowed) {
        const std::filesystem::path out = std::filesystem::path(WF_BINARY_DIR) / "golden-failures";
        write_file(out / (name + ".png"), picture.encode_png());
        write_file(out / (name + ".diff.png"), diff.encode_png());
        ADD_FAILURE() << name << ": " << differing << " pixels differ from " << golden << " (at most " << allowed
                      << " may); the picture is " << out / (name + ".png") << ", the differing pixels "
                      << out / (name + ".diff.png");
    }
}

}  // namespace wf_test
