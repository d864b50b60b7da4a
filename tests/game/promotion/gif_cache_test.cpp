// The GIF cache: a record's frame and list files, the synchronous and the spread-out load from the
// device, the GIF service's random choice and remembered view, the network load, and the GIF view.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/files.h"
#include "engine/media/texture.h"
#include "engine/ui/image.h"
#include "game/promotion/gif_cache.h"
#include "game/promotion/gif_handler.h"
#include "game/promotion/gif_list_file.h"
#include "game/promotion/gif_view.h"
#include "kit/gif/gif_encoder.h"
#include "promotion_fixture.h"

namespace {

using kit::gif::GifFrame;
using promotion::GifRecord;
using promotion::MyGifHandler;

// Frames of 2 × 2 pixels, frame i filled with grey level 10 × (i + 1), so a frame read back from
// the device tells which frame it was.
std::vector<GifFrame> grey_frames(const std::vector<float>& delays) {
    std::vector<GifFrame> out;
    for (std::size_t i = 0; i < delays.size(); ++i) {
        auto texture = std::make_shared<engine::Texture2D>(2, 2);
        const std::uint8_t level = std::uint8_t(10 * (i + 1));
        for (engine::Color32& p : texture->pixels()) p = {level, level, level, 255};
        out.push_back({texture, delays[i]});
    }
    return out;
}
std::vector<std::uint8_t> grey_png(int frame) {
    const std::uint8_t level = std::uint8_t(10 * (frame + 1));
    return promotion_test::png_of_size(2, 2, {level, level, level, 255});
}
// The frame number a texture was made from, -1 for none.
int frame_of(const std::shared_ptr<engine::Texture2D>& texture) {
    return texture ? texture->get_pixel(0, 0).r / 10 - 1 : -1;
}

std::vector<std::uint8_t> fixture_gif(const std::string& name) {
    return engine::files::read_all_bytes(std::filesystem::path(WF_SOURCE_DIR) / "tests/kit/gif/fixtures" / name);
}

class GifCacheTest : public promotion_test::PromotionFixture {
protected:
    GifCacheTest() { handler = &world().create_object("MyGifHandler").add_component<MyGifHandler>(); }
    promotion::MyGifs& gifs() { return handler->Gifs; }

    std::string file(const std::string& product, const std::string& rest) { return product + "_gif_" + rest; }
    void put_list(const std::string& product, const std::string& text) {
        engine::files::create_folders(persistent());
        engine::files::write_all_text(persistent() / file(product, ".txt"), text);
    }
    void put_frame(const std::string& product, int index, int colour_of_frame) {
        put_cache_file(file(product, std::to_string(index) + ".png"), grey_png(colour_of_frame));
    }
    int frame_file(const std::string& product, int index) {
        const auto path = persistent() / file(product, std::to_string(index) + ".png");
        if (!engine::files::exists(path)) return -1;
        engine::Texture2D texture(1, 1);
        EXPECT_TRUE(texture.load_image(engine::files::read_all_bytes(path)));
        return texture.get_pixel(0, 0).r / 10 - 1;
    }
    // Every file of the persistent folder with its bytes and time of writing.
    std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> snapshot() {
        std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> out;
        for (const std::string& name : persistent_files())
            out[name] = {promotion_test::as_text(engine::files::read_all_bytes(persistent() / name)),
                         std::filesystem::last_write_time(persistent() / name)};
        return out;
    }
    static std::vector<int> frame_numbers(const GifRecord& record) {
        std::vector<int> out;
        for (const GifFrame& f : record->MyGif) out.push_back(frame_of(f.texture));
        return out;
    }
    static std::vector<float> delays(const GifRecord& record) {
        std::vector<float> out;
        for (const GifFrame& f : record->MyGif) out.push_back(f.delay);
        return out;
    }

    MyGifHandler* handler = nullptr;
};

TEST_F(GifCacheTest, ARecordWritesOneFileAFrameAndItsListFile) {
    GifRecord record = gifs().AddGif("com.studio.drift", 7, grey_frames({0.1f, 0.07f, 2.0f}), 3, 2, 2);
    EXPECT_EQ(record->Key, "_gif_");
    EXPECT_EQ(record->TextureExtention, ".png");
    EXPECT_EQ(persistent_files(),
              (std::vector<std::string>{"com.studio.drift_gif_.txt", "com.studio.drift_gif_0.png",
                                        "com.studio.drift_gif_1.png", "com.studio.drift_gif_2.png"}));
    EXPECT_EQ(engine::files::read_all_text(persistent() / "com.studio.drift_gif_.txt"),
              "com.studio.drift\n7\n3\n2\n2\n0.1\n0.07\n2");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame_file("com.studio.drift", i), i);
    EXPECT_TRUE(handler->ExistInArray("com.studio.drift"));
    EXPECT_TRUE(handler->ExistInPersistantData("com.studio.drift"));
    EXPECT_EQ(handler->GetFromArray("com.studio.drift"), record);
}

TEST_F(GifCacheTest, AWholeSetOnTheDeviceIsNeverOverwritten) {
    // A whole set of another version of the GIF: the record's construction writes nothing.
    put_list("com.studio.drift", "com.studio.drift\n5\n0\n2\n2\n0.5\n0.25");
    put_frame("com.studio.drift", 0, 7);
    put_frame("com.studio.drift", 1, 8);
    const auto before = snapshot();
    GifRecord record = gifs().AddGif("com.studio.drift", 1, grey_frames({0.1f, 0.2f, 0.3f}), 0, 2, 2);
    EXPECT_EQ(record->files_written(), promotion::GifFilesWritten::AlreadyWhole);
    EXPECT_EQ(snapshot(), before);
}

// What a kill while a GIF's files were written leaves, what an older program made of that (a list
// file written later, for frames that were never all there), and other sets that are not whole:
// the next record of the GIF writes its whole set anew, the list file last.
TEST_F(GifCacheTest, ACutOrDamagedSetIsWrittenAnewAsAWholeSet) {
    struct Case {
        const char* what;
        const char* list;  // nullptr: no list file
        std::vector<int> frames;
    };
    for (const Case& c : std::vector<Case>{
             {"frame files 0 and 1 of 3, no list file", nullptr, {0, 1}},
             {"frame file 0 alone, with the list file of all 3", "com.studio.drift\n1\n0\n2\n2\n0.1\n0.2\n0.3", {0}},
             {"frame file 0 missing", "com.studio.drift\n1\n0\n2\n2\n0.1\n0.2\n0.3", {1, 2}},
             {"a damaged list file", "kept", {0, 1, 2}},
             {"a list file of another product", "com.other.game\n1\n0\n2\n2\n0.1\n0.2\n0.3", {0, 1, 2}},
             {"frame files of a longer, older set", nullptr, {0, 1, 2, 3, 4, 9}},
         }) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : persistent_files()) std::filesystem::remove(persistent() / name);
        if (c.list) put_list("com.studio.drift", c.list);
        for (int i : c.frames) put_frame("com.studio.drift", i, 5);  // frames of an older picture
        GifRecord record = gifs().AddGif("com.studio.drift", 3, grey_frames({0.1f, 0.07f, 2.0f}), 4, 2, 2);
        EXPECT_EQ(record->files_written(), promotion::GifFilesWritten::Written);
        EXPECT_EQ(persistent_files(),
                  (std::vector<std::string>{"com.studio.drift_gif_.txt", "com.studio.drift_gif_0.png",
                                            "com.studio.drift_gif_1.png", "com.studio.drift_gif_2.png"}));
        EXPECT_EQ(engine::files::read_all_text(persistent() / "com.studio.drift_gif_.txt"),
                  "com.studio.drift\n3\n4\n2\n2\n0.1\n0.07\n2");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(frame_file("com.studio.drift", i), i);
        gifs().allGifs.clear();
        GifRecord read = gifs().Get("com.studio.drift");
        ASSERT_TRUE(read);
        EXPECT_EQ(frame_numbers(read), (std::vector<int>{0, 1, 2}));
    }
}

TEST_F(GifCacheTest, TheLoadTakesTheFramesItsListFileNamesWithTheirDelays) {
    put_list("com.studio.drift", "com.studio.drift\n4\n0\n2\n2\n0.5\n0.25\n0.125");
    // Frame file 5 is not part of the set of three.
    for (int i : {0, 1, 2, 5}) put_frame("com.studio.drift", i, i);
    const auto before = snapshot();
    GifRecord record = gifs().Get("com.studio.drift");
    ASSERT_TRUE(record);
    EXPECT_EQ(frame_numbers(record), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(delays(record), (std::vector<float>{0.5f, 0.25f, 0.125f}));
    EXPECT_EQ(record->ID, 4);
    EXPECT_EQ(record->LoopCount, 0);  // for ever: the bound is the list file, not the loop count
    EXPECT_EQ(record->Width, 2);
    // The set is whole, so the record's construction wrote nothing.
    EXPECT_EQ(record->files_written(), promotion::GifFilesWritten::AlreadyWhole);
    EXPECT_EQ(snapshot(), before);

    // In memory now: the same record, and "called".
    tw.clear_trace();
    EXPECT_EQ(gifs().Get("com.studio.drift"), record);
    EXPECT_EQ(count_log("called"), 1);
}

// A set whose list file names a frame file that is not there is cut: neither load shows it as if
// it were whole, and neither writes anything.
TEST_F(GifCacheTest, ACutSetIsNotLoaded) {
    struct Case {
        const char* what;
        std::vector<int> frames;
    };
    for (const Case& c : std::vector<Case>{
             {"frames 0 and 1 of 4 (a kill, then a list file written for them)", {0, 1}},
             {"frame 2 of 4 missing", {0, 1, 3}},
             {"frame 0 missing", {1, 2, 3}},
             {"no frame at all", {}},
         }) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : persistent_files()) std::filesystem::remove(persistent() / name);
        put_list("com.studio.drift", "com.studio.drift\n4\n0\n2\n2\n0.5\n0.25\n0.125\n0.0625");
        for (int i : c.frames) put_frame("com.studio.drift", i, i);
        const auto before = snapshot();
        tw.clear_trace();
        EXPECT_FALSE(gifs().Get("com.studio.drift"));
        EXPECT_FALSE(handler->SaveInListFromPersistantData("com.studio.drift"));
        frames(6);
        EXPECT_TRUE(handler->IsEmpty());
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(tw.log_lines("warning").size(), 2u);
        EXPECT_TRUE(tw.logged("is cut: frame file"));
    }
}

TEST_F(GifCacheTest, RebuildingAGifWhoseFilesAreAllPresentWritesNothing) {
    gifs().AddGif("com.studio.drift", 3, grey_frames({0.1f, 0.2f, 0.3f}), 2, 2, 2);
    const auto before = snapshot();
    gifs().allGifs.clear();
    GifRecord record = gifs().Get("com.studio.drift");
    ASSERT_TRUE(record);
    EXPECT_EQ(frame_numbers(record), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(delays(record), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(snapshot(), before);

    handler->SaveInListFromPersistantData("com.studio.drift");
    frames(5);
    EXPECT_EQ(gifs().allGifs.size(), 2u);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(GifCacheTest, AFrameFileZeroWithoutItsListFileCountsAsPresentYetNeitherLoadGivesARecord) {
    put_frame("com.studio.drift", 0, 0);
    EXPECT_TRUE(handler->Exist("com.studio.drift"));
    EXPECT_TRUE(gifs().Exists("com.studio.drift"));
    EXPECT_FALSE(gifs().Get("com.studio.drift"));
    handler->SaveInListFromPersistantData("com.studio.drift");
    frames(3);
    EXPECT_TRUE(handler->IsEmpty());
    EXPECT_EQ(persistent_files(), (std::vector<std::string>{"com.studio.drift_gif_0.png"}));
}

TEST_F(GifCacheTest, ADamagedListFileLoadsNothingAndWritesNothing) {
    struct Case {
        const char* what;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{
             {"no height", "com.studio.drift\n1\n0\n2"},
             {"a word for the id", "com.studio.drift\none\n0\n2\n2\n0.1"},
             {"a fraction for the loop count", "com.studio.drift\n1\n0.5\n2\n2\n0.1"},
             {"a width of 0", "com.studio.drift\n1\n0\n0\n2\n0.1"},
             {"a height above the image limit", "com.studio.drift\n1\n0\n2\n9000\n0.1"},
             {"an empty file", ""},
         }) {
        SCOPED_TRACE(c.what);
        put_list("com.studio.drift", c.text);
        put_frame("com.studio.drift", 1, 1);
        const auto before = snapshot();
        tw.clear_trace();
        EXPECT_FALSE(gifs().Get("com.studio.drift"));
        handler->SaveInListFromPersistantData("com.studio.drift");
        put_frame("com.studio.drift", 0, 0);
        handler->SaveInListFromPersistantData("com.studio.drift");
        frames(3);
        EXPECT_TRUE(handler->IsEmpty());
        EXPECT_TRUE(tw.logged("is damaged"));
        std::filesystem::remove(persistent() / "com.studio.drift_gif_0.png");
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(GifCacheTest, DelaysAreWrittenWithAPointAndReadWithAPointOrAComma) {
    for (float delay : {0.1f, 0.07f, 2.0f, 0.0f, 1.0f / 3.0f, 12.5f}) {
        const std::string text = promotion::format_delay(delay);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        EXPECT_EQ(promotion::parse_delay(text), delay) << text;
    }
    EXPECT_EQ(promotion::parse_delay("0,25"), 0.25f);
    EXPECT_EQ(promotion::parse_delay(" 1.5 "), 1.5f);
    EXPECT_FALSE(promotion::parse_delay("fast"));
    EXPECT_FALSE(promotion::parse_delay(""));

    // A delay line that is no finite number of at least 0 counts as 0.
    put_list("com.studio.drift", "com.studio.drift\n1\n0\n2\n2\n0,5\nsoon\n-1\nnan\ninf");
    for (int i = 0; i < 5; ++i) put_frame("com.studio.drift", i, i);
    GifRecord record = gifs().Get("com.studio.drift");
    ASSERT_TRUE(record);
    EXPECT_EQ(delays(record), (std::vector<float>{0.5f, 0, 0, 0, 0}));
}

TEST_F(GifCacheTest, TheSpreadOutLoadReadsOneFileAnEngineFrameAndAddsARecordEvenWhenOneIsThere) {
    put_list("com.studio.drift", "com.studio.drift\n9\n1\n2\n2\n0.1\n0.2\n0.3\n0.4\n0.5");
    for (int i = 0; i < 5; ++i) put_frame("com.studio.drift", i, i);
    GifRecord first = gifs().Get("com.studio.drift");

    EXPECT_TRUE(handler->SaveInListFromPersistantData("com.studio.drift"));  // index 0 is read at once
    frames(2);                                                               // indices 1 and 2
    // Already read: removing it changes nothing.
    std::filesystem::remove(persistent() / "com.studio.drift_gif_1.png");
    frames(2);  // indices 3 and 4
    EXPECT_EQ(gifs().allGifs.size(), 1u);
    frames(1);  // the record
    ASSERT_EQ(gifs().allGifs.size(), 2u);
    GifRecord second = gifs().allGifs[1];
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Name, "com.studio.drift");
    EXPECT_EQ(frame_numbers(second), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(delays(second), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
    EXPECT_EQ(handler->GetFromArray("com.studio.drift"), first);
}

// A frame file that goes missing, or turns out not to be a picture, before the spread-out load
// reads it: the set was cut after all, so the load ends without a record and takes its list file
// away, and the GIF's next record writes it whole.
TEST_F(GifCacheTest, AFrameFileFoundCutOnTheWayEndsTheLoadAndTheSetIsWrittenAnew) {
    for (const char* damage : {"removed", "not a picture"}) {
        SCOPED_TRACE(damage);
        for (const std::string& name : persistent_files()) std::filesystem::remove(persistent() / name);
        gifs().allGifs.clear();
        put_list("com.studio.drift", "com.studio.drift\n9\n1\n2\n2\n0.1\n0.2\n0.3\n0.4");
        for (int i = 0; i < 4; ++i) put_frame("com.studio.drift", i, i);
        tw.clear_trace();
        EXPECT_TRUE(handler->SaveInListFromPersistantData("com.studio.drift"));
        frames(1);
        if (std::string(damage) == "removed")
            std::filesystem::remove(persistent() / "com.studio.drift_gif_3.png");
        else
            put_cache_file("com.studio.drift_gif_3.png", std::vector<std::uint8_t>{'P', 'N', 'G', '?'});
        frames(6);
        EXPECT_TRUE(handler->IsEmpty());
        EXPECT_TRUE(tw.logged("frame file com.studio.drift_gif_3.png of the cached GIF of com.studio.drift"));
        EXPECT_FALSE(cached("com.studio.drift_gif_.txt"));
        EXPECT_FALSE(gifs().Get("com.studio.drift"));

        GifRecord record = gifs().AddGif("com.studio.drift", 9, grey_frames({0.1f, 0.2f, 0.3f, 0.4f}), 1, 2, 2);
        EXPECT_EQ(record->files_written(), promotion::GifFilesWritten::Written);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(frame_file("com.studio.drift", i), i);
        EXPECT_TRUE(cached("com.studio.drift_gif_.txt"));
    }
}

// A list file that names another product is not used for this one: neither load takes it, and
// nothing of the other product is written.
TEST_F(GifCacheTest, AListFileNamingAnotherProductIsRefused) {
    put_list("com.studio.drift", "com.other.game\n1\n0\n2\n2\n0.1\n0.2");
    put_frame("com.studio.drift", 0, 0);
    put_frame("com.studio.drift", 1, 1);
    const auto before = snapshot();
    tw.clear_trace();
    EXPECT_FALSE(gifs().Get("com.studio.drift"));
    EXPECT_FALSE(handler->SaveInListFromPersistantData("com.studio.drift"));
    frames(4);
    EXPECT_TRUE(handler->IsEmpty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(cached("com.other.game_gif_0.png"));
    const std::vector<std::string> errors = tw.log_lines("error");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "MyGifs: the list file com.studio.drift_gif_.txt names the product \"com.other.game\"; it is not used "
              "for com.studio.drift");
}

// A GIF above the cache's limits leaves nothing on the device, with one error line: more frames
// than it keeps, or frames that take more bytes as files.
TEST_F(GifCacheTest, ARecordAboveTheCachesLimitsWritesNothing) {
    std::vector<GifFrame> many;
    auto pixel = std::make_shared<engine::Texture2D>(1, 1);
    for (std::size_t i = 0; i <= promotion::gif_max_frames; ++i) many.push_back({pixel, 0.02f});
    // Pictures of grain, which PNG cannot make smaller: two of them take a little more than the
    // 128 MiB the cache keeps of one GIF.
    std::vector<GifFrame> large;
    std::uint32_t seed = 12345;
    for (int f = 0; f < 2; ++f) {
        auto texture = std::make_shared<engine::Texture2D>(4096, 4096);
        for (engine::Color32& p : texture->pixels()) {
            seed = seed * 1664525u + 1013904223u;
            p = {std::uint8_t(seed >> 24), std::uint8_t(seed >> 16), std::uint8_t(seed >> 8), std::uint8_t(seed)};
        }
        large.push_back({texture, 0.1f});
    }
    struct Case {
        const char* what;
        const std::vector<GifFrame>& frames;
        int side;
        const char* reason;
    };
    for (const Case& c : {Case{"2,001 frames", many, 1, "frames are more than the cache keeps (2000)"},
                          Case{"128 MiB of grain", large, 4096, "as PNG files"}}) {
        SCOPED_TRACE(c.what);
        tw.clear_trace();
        GifRecord record = gifs().AddGif("com.studio.drift", 1, c.frames, 0, c.side, c.side);
        EXPECT_EQ(record->files_written(), promotion::GifFilesWritten::TooLarge);
        EXPECT_TRUE(persistent_files().empty());
        const std::vector<std::string> errors = tw.log_lines("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("MyGifs: the GIF of com.studio.drift is not kept on the device: ", 0), 0u)
            << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_EQ(tw.log_lines().size(), 1u);
        gifs().allGifs.clear();
    }
}

// A set on the device above the limits is not loaded: a list file naming more frames than the
// cache keeps, or frame files that take more bytes.
TEST_F(GifCacheTest, ASetAboveTheCachesLimitsIsNotLoaded) {
    std::string many = "com.studio.drift\n1\n0\n1\n1";
    for (std::size_t i = 0; i <= promotion::gif_max_frames; ++i) many += "\n0.02";
    put_list("com.studio.drift", many);
    for (int i = 0; i < 3; ++i) put_frame("com.studio.drift", i, i);
    tw.clear_trace();
    EXPECT_FALSE(gifs().Get("com.studio.drift"));
    EXPECT_TRUE(tw.logged("names 2001 frames, more than the cache keeps (2000)"));

    put_list("com.studio.drift", "com.studio.drift\n1\n0\n2\n2\n0.1\n0.2\n0.3");
    // A frame file of 200 MiB, holding nothing on the disk.
    std::filesystem::resize_file(persistent() / "com.studio.drift_gif_1.png", std::uintmax_t{200} << 20);
    tw.clear_trace();
    EXPECT_FALSE(gifs().Get("com.studio.drift"));
    EXPECT_FALSE(handler->SaveInListFromPersistantData("com.studio.drift"));
    EXPECT_TRUE(tw.logged("takes more than 128 MiB on the device"));
    EXPECT_TRUE(handler->IsEmpty());
}

TEST_F(GifCacheTest, AnUnsafeNameKeepsTheRecordInMemoryOnly) {
    for (const char* name : {"../escape", "", "..", "a/b", "com.studio drift"}) {
        SCOPED_TRACE(name);
        tw.clear_trace();
        GifRecord record = gifs().AddGif(name, 1, grey_frames({0.1f}), 0, 2, 2);
        EXPECT_TRUE(tw.logged("is not a safe file name"));
        EXPECT_TRUE(persistent_files().empty());
        EXPECT_FALSE(handler->ExistInPersistantData(name));
        EXPECT_TRUE(handler->ExistInArray(name));
    }
    gifs().allGifs.clear();
    EXPECT_FALSE(gifs().Get("../escape"));
    EXPECT_FALSE(std::filesystem::exists(persistent().parent_path() / "escape_gif_0.png"));
}

class GifViewTest : public GifCacheTest {
protected:
    GifViewTest() {
        engine::GameObject& go = world().create_ui_object("PromotionGif");
        go.add_component<engine::Image>();
        view = &go.add_component<promotion::GifView>();
    }
    promotion::GifView* view = nullptr;
};

TEST_F(GifViewTest, ARandomRequestOnAnEmptyCollectionIsRememberedAndALaterPassShowsARecord) {
    EXPECT_FALSE(handler->GetRandomGif());
    EXPECT_FALSE(handler->GetRandomGif(*view));
    EXPECT_EQ(handler->LastGifCalledForDisplay.get(), view);

    // A pass while still empty shows nothing.
    handler->start_routine(handler->LoadNSaveAll({"a", "b"}));
    frames(3);
    EXPECT_FALSE(view->MyGif);

    GifRecord record = gifs().AddGif("com.studio.drift", 1, grey_frames({0.1f, 0.2f}), 0, 2, 2);
    // The view hidden: not shown.
    view->game_object().set_active(false);
    handler->start_routine(handler->LoadNSaveAll({"a"}));
    frames(2);
    EXPECT_FALSE(view->MyGif);
    view->game_object().set_active(true);
    handler->start_routine(handler->LoadNSaveAll({"a"}));
    EXPECT_EQ(view->MyGif, record);
    EXPECT_TRUE(view->is_playing());
    EXPECT_EQ(view->frames().size(), 2u);

    // A handler made later forgets the view.
    auto& later = world().create_object("Later").add_component<MyGifHandler>();
    EXPECT_EQ(MyGifHandler::instance.get(), &later);
    EXPECT_FALSE(later.LastGifCalledForDisplay);
}

TEST_F(GifViewTest, TheRandomChoiceReachesEveryRecord) {
    for (int i = 0; i < 3; ++i) gifs().AddGif("com.studio.g" + std::to_string(i), i, grey_frames({0.1f}), 0, 2, 2);
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[handler->GetRandomGif(*view)->Name];
    EXPECT_EQ(seen.size(), 3u);
    for (const auto& [name, count] : seen) EXPECT_GT(count, 50) << name;
    EXPECT_FALSE(handler->LastGifCalledForDisplay);
}

TEST_F(GifViewTest, TappingOpensTheStorePageOfTheGifShownOrLogsWhenNoneWasShown) {
    view->OnClick();
    EXPECT_EQ(count_log("No Gif to Click"), 1);
    EXPECT_TRUE(urls_opened().empty());
    view->DisplayMyGif(gifs().AddGif("com.studio.drift", 1, grey_frames({0.1f}), 0, 2, 2));
    view->OnClick();
    EXPECT_EQ(urls_opened(), (std::vector<std::string>{"market://details?id=com.studio.drift"}));
}

TEST_F(GifViewTest, TheDisplayButtonShowsARandomRecordOrLeavesTheViewToBeRemembered) {
    auto& panel = world().create_object("GifTestPanel").add_component<promotion::GifTestPanel>();
    panel.OnDisplayButton();  // no view: nothing
    EXPECT_FALSE(handler->LastGifCalledForDisplay);
    panel.view = view;
    panel.OnDisplayButton();
    EXPECT_EQ(handler->LastGifCalledForDisplay.get(), view);
    GifRecord record = gifs().AddGif("com.studio.drift", 1, grey_frames({0.1f}), 0, 2, 2);
    panel.OnDisplayButton();
    EXPECT_EQ(view->MyGif, record);
}

TEST_F(GifCacheTest, TheNetworkLoadDecodesAndAddsTheGifUnderItsProductName) {
    serve("/gifs/com.studio.drift.gif", fixture_gif("dispose_modes.gif"));
    handler->start_routine(handler->GetFromOuterSpace(url("/gifs/com.studio.drift.gif")));
    ASSERT_TRUE(run_until([&] { return !handler->IsEmpty(); }));
    GifRecord record = handler->GetFromArray("com.studio.drift");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->MyGif.size(), 5u);
    EXPECT_EQ(record->LoopCount, 3);
    EXPECT_EQ(record->Width, 24);
    EXPECT_EQ(record->Height, 16);
    EXPECT_EQ(record->MyGif[0].texture->filter_mode(), engine::FilterMode::Point);
    EXPECT_EQ(record->MyGif[0].texture->wrap_mode(), engine::WrapMode::Clamp);
    EXPECT_EQ(engine::files::read_all_text(persistent() / "com.studio.drift_gif_.txt"),
              "com.studio.drift\n0\n3\n24\n16\n0.1\n0.2\n0.3\n0.4\n0.05");
    EXPECT_TRUE(handler->ExistInPersistantData("com.studio.drift"));

    // A file of the build's streaming assets.
    engine::files::create_folders(streaming_assets() / "gifs");
    engine::files::write_all_bytes(streaming_assets() / "gifs/com.studio.racer.gif", fixture_gif("transparency.gif"));
    handler->start_routine(handler->GetFromOuterSpace("gifs/com.studio.racer.gif"));
    ASSERT_TRUE(run_until([&] { return handler->ExistInArray("com.studio.racer"); }));
    EXPECT_EQ(handler->GetFromArray("com.studio.racer")->ID, 1);
    EXPECT_EQ(handler->GetFromArray("com.studio.racer")->LoopCount, 0);
}

// A small file of very many frames (here 100,000 frames of one pixel, about 2 MB) is refused as
// it is decoded: one error line, no record, nothing on the device.
TEST_F(GifCacheTest, TheNetworkLoadRefusesAGifOfMoreFramesThanTheCacheKeeps) {
    kit::gif::GifEncoder encoder(1, 1);
    const engine::Color32 colours[2] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    for (int i = 0; i < 100'000; ++i) encoder.add_frame(std::span(&colours[i % 2], 1), 2);
    const std::vector<std::uint8_t> bytes = encoder.finish();
    serve("/gifs/com.studio.drift.gif", bytes);
    handler->start_routine(handler->GetFromOuterSpace(url("/gifs/com.studio.drift.gif")));
    frames(10);
    EXPECT_TRUE(handler->IsEmpty());
    EXPECT_EQ(tw.log_lines("error"), (std::vector<std::string>{"Gif texture get error."}));
    EXPECT_TRUE(persistent_files().empty());

    // One of fewer frames is taken: decoded, shown and kept.
    kit::gif::GifEncoder at_limit(1, 1);
    for (std::size_t i = 0; i < 40; ++i) at_limit.add_frame(std::span(&colours[i % 2], 1), 2);
    serve("/gifs/com.studio.racer.gif", at_limit.finish());
    handler->start_routine(handler->GetFromOuterSpace(url("/gifs/com.studio.racer.gif")));
    ASSERT_TRUE(run_until([&] { return !handler->IsEmpty(); }));
    EXPECT_EQ(handler->GetFromArray("com.studio.racer")->MyGif.size(), 40u);
    EXPECT_TRUE(cached("com.studio.racer_gif_.txt"));
}

TEST_F(GifCacheTest, TheNetworkLoadLogsItsFailures) {
    serve("/gifs/not_a.gif", std::string("GIF? no"));
    struct Case {
        std::string address;
        std::string error;  // the start of the error line
    };
    for (const Case& c : std::vector<Case>{
             {"", "URL is nothing."},
             {url("/gifs/missing.gif"), "File load error.\nHTTP/1.1 404"},
             {url("/gifs/not_a.gif"), "Gif texture get error."},
             {"../outside.gif", "File load error.\n"},
             {"gifs/absent.gif", "File load error.\n"},
         }) {
        SCOPED_TRACE(c.address);
        tw.clear_trace();
        handler->start_routine(handler->GetFromOuterSpace(c.address));
        frames(3);
        const std::vector<std::string> errors = tw.log_lines("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].substr(0, c.error.size()), c.error);
    }
    EXPECT_TRUE(handler->IsEmpty());
    EXPECT_TRUE(persistent_files().empty());
}

}  // namespace
