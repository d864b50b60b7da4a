// The GIF decoder against files ImageMagick wrote (fixtures/, made by fixtures/make_fixtures.sh):
// every frame's pixels equal the frame ImageMagick reads back coalesced, and the screen size, the
// delays and the number of plays are what ImageMagick reports. Then damaged, truncated and hostile
// files: an error and no frames, never a crash, and no pixel memory for sizes above the limit.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/media/image_codec.h"
#include "gif_writer.h"
#include "kit/gif/gif_decoder.h"
#include "test_world.h"

namespace {

using engine::Color32;
using kit::gif::decode_gif;
using kit::gif::DecodedGif;
using kit::gif::GifDecodeOptions;
using kit_gif_test::GifWriter;
using kit_gif_test::Rgb;

// Built from the source folder given at compile time, so the tests find their fixtures from any
// working directory.
const std::filesystem::path fixtures = std::filesystem::path(WF_SOURCE_DIR) / "tests/kit/gif/fixtures";

// Binary mode keeps the bytes exactly as they are on disk. A function that returns a value can't
// use ASSERT, so an unreadable file records a failure and the test goes on with an empty vector.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One line of fixtures/manifest.txt: what ImageMagick reports of a file.
struct Reported {
    std::string file;
    int width = 0, height = 0;
    int plays = 0;  // 0: for ever
    int frame_count = 0;
    // One entry per frame, in the unit the GIF format itself uses; the comparison divides by 100
    // to get the decoder's seconds.
    std::vector<int> delays;  // hundredths of a second
};

// A line holds the file name, width, height, plays and number of frames, then the delays, all
// separated by white space. Every line becomes an entry, even a blank one, which would give an
// entry without a name.
std::vector<Reported> manifest() {
    std::ifstream in(fixtures / "manifest.txt");
    EXPECT_TRUE(in) << "fixtures/manifest.txt is missing";
    std::vector<Reported> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Reported r;
        fields >> r.file >> r.width >> r.height >> r.plays >> r.frame_count;
        // Reads until extraction fails at the end of the line, so the number of delays depends on
        // the line and not on frame_count. The two have to agree, because the frame test looks up
        // a delay for each frame.
        for (int d; fields >> d;) r.delays.push_back(d);
        out.push_back(r);
    }
    return out;
}

// Cuts at the last dot: "dispose_modes.gif" gives "dispose_modes". A name without a dot comes back
// whole.
std::string stem(const std::string& file) { return file.substr(0, file.rfind('.')); }

// The pixels ImageMagick gives for frame `index`, bottom row first like a texture.
engine::DecodedImage reference_frame(const std::string& file, std::size_t index) {
    // Frame 0 of dispose_modes.gif is compared with dispose_modes_0.png, and so on, counting from
    // 0.
    const auto path = fixtures / (stem(file) + "_" + std::to_string(index) + ".png");
    engine::DecodedImage image;
    std::string error;
    EXPECT_TRUE(engine::decode_image(read_file(path), 4096, image, error)) << path << ": " << error;
    return image;
}

// Fully transparent pixels count as equal whatever colour they carry.
bool same_pixel(Color32 a, Color32 b) { return (a.a == 0 && b.a == 0) || a == b; }

std::string describe(Color32 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// The NETSCAPE2.0 value in each file, as the script asked for it.
int written_loop_count(const std::string& file) {
    // The raw value, not the number of plays: 3 means four plays and 0 means for ever. The other
    // fixtures have no loop extension, which the decoder reports with a value of its own. A new
    // fixture that loops needs a line here.
    if (file == "dispose_modes.gif") return 3;
    if (file == "transparency.gif" || file == "optimized.gif") return 0;
    return kit::gif::no_loop_extension;
}

TEST(GifDecoderTest, FramesMatchImageMagicksCoalescedFrames) {
    const std::vector<Reported> files = manifest();
    // Without this a missing or empty manifest would leave the loop below with nothing to compare,
    // and no frame would be checked.
    ASSERT_EQ(files.size(), 5u);
    for (const Reported& expected : files) {
        SCOPED_TRACE(expected.file);
        const DecodedGif gif = decode_gif(read_file(fixtures / expected.file));
        ASSERT_TRUE(gif.ok()) << gif.error;
        EXPECT_EQ(gif.width, expected.width);
        EXPECT_EQ(gif.height, expected.height);
        EXPECT_EQ(gif.loop_count, written_loop_count(expected.file));
        // Two separate sources are used: the loop count is what the script asked for, while the
        // number of plays is what ImageMagick reports for the finished file.
        EXPECT_EQ(kit::gif::play_count(gif.loop_count), expected.plays);
        // An ASSERT, because the loop uses the decoded frames' index to look up the expected delay
        // and the reference picture.
        ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(expected.frame_count));
        for (std::size_t i = 0; i < gif.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            const kit::gif::GifFrame& frame = gif.frames[i];
            EXPECT_FLOAT_EQ(frame.delay, static_cast<float>(expected.delays[i]) / 100.0f);
            ASSERT_NE(frame.texture, nullptr);
            const engine::DecodedImage want = reference_frame(expected.file, i);
            // The sizes have to agree before the pixels are compared: the loop below uses one
            // index for both pictures.
            ASSERT_EQ(frame.texture->width(), want.width);
            ASSERT_EQ(frame.texture->height(), want.height);
            const auto got = frame.texture->pixels();
            int mismatches = 0;
            for (std::size_t p = 0; p < got.size(); ++p) {
                if (same_pixel(got[p], want.pixels[p])) continue;
                // Reports the first three differences of a frame and only counts the rest, so one
                // badly decoded frame doesn't flood the output. The total is checked after the
                // loop.
                if (++mismatches <= 3) {
                    const int x = static_cast<int>(p % want.width);
                    // Rows are stored from the bottom, but image viewers count from the top. In a
                    // 24 × 16 picture pixel 25 is column 1 of the second row from the bottom,
                    // which is 16 - 1 - 1 = 14 from the top.
                    const int y_from_top = want.height - 1 - static_cast<int>(p / want.width);
                    ADD_FAILURE() << "pixel " << x << "," << y_from_top << " (from the top left): got "
                                  << describe(got[p]) << ", ImageMagick " << describe(want.pixels[p]);
                }
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
}

TEST(GifDecoderTest, PlayCountFollowsTheLoopCount) {
    // The count in the file says how often the animation repeats after its first run, hence one
    // more play than the count. 65535 is the largest the 16-bit field can hold, and its 65536
    // plays no longer fit in 16 bits. For ever is given as 0 plays.
    const std::vector<std::pair<int, int>> cases{
        {kit::gif::loop_forever, 0}, {1, 2}, {3, 4}, {65535, 65536}, {kit::gif::no_loop_extension, 1}};
    for (auto [loop_count, plays] : cases) EXPECT_EQ(kit::gif::play_count(loop_count), plays) << loop_count;
}

TEST(GifDecoderTest, OptionsSetTheTextureSampling) {
    GifDecodeOptions options;
    options.filter = engine::FilterMode::Point;
    options.wrap = engine::WrapMode::Clamp;
    const DecodedGif gif = decode_gif(read_file(fixtures / "transparency.gif"), options);
    ASSERT_TRUE(gif.ok()) << gif.error;
    // Checked on every frame, since each has a texture of its own. The format and the absence of
    // mipmaps are not among the options set above.
    for (const auto& frame : gif.frames) {
        EXPECT_EQ(frame.texture->filter_mode(), engine::FilterMode::Point);
        EXPECT_EQ(frame.texture->wrap_mode(), engine::WrapMode::Clamp);
        EXPECT_EQ(frame.texture->format(), engine::TextureFormat::RGBA32);
        EXPECT_EQ(frame.texture->mip_chain(), engine::MipChain::None);
    }
}

// ---- damaged and hostile files ----------------------------------------------------------

std::vector<std::string> fixture_files() {
    // Only the names, for the tests that damage the files and don't need what ImageMagick reports.
    std::vector<std::string> out;
    for (const Reported& r : manifest()) out.push_back(r.file);
    return out;
}

// What every failed decode has to look like: an error, no frames, not even those decoded before
// the fault, and a size of 0 × 0. The wording of the error is left to the caller.
void expect_refused(const DecodedGif& gif, const std::string& what) {
    EXPECT_FALSE(gif.ok()) << what;
    EXPECT_TRUE(gif.frames.empty()) << what;
    EXPECT_EQ(gif.width, 0) << what;
    EXPECT_EQ(gif.height, 0) << what;
}

TEST(GifDecoderTest, EveryTruncationIsAnError) {
    for (const std::string& file : fixture_files()) {
        const std::vector<std::uint8_t> bytes = read_file(fixtures / file);
        // Covers every proper beginning of the file, from no bytes at all to all but the last one.
        // The span is a view, so the bytes aren't copied for each length.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const DecodedGif gif = decode_gif(std::span(bytes).first(length));
            expect_refused(gif, file + " cut to " + std::to_string(length) + " bytes");
        }
        // Cut just before the trailer: every frame is there, but the file did not end.
        const DecodedGif no_trailer = decode_gif(std::span(bytes).first(bytes.size() - 1));
        // The trailer is a single byte, so this is also the longest cut of the loop above, decoded
        // again to check the exact message.
        EXPECT_EQ(no_trailer.error, "the file ends early (truncated)") << file;
    }
}

// Random damage must never crash (the sanitizer build watches memory); what decodes must still
// be whole frames of the screen's size.
TEST(GifDecoderTest, DamagedBytesGiveAnErrorOrWholeFrames) {
    // A fixed seed, so a failing round can be repeated with the same standard library.
    std::mt19937 random(20240611);
    GifDecodeOptions options;
    // About 4.2 million pixels. A changed byte in the header can declare a huge screen, and the
    // lower limit keeps such rounds quick and small.
    options.max_total_pixels = std::size_t{1} << 22;
    for (const std::string& file : fixture_files()) {
        const std::vector<std::uint8_t> original = read_file(fixtures / file);
        std::uniform_int_distribution<std::size_t> position(0, original.size() - 1);
        std::uniform_int_distribution<int> value(0, 255);
        for (int round = 0; round < 400; ++round) {
            std::vector<std::uint8_t> bytes = original;
            // Rounds take turns with 1, 2, 3 and 4 changed bytes. A byte may be drawn twice or
            // receive the value it already had, so some rounds can leave the file as it was.
            const int changes = 1 + round % 4;
            for (int c = 0; c < changes; ++c) bytes[position(random)] = static_cast<std::uint8_t>(value(random));
            const DecodedGif gif = decode_gif(bytes, options);
            // Both outcomes are fine, since damage to a colour or a delay still leaves a readable
            // file. What is ruled out is anything in between, such as an error together with
            // frames.
            if (!gif.ok()) {
                expect_refused(gif, file + " round " + std::to_string(round));
                continue;
            }
            // A decode that reports success has to have at least one frame.
            ASSERT_FALSE(gif.frames.empty());
            for (const auto& frame : gif.frames) {
                ASSERT_NE(frame.texture, nullptr);
                EXPECT_EQ(frame.texture->width(), gif.width);
                EXPECT_EQ(frame.texture->height(), gif.height);
            }
        }
    }
}

// Index 0 is red and index 1 blue. The pixel lists given to the writer hold these indices, not
// colours.
const std::vector<Rgb> two_colours{{255, 0, 0}, {0, 0, 255}};

// A screen with one image of `width` × `height` pixels of colour 0.
std::vector<std::uint8_t> plain_gif(int width, int height) {
    GifWriter writer(width, height, two_colours);
    // The width is widened before the multiplication, so the product is computed in size_t and not
    // in int.
    writer.image(0, 0, width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 0));
    return writer.bytes();
}

TEST(GifDecoderTest, SizesAboveTheEngineLimitAreRefusedBeforeDecoding) {
    const int limit = engine::Texture2D::max_decoded_side;
    struct Case {
        int width, height;
        bool accepted;
    };
    // 65535 × 65535 RGBA would be 16 GiB: refused from the header alone.
    const std::vector<Case> cases{
        {limit, 1, true}, {1, limit, true}, {limit + 1, 1, false}, {1, limit + 1, false}, {65535, 65535, false}};
    // Both sides are tried at the limit and one pixel above it, so an off-by-one in either check
    // would show.
    for (const Case& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        std::vector<std::uint8_t> bytes;
        if (c.accepted) {
            bytes = plain_gif(c.width, c.height);
        } else {
            // Only the screen is written, with no image. That spares the test the pixels of a
            // 65535 × 65535 picture and also proves the order of the checks: if the size weren't
            // looked at first, the error would be that the file holds no image.
            GifWriter writer(c.width, c.height, two_colours);
            bytes = writer.bytes();
        }
        const DecodedGif gif = decode_gif(bytes);
        if (c.accepted) {
            ASSERT_TRUE(gif.ok()) << size << ": " << gif.error;
            EXPECT_EQ(gif.frames.size(), 1u);
        } else {
            expect_refused(gif, size);
            // The 8192 is spelled out while the cases take the limit from the engine's constant,
            // so changing the constant means changing this text too.
            EXPECT_EQ(gif.error, "logical screen of " + size + " is larger than 8192x8192");
        }
    }
}

TEST(GifDecoderTest, HostileOrEmptyFilesAreRefusedWithTheirReason) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    std::vector<Case> cases;
    // Each file is meant to have one fault only, so that the expected message can come from just
    // one check.
    cases.push_back({"no bytes", {}, "empty file"});
    cases.push_back({"a PNG signature", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0}, "not a GIF file"});
    {
        GifWriter writer(4, 4, two_colours);
        cases.push_back({"no image", writer.bytes(), "the file holds no image"});
    }
    {
        GifWriter writer(0, 4, two_colours);
        // The file does have an image, so the zero width is the only reason left for refusing it.
        writer.image(0, 0, 1, 1, {0});
        cases.push_back({"a screen of no width", writer.bytes(), "empty logical screen (0x4)"});
    }
    {
        GifWriter writer(10, 10, two_colours);
        // The screen is a small 10 × 10, so this fails on the image's own size. Such an image
        // would be clipped to the screen anyway, but it is refused before its pixels are read, and
        // the file doesn't even contain them.
        writer.image_descriptor_only(0, 0, 9000, 1);
        cases.push_back({"an image above the limit", writer.bytes(), "image 1 of 9000x1 is larger than 8192x8192"});
    }
    // Header, a 1 × 1 screen without a global table, one image without a local one.
    cases.push_back({"no colour table",
                     {'G',  'I', 'F',  '8',  '9', 'a', 1, 0, 1, 0, 0, 0, 0,  // screen, no table
                      0x2C, 0,   0,    0,    0,   1,   0, 1, 0, 0,           // image descriptor
                      2,    2,   0x44, 0x01, 0,                              // pixel 0, LZW
                      0x3B},
                     "image 1 has no colour table"});
    {
        // Code size 2, then codes that point past the table being built.
        GifWriter writer(4, 4, two_colours);
        // The writer supplies the header, the screen and the colour table. Its trailer has to go,
        // because decoding would end there and never reach the damaged image; the bytes added
        // below bring a trailer of their own.
        std::vector<std::uint8_t> header = writer.bytes();
        header.pop_back();  // trailer
        const std::vector<std::uint8_t> image{0x2C, 0, 0, 0, 0, 4, 0, 4, 0, 0, 2, 3, 0xFF, 0xFF, 0xFF, 0, 0x3B};
        header.insert(header.end(), image.begin(), image.end());
        // The part after "damaged file: " is giflib's own text for the error, so it depends on the
        // library's wording.
        cases.push_back({"damaged image data", header, "damaged file: Image is defective, decoding aborted"});
    }
    for (const Case& c : cases) {
        const DecodedGif gif = decode_gif(c.bytes);
        expect_refused(gif, c.what);
        EXPECT_EQ(gif.error, c.error) << c.what;
    }
}

TEST(GifDecoderTest, FramesBeyondThePixelBudgetAreRefused) {
    GifWriter writer(10, 10, two_colours);
    // Each image covers a single pixel, yet every frame counts as a full screen of 10 × 10,
    // because a decoded frame is always a whole picture. Three frames therefore cost 300 pixels,
    // not 3.
    for (int i = 0; i < 3; ++i) writer.control(DISPOSE_DO_NOT, 10).image(i, i, 1, 1, {1});
    const std::vector<std::uint8_t> bytes = writer.bytes();

    GifDecodeOptions options;
    options.max_total_pixels = 250;  // two frames of 10 × 10 fit, a third does not
    const DecodedGif gif = decode_gif(bytes, options);
    expect_refused(gif, "three frames");
    EXPECT_EQ(gif.error, "3 frames of 10x10 exceed the decode limit of 250 pixels");

    // Exactly the cost of the three frames: the limit itself is still allowed.
    options.max_total_pixels = 300;
    EXPECT_EQ(decode_gif(bytes, options).frames.size(), 3u);

    // A screen the budget cannot hold once is refused from the header, before its first frame.
    options.max_total_pixels = 99;
    // One screen needs 100 pixels, so 99 can't hold even one. The message speaks of the screen and
    // not of a number of frames, which shows that the earlier check refused it.
    const DecodedGif screen = decode_gif(bytes, options);
    expect_refused(screen, "a screen past the budget");
    EXPECT_EQ(screen.error, "logical screen of 10x10 exceeds the decode limit of 99 pixels");
}

TEST(GifDecoderTest, FramesBeyondTheFrameLimitAreRefused) {
    GifWriter writer(2, 2, two_colours);
    // i % 2 moves the pixel between columns 0 and 1, which keeps every image inside the screen of
    // width 2.
    for (int i = 0; i < 4; ++i) writer.control(DISPOSE_DO_NOT, 10).image(i % 2, 0, 1, 1, {1});
    const std::vector<std::uint8_t> bytes = writer.bytes();

    GifDecodeOptions options;
    options.max_frames = 3;
    const DecodedGif gif = decode_gif(bytes, options);
    expect_refused(gif, "four frames");
    // The message gives the limit and not how many frames the file has.
    EXPECT_EQ(gif.error, "more than 3 frames");
    // With a limit of 4 all four frames are accepted, so the limit counts frames that are allowed.
    options.max_frames = 4;
    EXPECT_EQ(decode_gif(bytes, options).frames.size(), 4u);
    EXPECT_EQ(decode_gif(bytes).frames.size(), 4u);  // no limit by default
}

// Images that reach past the screen are clipped to it, and an image's transparent colour lets the
// screen below show through.
TEST(GifDecoderTest, ImagesAreClippedToTheScreen) {
    const std::vector<Rgb> colours{{10, 20, 30}, {200, 100, 50}};
    GifWriter writer(3, 2, colours);
    writer.image(0, 0, 3, 2, {0, 0, 0, 0, 0, 0});
    // The image is 4 × 3 and starts at column 1, row 1 of a 3 × 2 screen, so only the first two
    // pixels of its top row are visible: index 1, then index 0. The other ten have to be read and
    // dropped without spilling into the neighbouring rows.
    writer.control(DISPOSE_DO_NOT, 0, 0).image(1, 1, 4, 3, {1, 0, 1, 1, /**/ 1, 1, 1, 1, /**/ 1, 1, 1, 1});
    const DecodedGif gif = decode_gif(writer.bytes());
    ASSERT_TRUE(gif.ok()) << gif.error;
    ASSERT_EQ(gif.frames.size(), 2u);
    const engine::Texture2D& last = *gif.frames[1].texture;
    const Color32 dark{10, 20, 30, 255};
    const Color32 light{200, 100, 50, 255};
    // Texture rows run from the bottom: y 1 is the top row of the screen.
    EXPECT_EQ(last.get_pixel(0, 1), dark);
    EXPECT_EQ(last.get_pixel(1, 1), dark);
    EXPECT_EQ(last.get_pixel(2, 1), dark);
    EXPECT_EQ(last.get_pixel(0, 0), dark);
    // The bottom row in texture order, which is the screen's second row and the only one the
    // second image reaches.
    EXPECT_EQ(last.get_pixel(1, 0), light);
    EXPECT_EQ(last.get_pixel(2, 0), dark);  // index 0 is this image's transparent colour
}

// ---- logging and the routine form -------------------------------------------------------

TEST(GifDecoderTest, LoggingIsOffUnlessAskedFor) {
    wf_test::TestWorld world;
    const std::vector<std::uint8_t> good = read_file(fixtures / "dispose_modes.gif");
    // The first 40 bytes are enough to start decoding but not to finish it.
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + 40);

    // The results are dropped, because only what reaches the log matters here. One good and one
    // cut file cover both the message of success and that of failure.
    decode_gif(good);
    decode_gif(cut);
    EXPECT_TRUE(world.log_lines().empty());

    GifDecodeOptions options;
    options.log = kit::gif::DecoderLog::On;
    decode_gif(good, options);
    decode_gif(cut, options);
    // The whole list is compared, so this also proves there is one line per decode and that the
    // earlier calls without the option added none.
    EXPECT_EQ(world.log_lines("info"), std::vector<std::string>{"GIF decoded: 24x16, 5 frames, loop count 3"});
    EXPECT_EQ(world.log_lines("error"), std::vector<std::string>{"GIF decode failed: the file ends early (truncated)"});
}

// Runs the decode routine and notes the engine frame it ended in.
class Decoding final : public engine::Behaviour {
public:
    // Input, options and result are members because the routine goes on over several engine
    // frames: they have to outlive the call that starts it, and they last as long as the
    // behaviour.
    std::vector<std::uint8_t> bytes;
    GifDecodeOptions options;
    DecodedGif result;
    std::uint64_t ended_in_frame = 0;
    bool ended = false;

    engine::Routine run() {
        // The lines below run only once the decoding is complete. If the routine is stopped while
        // it waits here, `ended` stays false, which the last test relies on.
        co_await kit::gif::decode_gif_routine(bytes, options, result);
        ended = true;
        ended_in_frame = world().time().frame_count();
    }
};

TEST(GifDecoderTest, RoutineSpreadsTheWorkOverFramesAndGivesTheSameFrames) {
    wf_test::TestWorld world;
    auto& decoding = world->create_object("Decoder").add_component<Decoding>();
    decoding.bytes = read_file(fixtures / "dispose_modes.gif");
    // A frame of this file has 24 × 16 = 384 pixels, far above a budget of 1. The budget is thus
    // used up after each GIF frame, yet one frame is still decoded every time, so the work goes
    // forward.
    decoding.options.pixels_per_frame = 1;  // one GIF frame per engine frame
    // Taken before the routine starts, so the difference below counts the engine frames it needed.
    const std::uint64_t start = world->time().frame_count();
    decoding.start_routine(decoding.run());

    // The limit of 20 engine frames ends the test with a failure if the routine never finishes.
    ASSERT_TRUE(world.run_until([&] { return decoding.ended; }, 20));
    // Frame 1 at the start, frames 2 to 5 in the next four engine frames, then the trailer.
    EXPECT_EQ(decoding.ended_in_frame - start, 5u);
    // The same bytes decoded in one go serve as the reference: spreading the work may change when
    // the frames are ready, but not the delays, the loop count or any pixel.
    const DecodedGif whole = decode_gif(decoding.bytes);
    ASSERT_TRUE(decoding.result.ok()) << decoding.result.error;
    ASSERT_EQ(decoding.result.frames.size(), whole.frames.size());
    EXPECT_EQ(decoding.result.loop_count, whole.loop_count);
    for (std::size_t i = 0; i < whole.frames.size(); ++i) {
        EXPECT_EQ(decoding.result.frames[i].delay, whole.frames[i].delay);
        EXPECT_TRUE(std::ranges::equal(decoding.result.frames[i].texture->pixels(), whole.frames[i].texture->pixels()))
            << "frame " << i;
    }

    // With the default budget a small GIF decodes without waiting.
    auto& quick = world->create_object("Quick").add_component<Decoding>();
    quick.bytes = decoding.bytes;
    quick.start_routine(quick.run());
    // No engine frame has run since start_routine, so the routine began at once and reached its
    // end without a single wait.
    EXPECT_TRUE(quick.ended);
    EXPECT_EQ(quick.result.frames.size(), 5u);
}

TEST(GifDecoderTest, StoppedRoutineLeavesTheResultUnwritten) {
    wf_test::TestWorld world;
    auto& decoding = world->create_object("Decoder").add_component<Decoding>();
    decoding.bytes = read_file(fixtures / "dispose_modes.gif");
    decoding.options.pixels_per_frame = 1;
    decoding.start_routine(decoding.run());
    // By now three of the five frames are decoded, one at the start and one in each engine frame,
    // so the routine is stopped in the middle of its work.
    world.frames(2);
    // Making the object inactive ends its routines for good. The ten frames after it would be more
    // than enough to finish the file if the routine were still going.
    decoding.game_object().set_active(false);
    world.frames(10);
    EXPECT_FALSE(decoding.ended);
    // The frames decoded so far don't show up here: the result is written when the decoding is
    // complete, so a caller never sees half an animation.
    EXPECT_TRUE(decoding.result.frames.empty());
    // Shows that the routine was removed and isn't merely waiting for the object to become active
    // again.
    EXPECT_EQ(world->running_routine_count(), 0u);
}

}  // namespace
