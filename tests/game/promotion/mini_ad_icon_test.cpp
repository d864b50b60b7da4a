// The promotion icon: downloaded once and then read from the device by product name, the slide to
// the alternate icon on unscaled time, the product check, the back-off of a failing alternate
// download, the close button's 11 seconds of game time, the tap, and Android.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/io/files.h"
#include "engine/media/material.h"
#include "engine/media/mesh_filter.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/sprite.h"
#include "engine/media/sprite_renderer.h"
#include "engine/media/texture.h"
#include "engine/ui/image.h"
#include "game/promotion/icon_feed.h"
#include "game/promotion/mini_ad_icon.h"
#include "promotion_fixture.h"

namespace {

using promotion::MiniADdIcon_script;
using promotion_test::png_of_size;
using promotion_test::Route;
using promotion_test::Transfers;

// Gives -1 for no sprite, so a missing icon fails a width check instead of crashing it. The tests
// serve images of different widths, such as 4 and 8, so the width tells which download is on show.
int sprite_width(const std::shared_ptr<engine::Sprite>& sprite) { return sprite ? sprite->texture()->width() : -1; }

// The tests drive the element from outside: they set its address and product fields, start its
// routines by name and run frames. The pointers below stay null until make_icon has run, so a test
// calls that first.
class IconTest : public promotion_test::PromotionFixture {
protected:
    // A 150-wide element at x = 40 with an image, and (unless told otherwise) a first child with an
    // image to carry the next icon, as a menu lays it out: the child right of the element.
    MiniADdIcon_script& make_icon(bool with_child = true) {
        engine::GameObject& go = world().create_ui_object("MiniADdIcon");
        // The width sets the length of the slide. The end marker lies at x = -150, minus the width
        // and not 40 - 150, so the way from x = 40 is 190 units.
        go.rect_transform()->set_size(150, 150);
        go.transform().set_local_position({40, 10, 0});
        image = &go.add_component<engine::Image>();
        if (with_child) {
            engine::GameObject& next = world().create_ui_object("NextIcon", &go.transform());
            next.transform().set_local_position({150, 0, 0});
            next_image = &next.add_component<engine::Image>();
        }
        icon = &go.add_component<MiniADdIcon_script>();
        // Set before the first frame, because that frame looks for the child and turns rotation
        // off again when there is none.
        icon->switchadicon = true;
        frames(1);  // its first frame
        return *icon;
    }
    // Both fields are filled before the routine starts: the product names the file on the device,
    // and the address is asked only when that file is absent. The two frames are enough for a
    // request that the server answers at once.
    void show_main(const std::string& path, const std::string& product) {
        icon->url = url(path);
        icon->tempaddpackage = product;
        icon->start_routine("GetAddPackage");
        frames(2);
    }
    // The slide takes journeyLength / speed seconds of unscaled time; a few frames more end it.
    void finish_slide() {
        // ASSERT leaves only this helper, not the calling test, so a slide that never began is
        // reported here and the caller's own checks still run.
        ASSERT_TRUE(icon->checktransition);
        // For the usual element this is 190 / 200 = 0.95 s, and the added 0.1 s is six frames at
        // 60 a second. A slide that is already under way simply ends earlier within that time.
        seconds(icon->journeyLength / icon->speed + 0.1);
    }

    // Plain pointers to components that belong to the world's objects; the fixture frees nothing.
    MiniADdIcon_script* icon = nullptr;
    engine::Image* image = nullptr;
    engine::Image* next_image = nullptr;
};

TEST_F(IconTest, FirstFrameHidesTheIconAndMeasuresTheSlide) {
    make_icon();
    // The image stays off until there is an icon to show, so no empty square appears while a
    // download runs.
    EXPECT_FALSE(image->enabled());
    EXPECT_TRUE(icon->switchadicon);
    EXPECT_EQ(icon->child.get(), &next_image->game_object());
    EXPECT_EQ(icon->startMarker, (engine::Vector3{40, 10, 0}));
    EXPECT_EQ(icon->endMarker, (engine::Vector3{-150, 10, 0}));
    // The first frame makes up no address or product. Nothing is loaded until a caller fills the
    // fields and starts a routine.
    EXPECT_TRUE(icon->url.empty() && icon->miniicon_url.empty() && icon->tempaddpackage.empty());
}

TEST_F(IconTest, TheMainIconIsDownloadedOnceAndThenReadFromTheDevice) {
    const std::vector<std::uint8_t> body = png_of_size(4, 4);
    serve("/icons/com.studio.racer.png", body);
    make_icon();
    show_main("/icons/com.studio.racer.png", "com.studio.racer");

    EXPECT_EQ(hits("/icons/com.studio.racer.png"), 1);
    EXPECT_TRUE(image->enabled());
    ASSERT_TRUE(icon->tempaddsprite);
    EXPECT_EQ(image->sprite(), icon->tempaddsprite);
    EXPECT_EQ(sprite_width(icon->tempaddsprite), 4);
    EXPECT_EQ(icon->tempaddsprite->pivot(), (engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(icon->tempaddsprite->pixels_per_unit(), 128.0f);
    // The file holds the body byte for byte as it was received, not a picture encoded again, under
    // the product name with ".png" added.
    EXPECT_EQ(engine::files::read_all_bytes(persistent() / "com.studio.racer.png"), body);

    // Another element for the same product: from the device, whatever its address says now.
    engine::GameObject& again = world().create_ui_object("Again");
    engine::Image& again_image = again.add_component<engine::Image>();
    auto& second = again.add_component<MiniADdIcon_script>();
    frames(1);
    // A different path and extension on purpose: if the cache went by address, this would cause a
    // request, and the count for the moved path would no longer be 0.
    second.url = url("/moved/elsewhere.jpg");
    second.tempaddpackage = "com.studio.racer";
    second.start_routine("GetAddPackage");
    frames(2);
    EXPECT_EQ(hits("/icons/com.studio.racer.png"), 1);
    EXPECT_EQ(hits("/moved/elsewhere.jpg"), 0);
    EXPECT_EQ(sprite_width(again_image.sprite()), 4);
}

// Contrast with the prefetch below: a failed main icon deactivates the whole object and leaves no
// file, so a later run would ask the server again.
TEST_F(IconTest, AMainIconDownloadErrorLogsThisRunAndSwitchesTheElementOff) {
    make_icon();
    show_main("/missing/com.studio.none.png", "com.studio.none");
    EXPECT_EQ(count_log("this run"), 1);
    EXPECT_FALSE(icon->game_object().active_self());
    EXPECT_FALSE(cached("com.studio.none.png"));
}

// The body is written to the device whether or not it decodes. A sprite is made all the same,
// around the texture that was there before decoding: 512 wide, DXT1, without mip levels.
TEST_F(IconTest, ABodyThatIsNoImageIsCachedAsReceivedAndLeavesTheBlankTexture) {
    serve("/icons/com.studio.text.png", std::string("not a picture"));
    make_icon();
    show_main("/icons/com.studio.text.png", "com.studio.text");
    EXPECT_EQ(promotion_test::as_text(engine::files::read_all_bytes(persistent() / "com.studio.text.png")),
              "not a picture");
    ASSERT_TRUE(icon->tempaddsprite);
    EXPECT_EQ(sprite_width(icon->tempaddsprite), 512);
    EXPECT_EQ(icon->tempaddsprite->texture()->format(), engine::TextureFormat::DXT1);
    EXPECT_EQ(icon->tempaddsprite->texture()->mip_chain(), engine::MipChain::None);
}

TEST_F(IconTest, ThePrefetchFillsTheCacheWithoutShowingAndKeepsTheElementOnAnError) {
    serve("/icons/com.studio.racer.png", png_of_size(4, 4));
    make_icon();
    icon->url = url("/icons/com.studio.racer.png");
    icon->tempaddpackage = "com.studio.racer";
    icon->start_routine("Temp_atbackend_GetAddPackage");
    frames(2);
    EXPECT_TRUE(cached("com.studio.racer.png"));
    // The prefetch shares the cache file with GetAddPackage but touches neither the image's sprite
    // nor its visibility.
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(image->sprite());

    // Present: no request at all.
    icon->start_routine("Temp_atbackend_GetAddPackage");
    frames(2);
    EXPECT_EQ(hits("/icons/com.studio.racer.png"), 1);

    icon->url = url("/down/com.studio.other.png");
    icon->tempaddpackage = "com.studio.other";
    icon->start_routine("Temp_atbackend_GetAddPackage");
    frames(2);
    EXPECT_EQ(count_log("Internet not connected-- couldnot find icon"), 1);
    // A failed prefetch has nothing on show to take back, so the object stays active, where
    // GetAddPackage would have switched it off.
    EXPECT_TRUE(icon->game_object().active_self());
    EXPECT_FALSE(cached("com.studio.other.png"));
}

TEST_F(IconTest, AnUnsafeProductNameNeitherReadsNorWritesAFileButStillShowsTheDownload) {
    serve("/icons/x.png", png_of_size(4, 4));
    make_icon();
    // The list covers an empty name, the dot folders, path separators, a space, bytes outside
    // ASCII, a drive prefix and percent-encoded dots. Each must be refused as a file name, yet the
    // download itself goes on.
    for (const char* name : {"", ".", "..", "../outside", "a/b", "a b", "caf\xc3\xa9", "C:evil", "%2e%2e"}) {
        SCOPED_TRACE(std::string("product \"") + name + "\"");
        // Cleared on each pass, so the warning looked for below belongs to this name and not to an
        // earlier one.
        tw.clear_trace();
        icon->game_object().set_active(true);
        show_main("/icons/x.png", name);
        EXPECT_TRUE(tw.logged("is not a safe file name"));
        EXPECT_TRUE(persistent_files().empty());
        EXPECT_EQ(sprite_width(image->sprite()), 4);
    }
    // With ".png" added, "../outside" would land in the folder above the persistent one, which the
    // listing of persistent files does not cover.
    EXPECT_FALSE(engine::files::exists(persistent().parent_path() / "outside.png"));
}

// The name is what lies between the last "/" and the last "." after it. For
// ".../a/b/com.x.y.z.jpg?v=1" the last segment is "com.x.y.z.jpg?v=1", and cutting at its last dot
// gives "com.x.y.z"; the query goes with the extension.
TEST_F(IconTest, ProductNamesAreCutFromTheLastPathSegment) {
    struct Case {
        const char* address;
        const char* product;
    };
    // An address with no "/" or no "." at all comes back whole. A trailing "/" leaves an empty
    // segment and so an empty product, which is no usable file name.
    for (const Case& c : std::vector<Case>{
             {"https://cdn.example/icons/com.studio.racer.png", "com.studio.racer"},
             {"http://cdn.example/a/b/com.x.y.z.jpg?v=1", "com.x.y.z"},
             {"com.studio.racer.png", "com.studio.racer.png"},    // no "/"
             {"http://localhost/icon", "http://localhost/icon"},  // no "."
             {"http://cdn.example/icons/racer", "racer"},         // no "." in the last segment
             {"http://cdn.example/icons/", ""},
             {"", ""},
         }) {
        EXPECT_EQ(MiniADdIcon_script::GetProductName(c.address), c.product) << c.address;
    }
}

TEST_F(IconTest, TheSlideRunsOnUnscaledTimeAndHandsOverTheNextIcon) {
    serve("/icons/com.studio.racer.png", png_of_size(4, 4));
    serve("/icons/com.studio.drift.png", png_of_size(8, 8));
    make_icon();
    show_main("/icons/com.studio.racer.png", "com.studio.racer");
    // Only the address is given for the next icon. Its product is cut from that address, which is
    // why the file name on the server has to be the product name.
    icon->switchurl = url("/icons/com.studio.drift.png");
    icon->ManageswitchController();
    frames(2);
    // isNicon means that the next icon is loaded and waiting on the child; a slide starts only
    // once it is set.
    ASSERT_TRUE(icon->isNicon);
    EXPECT_EQ(icon->switchtempaddpackage, "com.studio.drift");
    EXPECT_EQ(sprite_width(next_image->sprite()), 8);
    EXPECT_EQ(next_image->sprite(), icon->switchtempaddsprite);

    // Paused: the slide goes on all the same.
    world().set_time_scale(0);
    icon->switchicontransitionmanager();
    EXPECT_TRUE(icon->checktransition);
    EXPECT_FLOAT_EQ(icon->journeyLength, 190);
    frames(30);  // half a second: 100 of 190 units
    // One frame moves the element 200 / 60, about 3.3 units, so a tolerance of 4 allows for being
    // one frame early or late.
    EXPECT_NEAR(icon->game_object().transform().local_position().x, 40 - 100, 4.0f);
    finish_slide();
    EXPECT_FALSE(icon->checktransition);
    // At the end the element takes over the child's icon and jumps back to its start, so the next
    // slide covers the same way again. Sprite, product and store address must change together, or
    // a tap would open the page of the icon that just left.
    EXPECT_EQ(icon->game_object().transform().local_position(), icon->startMarker);
    EXPECT_EQ(sprite_width(image->sprite()), 8);
    EXPECT_EQ(icon->tempaddpackage, "com.studio.drift");
    EXPECT_EQ(icon->miniicon_url, "market://details?id=com.studio.drift");

    // The next fetch starts at once with the same address: it names the product now on show, and
    // the product check loads it anyway (from the device this time).
    frames(2);
    EXPECT_TRUE(icon->isNicon);
    // The attempt counter is back at 0 after a load, so the next product check has its full number
    // of attempts.
    EXPECT_EQ(icon->recursivecalls, 0);
    EXPECT_EQ(hits("/icons/com.studio.drift.png"), 1);
}

// When the next product equals the one on show, the check tries again and counts up, which gives
// the address a chance to change. The limit ends this: with a list of one product it would
// otherwise never load anything.
TEST_F(IconTest, TheProductCheckLoadsTheProductOnShowAtItsThirteenthAttempt) {
    serve("/icons/com.studio.racer.png", png_of_size(4, 4));
    make_icon();
    show_main("/icons/com.studio.racer.png", "com.studio.racer");
    // Twelve attempts used up already: the thirteenth is the first this call makes.
    icon->recursivecalls = 12;
    icon->switchurl = url("/icons/com.studio.racer.png");
    icon->ManageswitchController();
    // Checked before any frame runs: the attempt and the reset of the counter happen inside the
    // call itself, and only the loading is left to the frames.
    EXPECT_EQ(icon->recursivecalls, 0);
    EXPECT_EQ(icon->switchtempaddpackage, "com.studio.racer");
    frames(2);
    EXPECT_TRUE(icon->isNicon);
    // From the device: the main icon cached it.
    EXPECT_EQ(hits("/icons/com.studio.racer.png"), 1);

    // Without rotation the check does nothing at all.
    icon->isNicon = false;
    icon->switchadicon = false;
    icon->recursivecalls = 5;
    icon->ManageswitchController();
    // The counter keeps its 5, so the call returned before it either counted an attempt or reset
    // the counter.
    EXPECT_EQ(icon->recursivecalls, 5);
}

TEST_F(IconTest, ASwitchAskedForWhileTheNextIconLoadsStartsTheSlideWhenItIsReady) {
    serve("/icons/com.studio.racer.png", png_of_size(4, 4));
    // The reference stays tied to the route, so the test can change the answer later, while the
    // element keeps the same address.
    Route& slow = serve("/icons/com.studio.drift.png", png_of_size(8, 8));
    slow.stall = true;
    make_icon();
    show_main("/icons/com.studio.racer.png", "com.studio.racer");
    icon->switchurl = url("/icons/com.studio.drift.png");
    icon->ManageswitchController();
    // The request is to stay open while these frames pass, so the next icon is still missing when
    // the switch is asked for.
    frames(3, Transfers::Leave);
    icon->switchicontransitionmanager();
    // A switch that comes too early is not lost: isTransicon remembers it, and checktransition
    // stays false because there is nothing to slide in yet.
    EXPECT_TRUE(icon->isTransicon);
    EXPECT_FALSE(icon->checktransition);

    // The stalled request is given up by hand: the route answers the next one.
    slow.answer("200 OK", promotion_test::as_text(png_of_size(8, 8)));
    icon->stop_routine("temporaryload_icon");
    frames(1, Transfers::Leave);
    icon->ManageswitchController();
    frames(2);
    EXPECT_TRUE(icon->isNicon);
    // No second call asked for this slide. The finished load found isTransicon set, started the
    // slide and cleared the flag; if it stayed set, the next load would start a slide nobody asked
    // for.
    EXPECT_TRUE(icon->checktransition);
    EXPECT_FALSE(icon->isTransicon);
}

TEST_F(IconTest, AFailingNextIconIsTriedAgainAfterADoublingPauseResetAfterASuccess) {
    serve("/icons/com.studio.racer.png", png_of_size(4, 4));
    Route& next = serve("/icons/com.studio.drift.png", "", "503 Service Unavailable");
    make_icon();
    show_main("/icons/com.studio.racer.png", "com.studio.racer");
    icon->switchurl = url("/icons/com.studio.drift.png");
    icon->ManageswitchController();

    // The unscaled time of each request, read off as the route's count goes up.
    std::vector<double> at;
    // Runs frame by frame and notes the time whenever the count has changed, so each time is exact
    // to one frame. The starting count is read on entry, so requests made before the call are not
    // noted.
    auto watch_for = [&](double seconds_to_run) {
        int seen = next.hits.load();
        for (int i = 0; i < int(seconds_to_run * 60); ++i) {
            frames(1);
            if (next.hits.load() != seen) {
                seen = next.hits.load();
                at.push_back(world().time().unscaled_time());
            }
        }
    };
    const double first = world().time().unscaled_time();
    // The pauses add up to 183 s and one more second is slack. Requests fall at about 0, 1, 3, 7,
    // 15, 31, 63, 123 and 183 s, which makes nine; the pause after 32 would double to 64 but is
    // held at 60.
    watch_for(1 + 2 + 4 + 8 + 16 + 32 + 60 + 60 + 1);
    ASSERT_EQ(at.size(), 9u);
    std::vector<double> pauses;
    double previous = first;
    for (double t : at) {
        // Requests start on frame boundaries, so a pause can be some sixtieths of a second off;
        // rounding to whole seconds removes that.
        pauses.push_back(std::round(t - previous));
        previous = t;
    }
    EXPECT_EQ(pauses, (std::vector<double>{0, 1, 2, 4, 8, 16, 32, 60, 60}));
    EXPECT_TRUE(tw.logged("trying again in 60 s"));

    // A success resets the pause: after the slide the next fetch fails again after 1 s.
    next.answer("200 OK", promotion_test::as_text(png_of_size(8, 8)));
    // Up to 61 s of frames: the pause running now may be a full 60 s, and the load needs a little
    // more.
    ASSERT_TRUE(run_until([&] { return icon->isNicon; }, 61 * 60));
    EXPECT_EQ(icon->retry_delay, MiniADdIcon_script::first_retry_delay);
    // Without this the next fetch would find the file on the device and never reach the failing
    // route.
    std::filesystem::remove(persistent() / "com.studio.drift.png");
    next.answer("404 Not Found");
    at.clear();
    icon->switchicontransitionmanager();
    const double slide = icon->journeyLength / icon->speed;
    // The fetch after the slide fails at once and is repeated 1 s later. A third request would
    // follow 2 s after that, outside the 1.5 s, so exactly two are expected.
    watch_for(slide + 1.5);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[1] - at[0], 1.0, 0.05);
}

TEST_F(IconTest, WithoutAChildTheElementNeverRotates) {
    make_icon(/*with_child=*/false);
    EXPECT_FALSE(icon->switchadicon);
    // Forced to true to show that a ready icon is not enough: without rotation the switch neither
    // starts a slide nor is remembered for later.
    icon->isNicon = true;
    icon->switchicontransitionmanager();
    EXPECT_FALSE(icon->checktransition);
    EXPECT_FALSE(icon->isTransicon);
}

TEST_F(IconTest, ASlideOfNoLengthEndsAtOnceWithoutLeavingThePlace) {
    make_icon();
    // Changed after make_icon, because the first frame measures both markers and would overwrite
    // an earlier value.
    icon->endMarker = icon->startMarker;
    icon->isNicon = true;
    icon->switchicontransitionmanager();
    frames(1);
    EXPECT_FALSE(icon->checktransition);
    const engine::Vector3 p = icon->game_object().transform().local_position();
    // The share of the way covered, divided by a length of 0, would be 0 / 0. A NaN written to the
    // position would make the element vanish for good.
    EXPECT_FALSE(std::isnan(p.x));
    EXPECT_EQ(p, icon->startMarker);
}

TEST_F(IconTest, CloseHidesForElevenSecondsOfGameTimeAndTheTapOpensTheStorePage) {
    make_icon();
    icon->OnMiniaddicon();  // before any slide the address is empty
    icon->miniicon_url = "market://details?id=com.studio.racer";
    icon->OnMiniaddicon();
    EXPECT_EQ(urls_opened(), (std::vector<std::string>{"", "market://details?id=com.studio.racer"}));

    // The return is a delayed call on the element itself, so it has to survive the deactivation of
    // its own object.
    icon->OnCrossbtn();
    EXPECT_FALSE(icon->game_object().active_self());
    icon->OnCrossbtn();  // already hidden: nothing more is scheduled
    world().set_time_scale(0);
    // Twenty seconds of frames at time scale 0 add nothing to the delay. Only the 10.9 s and 0.2 s
    // after it count, and together they just pass 11.
    seconds(20);
    EXPECT_FALSE(icon->game_object().active_self());
    world().set_time_scale(1);
    seconds(10.9);
    EXPECT_FALSE(icon->game_object().active_self());
    seconds(0.2);
    EXPECT_TRUE(icon->game_object().active_self());
    EXPECT_FALSE(icon->is_invoking("OnthisObject"));
}

TEST_F(IconTest, TheIconShowsOnAMeshOrASpriteRendererWhenTheObjectHasNoImage) {
    serve("/icons/com.studio.racer.png", png_of_size(4, 4));
    engine::GameObject& quad = world().create_object("Quad");
    auto& filter = quad.add_component<engine::MeshFilter>();
    auto& mesh_renderer = quad.add_component<engine::MeshRenderer>();
    auto& on_mesh = quad.add_component<MiniADdIcon_script>();
    // The mesh is handed to the element, which puts it on the filter when the icon is shown; the
    // icon itself arrives as the main texture of the renderer's material.
    on_mesh.quadmesh = std::make_shared<engine::Mesh>("Quad", 4);

    engine::GameObject& flat = world().create_object("Flat");
    auto& sprite_renderer = flat.add_component<engine::SpriteRenderer>();
    auto& on_sprite = flat.add_component<MiniADdIcon_script>();
    frames(1);
    EXPECT_FALSE(sprite_renderer.enabled());
    for (MiniADdIcon_script* element : {&on_mesh, &on_sprite}) {
        element->url = url("/icons/com.studio.racer.png");
        element->tempaddpackage = "com.studio.racer";
        element->start_routine("GetAddPackage");
    }
    frames(2);
    EXPECT_EQ(filter.mesh(), on_mesh.quadmesh);
    ASSERT_TRUE(mesh_renderer.shared_material());
    EXPECT_EQ(mesh_renderer.shared_material()->main_texture()->width(), 4);
    EXPECT_EQ(mesh_renderer.shared_material()->shader_name(), engine::default_sprite_shader);
    EXPECT_TRUE(sprite_renderer.enabled());
    EXPECT_EQ(sprite_width(sprite_renderer.sprite()), 4);
    EXPECT_EQ(sprite_renderer.shared_material()->shader_name(), engine::default_sprite_shader);
}

class IconFeedTest : public IconTest {
protected:
    // No frame runs in here, so a test can still replace a route before the element and the feed
    // make their first requests.
    promotion::PromotionIconFeed& make_feed(std::vector<std::string> products) {
        engine::GameObject& go = world().create_ui_object("MiniADdIcon");
        go.rect_transform()->set_size(100, 100);
        image = &go.add_component<engine::Image>();
        engine::GameObject& next = world().create_ui_object("NextIcon", &go.transform());
        next_image = &next.add_component<engine::Image>();
        icon = &go.add_component<MiniADdIcon_script>();
        icon->switchadicon = true;
        auto& feed = go.add_component<promotion::PromotionIconFeed>();
        feed.rotation_period = 2;
        // Widths double down the list: 4, 8, 16. A result such as "com.c.three@16" thus proves
        // that the name and the picture on show belong together.
        int size = 4;
        for (const std::string& product : products) {
            serve("/icons/" + product + ".png", png_of_size(size, size));
            feed.icons.push_back({url("/icons/" + product + ".png"), product});
            size *= 2;
        }
        return feed;
    }
    // The product on show after each slide, for `slides` slides.
    std::vector<std::string> shown_after_slides(int slides) {
        // Each round waits for a slide to begin and then to end, so a call made in the middle of a
        // slide counts that one as its first. The limit of 600 frames is 10 s, well above the 2 s
        // period. The checks are EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        std::vector<std::string> out;
        for (int i = 0; i < slides; ++i) {
            EXPECT_TRUE(run_until([&] { return icon->checktransition; }, 10 * 60));
            EXPECT_TRUE(run_until([&] { return !icon->checktransition; }, 10 * 60));
            out.push_back(icon->tempaddpackage + "@" + std::to_string(sprite_width(image->sprite())));
        }
        return out;
    }
};

TEST_F(IconFeedTest, TheIconGoesRoundTheListOneSlideEveryPeriod) {
    make_feed({"com.a.one", "com.b.two", "com.c.three"});
    frames(3);
    EXPECT_EQ(icon->tempaddpackage, "com.a.one");
    EXPECT_EQ(icon->miniicon_url, "market://details?id=com.a.one");
    EXPECT_EQ(sprite_width(image->sprite()), 4);
    EXPECT_TRUE(icon->isNicon);
    EXPECT_EQ(sprite_width(next_image->sprite()), 8);

    // The next icon waits beside the element, unseen until a slide.
    EXPECT_FALSE(next_image->enabled());
    // This first slide brings the second product on show, which is why the list further down
    // begins with the third.
    ASSERT_TRUE(run_until([&] { return icon->checktransition; }, 10 * 60));
    EXPECT_TRUE(next_image->enabled());
    ASSERT_TRUE(run_until([&] { return !icon->checktransition; }, 10 * 60));
    EXPECT_FALSE(next_image->enabled());

    const double before = world().time().unscaled_time();
    EXPECT_EQ(shown_after_slides(4),
              (std::vector<std::string>{"com.c.three@16", "com.a.one@4", "com.b.two@8", "com.c.three@16"}));
    // Four periods of 2 s and four slides of 100 / 200 s.
    EXPECT_NEAR(world().time().unscaled_time() - before, 4 * (2 + 0.5), 0.2);
    // Each image was downloaded once; the second round came from the device.
    for (const char* path : {"/icons/com.a.one.png", "/icons/com.b.two.png", "/icons/com.c.three.png"})
        EXPECT_EQ(hits(path), 1) << path;
}

TEST_F(IconFeedTest, AfterTheCloseButtonTheFeedStartsAgainWhatTheDeactivationStopped) {
    make_feed({"com.a.one", "com.b.two"});
    // Replaces the route made by make_feed before the first frame, so the very first main icon
    // hangs.
    Route& main = serve("/icons/com.a.one.png", "");
    main.stall = true;
    frames(3, Transfers::Leave);
    icon->OnCrossbtn();  // the download in flight goes with the routine
    frames(1, Transfers::Leave);
    main.answer("200 OK", promotion_test::as_text(png_of_size(4, 4)));
    seconds(11.1);
    ASSERT_TRUE(icon->game_object().active_self());
    // The test starts no routine itself after the element comes back. The icon can appear only
    // because the feed begins its load anew, this time with an answering route.
    frames(3);
    EXPECT_EQ(sprite_width(image->sprite()), 4);
    EXPECT_TRUE(icon->isNicon);
    EXPECT_EQ(shown_after_slides(1), (std::vector<std::string>{"com.b.two@8"}));
}

class AndroidIconTest : public promotion_test::PromotionFixture {
protected:
    // The platform is given to the base constructor so that it is already Android when the element
    // is created.
    AndroidIconTest() : PromotionFixture(engine::PlatformKind::Android) {}
};

TEST_F(AndroidIconTest, TheElementNeverStaysActive) {
    engine::GameObject& go = world().create_ui_object("MiniADdIcon");
    go.add_component<MiniADdIcon_script>();
    // No frame has run yet: adding the component is enough to switch the object off.
    EXPECT_FALSE(go.active_self());
    go.set_active(true);
    // Activation from outside is undone before set_active returns, so the element is not seen even
    // for one frame.
    EXPECT_FALSE(go.active_self());
    frames(3);
    EXPECT_FALSE(go.active_self());
}

}  // namespace
