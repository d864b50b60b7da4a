// The launch-time promotion services: the GIF feed (download once, rebuild from the device after)
// and the full-screen saver's prefetch with its availability flag.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/files.h"
#include "engine/ui/image.h"
#include "game/promotion/full_screen_feed.h"
#include "game/promotion/full_screen_saver.h"
#include "game/promotion/gif_feed.h"
#include "game/promotion/gif_handler.h"
#include "game/promotion/gif_view.h"
#include "promotion_fixture.h"

namespace {

using promotion::FuLLInster_ImageSaver;
using promotion::MyGifHandler;
using promotion::PromotionGifFeed;

// The path starts at the WF_SOURCE_DIR macro, so the build has to define it as the root of the
// source tree.
std::vector<std::uint8_t> fixture_gif(const std::string& name) {
    return engine::files::read_all_bytes(std::filesystem::path(WF_SOURCE_DIR) / "tests/kit/gif/fixtures" / name);
}

class FeedTest : public promotion_test::PromotionFixture {
protected:
    // A GIF service with its feed, as a launch's first scene has them.
    PromotionGifFeed& make_gif_service(const std::string& name, std::vector<std::string> addresses) {
        // Both components share one object, and each call makes a separate service under its own
        // name, which lets one test play two launches.
        engine::GameObject& go = world().create_object(name);
        handler = &go.add_component<MyGifHandler>();
        auto& feed = go.add_component<PromotionGifFeed>();
        // Assigned after add_component has returned, so nothing that runs while the component is
        // being added can see the addresses.
        feed.addresses = std::move(addresses);
        return feed;
    }
    // Not owned, and null until the first make_gif_service. A second call points it at the newer
    // service.
    MyGifHandler* handler = nullptr;
};

TEST_F(FeedTest, GifsAreDownloadedOnceAndRebuiltFromTheDeviceAfterwards) {
    serve("/gifs/com.studio.drift.gif", fixture_gif("dispose_modes.gif"));
    serve("/gifs/com.studio.racer.gif", fixture_gif("optimized.gif"));
    serve("/gifs/com.studio.gone.gif", "", "404 Not Found");
    // The failing address sits between the two good ones, so finding racer afterwards shows that a
    // 404 does not stop the feed.
    const std::vector<std::string> addresses{url("/gifs/com.studio.drift.gif"), url("/gifs/com.studio.gone.gif"),
                                             url("/gifs/com.studio.racer.gif")};
    // A view that asks before anything is loaded.
    engine::GameObject& view_object = world().create_ui_object("PromotionGif");
    view_object.add_component<engine::Image>();
    auto& view = view_object.add_component<promotion::GifView>();

    PromotionGifFeed& feed = make_gif_service("MyGifHandler", addresses);
    frames(1);
    // Returns false because nothing is loaded yet, but the request is remembered: the same view
    // has its GIF once the feed is done, without asking again.
    EXPECT_FALSE(handler->GetRandomGif(view));
    ASSERT_TRUE(run_until([&] { return feed.done(); }));
    frames(1);
    EXPECT_EQ(handler->Gifs.allGifs.size(), 2u);
    EXPECT_TRUE(handler->ExistInArray("com.studio.drift"));
    EXPECT_TRUE(handler->ExistInArray("com.studio.racer"));
    EXPECT_TRUE(tw.logged("File load error.\nHTTP/1.1 404"));
    EXPECT_TRUE(view.MyGif);
    EXPECT_EQ(hits("/gifs/com.studio.drift.gif"), 1);

    // As the next launch: a new service, nothing in memory; the files make it without a request.
    handler->game_object().set_active(false);
    PromotionGifFeed& again = make_gif_service("MyGifHandler2", addresses);
    ASSERT_TRUE(run_until([&] { return again.done(); }));
    EXPECT_EQ(hits("/gifs/com.studio.drift.gif"), 1);
    EXPECT_EQ(hits("/gifs/com.studio.racer.gif"), 1);
    // The failed download left nothing on the device, so the second service asks again: 1 + 1 = 2.
    // The other two stay at one request each.
    EXPECT_EQ(hits("/gifs/com.studio.gone.gif"), 2);
    // The handler now points at the second service, so these counts describe GIFs rebuilt from
    // files. Frame counts and the loop count of 3 have to survive that trip.
    ASSERT_EQ(handler->Gifs.allGifs.size(), 2u);
    EXPECT_EQ(handler->GetFromArray("com.studio.drift")->MyGif.size(), 5u);
    EXPECT_EQ(handler->GetFromArray("com.studio.drift")->LoopCount, 3);
    EXPECT_EQ(handler->GetFromArray("com.studio.racer")->MyGif.size(), 3u);
}

class SaverTest : public promotion_test::PromotionFixture {
protected:
    // As with the GIF service, the address and product are set after the feed is added, so the
    // fetch has to start in a later frame.
    FuLLInster_ImageSaver& make_saver(const std::string& path, const std::string& product) {
        engine::GameObject& go = world().create_object("FuLLInster_ImageSaver");
        saver = &go.add_component<FuLLInster_ImageSaver>();
        auto& feed = go.add_component<promotion::PromotionFullScreenFeed>();
        feed.url = url(path);
        feed.product = product;
        return *saver;
    }
    FuLLInster_ImageSaver* saver = nullptr;
};

TEST_F(SaverTest, TheFirstCompletedFetchMakesTheImageAvailable) {
    serve("/full/com.studio.racer.png", promotion_test::png_of_size(16, 9));
    make_saver("/full/com.studio.racer.png", "com.studio.racer");
    EXPECT_EQ(FuLLInster_ImageSaver::instance.get(), saver);
    EXPECT_EQ(saver->fullinster_key, "%fullinster");
    // Raised by hand so that the false after one frame has to be written by the saver.
    saver->is_firstAvailable = true;
    frames(1);
    EXPECT_FALSE(saver->is_firstAvailable);  // cleared at the first frame
    frames(3);
    EXPECT_TRUE(saver->is_firstAvailable);
    EXPECT_EQ(saver->iterateicon, 1);
    // The file name is the product, then the key, then the extension: "com.studio.racer" +
    // "%fullinster" + ".png". The bytes are stored as served.
    EXPECT_EQ(engine::files::read_all_bytes(persistent() / "com.studio.racer%fullinster.png"),
              promotion_test::png_of_size(16, 9));
    // Again: present, so no request, and counted.
    saver->start_routine("Temp_atbackend_GetAddPackage");
    // No frame is stepped after the routine starts, so with the file present it finishes in its
    // first step.
    EXPECT_EQ(saver->iterateicon, 2);
    EXPECT_EQ(hits("/full/com.studio.racer.png"), 1);
}

TEST_F(SaverTest, ACacheFileAlreadyThereIsAvailableWithoutARequest) {
    // Written before the saver exists and under the very name a download would get. Nothing is
    // served at the address, so availability can only come from this file.
    put_cache_file("com.studio.racer%fullinster.png", promotion_test::png_of_size(16, 9));
    make_saver("/full/com.studio.racer.png", "com.studio.racer");
    frames(3);
    EXPECT_TRUE(saver->is_firstAvailable);
    EXPECT_EQ(hits("/full/com.studio.racer.png"), 0);
}

TEST_F(SaverTest, AFailedPrefetchLogsAndLeavesTheImageUnavailable) {
    // No response is registered for this path, so the request fails. The counter stays at 0
    // because it counts only successes, and no partial or error file may remain.
    make_saver("/full/com.studio.none.png", "com.studio.none");
    frames(4);
    EXPECT_EQ(count_log("Internet not connected-- couldnot find icon"), 1);
    EXPECT_FALSE(saver->is_firstAvailable);
    EXPECT_EQ(saver->iterateicon, 0);
    EXPECT_TRUE(persistent_files().empty());
}

}  // namespace
