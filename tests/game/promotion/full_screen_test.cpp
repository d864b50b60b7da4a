// The house full screen and the popup view over a scene, and the GIF scene: the full screen
// opened by HomeAd at full scale and by the cross route at 0.8, the time scale through it, close
// against tap, the native dialog's answers, and the GIF scene's button, tap and exit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/media/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_input.h"
#include "game/ad_networks/ad_calling.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/ad_networks/ads_manager_main_menu.h"
#include "game/promotion/full_screen_controller.h"
#include "game/promotion/full_screen_feed.h"
#include "game/promotion/full_screen_saver.h"
#include "game/promotion/gif_feed.h"
#include "game/promotion/gif_handler.h"
#include "game/promotion/gif_view.h"
#include "game/promotion/muni_gif.h"
#include "game/promotion/object_names.h"
#include "game/promotion/popup_view.h"
#include "game/promotion/scene_classes.h"
#include "promotion_fixture.h"
#include "scene_files.h"
#include "scene_objects.h"
#include "standins/native_dialog/native_dialog.h"
#include "trace_lines.h"

namespace {

using promotion::FullInster_ImageController;
using standins::native_dialog::MessageState;
using standins::native_dialog::NativeDialog;
namespace names = promotion::object_names;

// Counts the cross-button events it hears.
class CrossListener : public engine::Behaviour {
public:
    // Connected in awake, so it hears events from the moment it joins the boot scene. That scene
    // stays loaded under the additive ones, so the count carries on across several openings.
    void awake() override { connect(ad_networks::AdsMainManagerController::crossbtn.sink(), &CrossListener::heard); }
    void heard(engine::Object*, const ad_networks::AdEventArgs*) { ++count; }
    int count = 0;
};

// Runs the popup, the saver and the cross listener in a boot scene that stays loaded, while the
// full screen and the GIF scene come and go on top of it. Tests therefore reopen a scene within
// one launch and compare state between openings.
class FullScreenTest : public promotion_test::PromotionFixture {
protected:
    FullScreenTest() {
        // Registered before the launch, because the saver built in the boot scene starts fetching
        // this address in the first frames.
        serve("/full/com.studio.racer.png", promotion_test::png_of_size(16, 9));
        const std::string image_url = url("/full/com.studio.racer.png");
        // The order of this list gives the build indices: Boot 0, MainMenu 1, PromotionGif 2,
        // HouseFullScreen 3. The tests use 2 and 3 as literals, so a scene inserted before them
        // would break those lookups.
        tw.launch({
            {"Boot",
             [this, image_url](engine::World& w, engine::Scene&) {
                 w.create_object("AdsMainManagerController").add_component<ad_networks::AdsMainManagerController>();
                 w.create_object("AdsManagerMainMenu").add_component<ad_networks::AdsManagerMainMenu>();
                 promotion::PromotionConfig config;
                 // Only the full-screen entry is filled in. The GIF feed gets the same config with
                 // no addresses from here, so tests that need a GIF add it to the handler
                 // themselves.
                 config.full_screen = {image_url, "com.studio.racer"};
                 promotion::configure_feed(
                     wf_test::scene_component<promotion::PromotionFullScreenFeed>(w, "Entry", "/FuLLInster_ImageSaver"),
                     config, w);
                 promotion::configure_feed(
                     wf_test::scene_component<promotion::PromotionGifFeed>(w, "Entry", "/MyGifHandler"), config, w);
                 listener = &w.create_object("Listener").add_component<CrossListener>();
                 engine::GameObject& canvas = w.create_ui_object("MenuCanvas");
                 // The popup is taken from the MainMenu scene but placed under a canvas in the
                 // boot scene, so it is present from the start and outlives every full screen. The
                 // MainMenu entry below can stay empty.
                 popup = &wf_test::scene_component<promotion::PopupView>(w, "MainMenu", "/MainMenuCanvas/PopupView",
                                                                         &canvas.transform());
             }},
            {"MainMenu", [](engine::World&, engine::Scene&) {}},
            {"PromotionGif",
             [](engine::World& w, engine::Scene&) { wf_test::scene_object(w, "PromotionGif", "/PromotionGifCanvas"); }},
            {"HouseFullScreen",
             [](engine::World& w, engine::Scene&) {
                 wf_test::scene_object(w, "HouseFullScreen", "/HouseFullScreenCanvas");
             }},
        });
        frames(4);  // the saver's prefetch is done
    }

    bool full_screen_loaded() { return world().get_scene_by_build_index(3) != nullptr; }
    // Null while the scene is not loaded, and also when the image object is inactive, since find
    // skips inactive objects. Tests wait for a non-null result before they use it.
    FullInster_ImageController* controller() {
        engine::GameObject* go = world().find(names::FullScreenImage);
        return go ? go->get_component<FullInster_ImageController>() : nullptr;
    }
    // Dereferences the controller unchecked, so the full screen must be open with its image
    // active. Only x is read; one test compares all three axes.
    float image_scale() { return controller()->game_object().transform().local_scale().x; }
    void press(const std::string& name) {
        engine::GameObject* go = world().find(name);
        // A failed ASSERT here returns from this helper only. The calling test is marked as failed
        // but carries on with its next line.
        ASSERT_TRUE(go) << name;
        wf_test::press_in_next_frame(world(), *go);
    }
    // Joins the event name and its first argument, so "ADShow fullscreen" sent to "facebook" reads
    // "ADShow fullscreen @facebook". An event without arguments ends in " @".
    std::vector<std::string> analytics() const {
        std::vector<std::string> out;
        for (const auto& e : tw.events(engine::TraceKind::Analytics))
            out.push_back(e.name + " @" + (e.args.empty() ? "" : e.args[0]));
        return out;
    }
    double time_scale() { return world().time().time_scale(); }

    // Neither pointer is owned: both objects belong to the world, and the boot scene's builder
    // fills them in during the launch.
    CrossListener* listener = nullptr;
    promotion::PopupView* popup = nullptr;
};

TEST_F(FullScreenTest, HomeAdPausesAtOnceAndOpensTheFullScreenAtFullScale) {
    EXPECT_TRUE(promotion::FuLLInster_ImageSaver::instance->is_firstAvailable);
    EXPECT_EQ(promotion::PopupView::PopupView_ins.get(), popup);
    EXPECT_EQ(count_log("Native Start"), 1);
    EXPECT_EQ(count_log("Native Enabled"), 1);
    // Drops what the launch traced, so the log and analytics checks below see only the effect of
    // the press.
    tw.clear_trace();
    press(names::HomeAdButton);
    // The load is asynchronous: paused before the scene is there.
    EXPECT_EQ(time_scale(), 0);
    EXPECT_FALSE(full_screen_loaded());
    EXPECT_EQ(count_log(" homead true"), 1);
    EXPECT_EQ(analytics(), (std::vector<std::string>{"ADShow fullscreen @facebook", "ADShow fullscreen @flurry"}));
    // Waits for the flag as well as the controller, because the object can be found before its
    // image is ready, and the sprite is read right after.
    ASSERT_TRUE(run_until([&] { return controller() && *FullInster_ImageController::HomeadIsShowing; }, 20));
    EXPECT_EQ(world().scenes().loaded_scenes().size(), 2u);  // over the boot scene
    EXPECT_EQ(image_scale(), 1.0f);
    auto* image = controller()->game_object().get_component<engine::Image>();
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->sprite()->texture()->width(), 16);
    // From the device: the saver fetched it.
    EXPECT_EQ(hits("/full/com.studio.racer.png"), 1);
    EXPECT_EQ(time_scale(), 0);
}

TEST_F(FullScreenTest, TheCrossRouteOpensAtEightTenthsAndTheNextOpeningIsAtFullScale) {
    popup->crossShow();
    // 1.9 seconds is just short of the two-second delay and the further 0.2 takes it to 2.1, so
    // the pause has to fall between the two checks.
    seconds(1.9);
    EXPECT_FALSE(full_screen_loaded());
    seconds(0.2);
    EXPECT_EQ(time_scale(), 0);
    ASSERT_TRUE(run_until([&] { return controller() != nullptr; }, 20));
    frames(1);
    EXPECT_FLOAT_EQ(image_scale(), 0.8f);
    EXPECT_EQ(controller()->game_object().transform().local_scale(), (engine::Vector3{0.8f, 0.8f, 0.8f}));
    EXPECT_FALSE(*FullInster_ImageController::isLoadingScene);

    press(names::FullScreenCloseButton);
    ASSERT_TRUE(run_until([&] { return !full_screen_loaded(); }, 20));
    // The earlier 0.8 must not stick: the scale belongs to one opening, and the next one through
    // HomeAd is back at 1.
    popup->HomeAd();
    ASSERT_TRUE(run_until([&] { return controller() != nullptr; }, 20));
    frames(1);
    EXPECT_EQ(image_scale(), 1.0f);
}

TEST_F(FullScreenTest, WithoutAnImageTheCrossRouteOnlyResumesTheGame) {
    // Lowered by hand, since the fixture's prefetch has already made the image available.
    promotion::FuLLInster_ImageSaver::instance->is_firstAvailable = false;
    // Half speed serves two checks. The two-second delay runs in game time and so takes four real
    // seconds, and the final scale of 1 shows that the route writes 1 and does not keep the value
    // it found.
    world().set_time_scale(0.5);
    popup->crossShow();
    seconds(4.1 + 0.1);  // two seconds of game time at half speed
    EXPECT_EQ(time_scale(), 1);
    // A scene load takes some frames to show, so these ten give one the chance to appear before
    // its absence is checked.
    frames(10);
    EXPECT_FALSE(full_screen_loaded());
    EXPECT_TRUE(analytics().empty());
}

TEST_F(FullScreenTest, CloseResumesRaisesTheCrossEventAndUnloadsWhileATapOnlyResumesAndUnloads) {
    popup->HomeAd();
    ASSERT_TRUE(run_until([&] { return controller() != nullptr; }, 20));
    frames(1);
    // The image itself is the tap target. Unlike the close button, a tap leaves HomeadIsShowing
    // true and raises no cross event.
    press(names::FullScreenImage);
    EXPECT_EQ(time_scale(), 1);
    EXPECT_TRUE(*FullInster_ImageController::HomeadIsShowing);
    EXPECT_EQ(listener->count, 0);
    ASSERT_TRUE(run_until([&] { return !full_screen_loaded(); }, 20));
    EXPECT_EQ(world().scenes().loaded_scenes().size(), 1u);

    // This opening starts with the flag still true from the tap, so the false after closing has to
    // come from the close button. The listener's count likewise goes from 0 to 1 here.
    popup->HomeAd();
    ASSERT_TRUE(run_until([&] { return controller() != nullptr; }, 20));
    frames(1);
    press(names::FullScreenCloseButton);
    EXPECT_EQ(time_scale(), 1);
    EXPECT_FALSE(*FullInster_ImageController::HomeadIsShowing);
    EXPECT_EQ(listener->count, 1);
    ASSERT_TRUE(run_until([&] { return !full_screen_loaded(); }, 20));
}

TEST_F(FullScreenTest, TheBigBannerFlagsPassThroughTheClose) {
    // show_Big_banner marks the banner as showing, the very flag it needs: closing leaves the
    // flag as it was, whichever the panel flag, and needs no main-menu manager.
    struct Case {
        bool banner, panel;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.banner) + " " + std::to_string(c.panel));
        // Both flags are static and outlive the full-screen scene, so each pass sets them again
        // and inherits nothing from the one before.
        ad_networks::AdsManagerMainMenu::IsBigBannerShowing = c.banner;
        ad_networks::AdCallingHelper::PanelActivate = c.panel;
        popup->HomeAd();
        ASSERT_TRUE(run_until([&] { return controller() != nullptr; }, 20));
        frames(1);
        controller()->on_CloseButton();
        EXPECT_EQ(*ad_networks::AdsManagerMainMenu::IsBigBannerShowing, c.banner);
        ASSERT_TRUE(run_until([&] { return !full_screen_loaded(); }, 20));
    }
    // One cross event per close over the four combinations, so neither flag suppresses it.
    EXPECT_EQ(listener->count, 4);
}

TEST_F(FullScreenTest, AnImageThatFailsSwitchesItselfOffAndTheCloseButtonStillResumes) {
    // Changed after the prefetch, so the saver still reports an image as available and HomeAd
    // opens the scene. The new product has no file on the device and its address is not served, so
    // the load fails only once the scene is up.
    promotion::FuLLInster_ImageSaver::instance->url = url("/full/missing.png");
    promotion::FuLLInster_ImageSaver::instance->tempaddpackage = "com.studio.missing";
    popup->HomeAd();
    // Waits for the scene and not for controller(), which returns null once the failed image has
    // switched its own object off.
    ASSERT_TRUE(run_until([&] { return full_screen_loaded(); }, 20));
    frames(2);
    EXPECT_EQ(count_log("this run"), 1);
    engine::GameObject* image = world().find(names::FullScreenImage);
    EXPECT_EQ(image, nullptr);  // inactive: not found by name
    EXPECT_TRUE(full_screen_loaded());
    press(names::FullScreenCloseButton);
    EXPECT_EQ(time_scale(), 1);
}

TEST_F(FullScreenTest, TheImageShowsInTheTraceWithItsProductOnceLoadedAndHidesWithItsScene) {
    tw.clear_trace();
    popup->HomeAd();
    ASSERT_TRUE(run_until([&] { return controller() && *FullInster_ImageController::HomeadIsShowing; }, 20));
    // Further frames with the image up would expose a line written per frame; exactly one is
    // expected.
    frames(5);
    EXPECT_EQ(wf_test::trace_lines(tw.trace(), engine::TraceKind::Ui),
              (std::vector<std::string>{"house_full_screen shown \"com.studio.racer\""}));
    press(names::FullScreenCloseButton);
    ASSERT_TRUE(run_until([&] { return !full_screen_loaded(); }, 20));
    // The trace is not cleared in between, so the first line is still there and the unload adds
    // only the second.
    EXPECT_EQ(wf_test::trace_lines(tw.trace(), engine::TraceKind::Ui),
              (std::vector<std::string>{"house_full_screen shown \"com.studio.racer\"", "house_full_screen hidden"}));
}

TEST_F(FullScreenTest, AnImageThatFailsToLoadIsNeverShown) {
    promotion::FuLLInster_ImageSaver::instance->url = url("/full/missing.png");
    promotion::FuLLInster_ImageSaver::instance->tempaddpackage = "com.studio.missing";
    tw.clear_trace();
    popup->HomeAd();
    ASSERT_TRUE(run_until([&] { return full_screen_loaded(); }, 20));
    frames(2);
    ASSERT_EQ(count_log("this run"), 1);
    press(names::FullScreenCloseButton);
    ASSERT_TRUE(run_until([&] { return !full_screen_loaded(); }, 20));
    // Stays empty even after the close: the hidden line is written only for an image that was
    // shown before.
    EXPECT_EQ(wf_test::trace_lines(tw.trace(), engine::TraceKind::Ui), std::vector<std::string>{});
}

TEST_F(FullScreenTest, ADialogAnswerOfOkOrCancelTakesTheCrossRouteASecondLaterAndTheOthersAreIgnored) {
    for (MessageState state :
         {MessageState::Yes, MessageState::Rated, MessageState::Remind, MessageState::Declined, MessageState::Closed}) {
        SCOPED_TRACE(standins::native_dialog::message_state_name(state));
        // Frozen on purpose. An answer that is ignored leaves the scale at 0, while one that is
        // handled sets it to 1.
        world().set_time_scale(0);
        tw.clear_trace();
        NativeDialog::answer(world(), state);
        frames(3);
        EXPECT_EQ(time_scale(), 0);
        // The cross route is a delayed call known by name, so asking whether "cross" is pending
        // detects it long before a scene could open.
        EXPECT_FALSE(popup->is_invoking("cross"));
        // Shows that the answer was really delivered, which gives the missing "button pressed"
        // line its meaning.
        EXPECT_TRUE(tw.logged("NativeDialog: answered"));
        EXPECT_FALSE(tw.logged("button pressed"));
    }
    struct Case {
        MessageState state;
        const char* line;
    };
    for (const Case& c :
         {Case{MessageState::Ok, "OK button pressed"}, Case{MessageState::Cancel, "Cancel button pressed"}}) {
        SCOPED_TRACE(c.line);
        world().set_time_scale(0);
        tw.clear_trace();
        NativeDialog::answer(world(), c.state);
        frames(1);
        EXPECT_EQ(count_log(c.line), 1);
        EXPECT_EQ(time_scale(), 1);
        // Measured from the frame that handled the answer: nothing at 0.9 seconds, paused at 1.1,
        // which brackets the one-second delay. The answer itself has already set the scale to 1.
        seconds(0.9);
        EXPECT_FALSE(full_screen_loaded());
        seconds(0.2);
        EXPECT_EQ(time_scale(), 0);  // the saver has an image: the full screen opens
        ASSERT_TRUE(run_until([&] { return controller() != nullptr; }, 20));
        frames(1);
        EXPECT_FLOAT_EQ(image_scale(), 0.8f);
        // Leaves by the tap handler and waits for the unload, so the next answer starts with only
        // the boot scene loaded.
        controller()->on_ClickAdButton();
        ASSERT_TRUE(run_until([&] { return !full_screen_loaded(); }, 20));
    }
    // A disabled view hears nothing.
    popup->set_enabled(false);
    // Ok is an answer that queued the cross route above. Two frames are far less than its
    // one-second delay, so a queued call would still be pending here.
    NativeDialog::answer(world(), MessageState::Ok);
    frames(2);
    EXPECT_FALSE(popup->is_invoking("cross"));
}

TEST_F(FullScreenTest, OnCrossClickResumes) {
    // Frozen first so that the resume is a visible change.
    world().set_time_scale(0);
    popup->OnCrossClick();
    EXPECT_EQ(time_scale(), 1);
}

TEST_F(FullScreenTest, TheGifSceneShowsAGifOpensItsStorePageAndLeavesThroughItsExit) {
    // Added before the scene loads, so the view finds a GIF as soon as it asks. It is the only one
    // put in the store here, which makes the expected name certain.
    promotion::MyGifHandler::instance->Gifs.AddGif("com.studio.drift", 0,
                                                   {{std::make_shared<engine::Texture2D>(4, 4), 0.1f}}, 0, 4, 4);
    // Build index 2 is the GIF scene. Loading it additively keeps the boot scene, with the GIF
    // handler and the cross listener, alive.
    world().load_scene_async(2, engine::LoadSceneMode::Additive);
    ASSERT_TRUE(run_until([&] { return world().find(names::GifView) != nullptr; }, 20));
    frames(1);
    // The button gave its place to the panel.
    EXPECT_EQ(world().find(names::GifButton), nullptr);
    auto* view = world().find(names::GifView)->get_component<promotion::GifView>();
    ASSERT_TRUE(view->MyGif);
    EXPECT_EQ(view->MyGif->Name, "com.studio.drift");
    press(names::GifView);
    // The GIF's name doubles as the package id in the store address, so a GIF has to be stored
    // under its product's id.
    EXPECT_EQ(urls_opened(), (std::vector<std::string>{"market://details?id=com.studio.drift"}));
    press(names::GifExitButton);
    // Leaving the GIF scene raises the same cross event as the full screen's close button.
    EXPECT_EQ(listener->count, 1);
    ASSERT_TRUE(run_until([&] { return world().get_scene_by_build_index(2) == nullptr; }, 20));
}

TEST_F(FullScreenTest, AGifSceneOpenedBeforeAnyGifIsLoadedShowsOneOnceTheFeedHasIt) {
    world().load_scene_async(2, engine::LoadSceneMode::Additive);
    ASSERT_TRUE(run_until([&] { return world().find(names::GifView) != nullptr; }, 20));
    frames(1);
    auto* view = world().find(names::GifView)->get_component<promotion::GifView>();
    EXPECT_FALSE(view->MyGif);
    // Tapping an empty view is allowed: it logs a line and carries on.
    press(names::GifView);
    EXPECT_EQ(count_log("No Gif to Click"), 1);
    promotion::MyGifHandler& handler = *promotion::MyGifHandler::instance;
    // The handler keeps the view it could not serve, and this reference is how the GIF reaches it
    // later.
    EXPECT_EQ(handler.LastGifCalledForDisplay.get(), view);
    handler.Gifs.AddGif("com.studio.drift", 0, {{std::make_shared<engine::Texture2D>(4, 4), 0.1f}}, 0, 4, 4);
    // No frame is stepped before the check, so the waiting view must get its GIF before
    // start_routine returns. The GIF it receives is the one added by hand just above.
    handler.start_routine(handler.LoadNSaveAll({"one"}));
    EXPECT_TRUE(view->MyGif);
}

}  // namespace
