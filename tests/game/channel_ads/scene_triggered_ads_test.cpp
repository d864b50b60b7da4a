// Scene-triggered ads: the ad-loading warning made from its template on first use, its placement
// handed to the ad layer, the overlay hiding itself in real time; the components that wire every
// button and toggle to a placement, the finish placement on each showing, and the two extra host
// requests.

#include <nlohmann/json.hpp>

#include "channel_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widget_builder.h"
#include "game/ad_networks/ad_calling.h"
#include "game/ad_networks/ad_warning_entry.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/channel_ads/ad_load_warning.h"
#include "game/channel_ads/scene_triggered_ads.h"
#include "game/channel_ads/show_ad_manager.h"

namespace {

using channel_ads::AdLoadWarning;
using Strings = std::vector<std::string>;

// WF_SOURCE_DIR has to be a macro that expands to a string literal, because it is joined to
// "/assets" by literal concatenation. The world built from this config finds the data asset
// "AdLoading"; the fixture further down that skips it does not.
engine::WorldConfig shipped_assets() {
    engine::WorldConfig config;
    config.assets_folder = WF_SOURCE_DIR "/assets";
    return config;
}

// The ad layer's persistent objects that a placement reaches.
void build_ad_layer(engine::World& w) {
    // The name comes from the controller's own constant, so a rename there carries over to the
    // tests. Both components sit on this one object.
    engine::GameObject& go = w.create_object(ad_networks::AdsMainManagerController::ObjectName);
    go.add_component<ad_networks::AdsMainManagerController>();
    go.add_component<ad_networks::AdCallingHelper>();
}

class AdLoadWarningTest : public channel_test::ChannelFixture {
protected:
    AdLoadWarningTest() : ChannelFixture(shipped_assets()) {}

    // The first scene listed is the one that launch loads, so the ad layer exists only in "Menu".
    // "Other" is empty and serves as the destination for the scene-change test.
    void launch() {
        tw.launch({{"Menu", [](engine::World& w, engine::Scene&) { build_ad_layer(w); }},
                   {"Other", [](engine::World&, engine::Scene&) {}}});
        tw.frames(1);
    }
    // Counts the matching analytics events since the trace was last cleared; each comparison adds
    // 0 or 1. Other analytics names do not disturb the total.
    int placement_reports() const {
        int n = 0;
        for (const auto& e : tw.events(engine::TraceKind::Analytics)) n += e.name == "Direct Ad Calling Without Mopub";
        return n;
    }
};

TEST_F(AdLoadWarningTest, FirstUseMakesTheOverlayFromItsTemplateOnce) {
    launch();
    AdLoadWarning* warning = AdLoadWarning::Instance();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(AdLoadWarning::Instance(), warning);
    // The line "Null" marks the creation branch. Two calls to Instance() with one such line show
    // that the second call reused the overlay.
    EXPECT_EQ(count_log("Null"), 1);
    // The suffix "(Clone)" tells an instantiated copy from the template it was made from.
    EXPECT_EQ(warning->game_object().name(), "AdLoading(Clone)");
    // The look comes from the data asset of the same name.
    engine::GameObject* text = world().find("AdLoadingText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->get_component<engine::Text>()->text(), "广告加载中...");
}

TEST_F(AdLoadWarningTest, ExitWarningShowsTheOverlayAndHandsThePlacementToTheAdLayer) {
    launch();
    AdLoadWarning* warning = AdLoadWarning::Instance();
    // LoadIT() runs before the trace is cleared, so what it logs or reports cannot count below.
    // The first log line checked then belongs to CallAdWarning().
    warning->LoadIT();
    tw.clear_trace();
    warning->CallAdWarning(2);
    EXPECT_EQ(warning->LoadType, 2);
    EXPECT_TRUE(warning->game_object().active_self());
    EXPECT_EQ(log_lines().front(), "Activing");
    // The second report on each service comes a frame after the first, so the count is read after
    // a frame: 2 services x 2 reports = 4.
    tw.frames(1);
    EXPECT_EQ(placement_reports(), 4) << "twice on each service, one frame apart";
    EXPECT_EQ(log_lines().back(), "*************Load_Instertitial from Helper  EXIT  **************");
}

TEST_F(AdLoadWarningTest, TheOverlayHidesItselfInRealTimeWhileTheGameIsFrozen) {
    launch();
    // With the time scale at 0, a timer that follows game time would stand still and the overlay
    // would stay up for good. The hiding therefore has to count real time.
    world().set_time_scale(0);
    AdLoadWarning* warning = AdLoadWarning::Instance();
    warning->CallAdWarning(ad_networks::AdType::GP);
    // The two waits bracket the delay: still shown after 1.4 seconds, hidden after 1.4 + 0.2 =
    // 1.6. A change of the hide delay in the shipped asset outside that window breaks this test.
    tw.seconds(1.4);
    EXPECT_TRUE(warning->game_object().active_self());
    tw.seconds(0.2);
    EXPECT_FALSE(warning->game_object().active_self());
}

TEST_F(AdLoadWarningTest, AfterASceneChangeTheNextUseMakesANewCopy) {
    launch();
    AdLoadWarning* first = AdLoadWarning::Instance();
    ASSERT_NE(first, nullptr);
    world().load_scene("Other");
    tw.frames(2);
    // The static reference reads as false once the overlay has gone with its scene. That is what
    // makes the next Instance() build a new copy instead of returning a dead pointer.
    EXPECT_FALSE(AdLoadWarning::_instance);
    AdLoadWarning* second = AdLoadWarning::Instance();
    ASSERT_NE(second, nullptr);
    // The trace was not cleared, so both creations are counted. The two pointers are not compared,
    // because the first overlay is destroyed and its address may be used again.
    EXPECT_EQ(count_log("Null"), 2);
}

TEST_F(AdLoadWarningTest, TheAdLayersEntryReachesTheWarningOnceInstalled) {
    launch();
    // Connects request_ad_warning() in the ad layer to this overlay. It is called before the
    // request, which then creates the overlay on demand, as the leading "Null" in the log shows.
    AdLoadWarning::install_entry();
    tw.clear_trace();
    ad_networks::request_ad_warning(ad_networks::AdType::GP);
    // Reads _instance directly, since Instance() would create a missing overlay and so hide a
    // request that never arrived.
    ASSERT_TRUE(AdLoadWarning::_instance);
    EXPECT_EQ(AdLoadWarning::_instance->LoadType, 1);
    EXPECT_EQ(log_lines(), (Strings{"Null", "Activing", "*************ShowAd**************",
                                    "*************AdCalled**************"}));
}

// Runs on the fixture's default configuration, without the shipped assets folder, so "AdLoading"
// is absent until a test adds it by hand.
class AdLoadWarningWithoutAssetTest : public channel_test::ChannelFixture {};

TEST_F(AdLoadWarningWithoutAssetTest, WithoutItsResourceThereIsNoOverlayAndTheRequestIsLogged) {
    tw.launch({{"Menu", [](engine::World& w, engine::Scene&) { build_ad_layer(w); }}});
    tw.frames(1);
    EXPECT_EQ(AdLoadWarning::Instance(), nullptr);
    EXPECT_TRUE(tw.logged("the resource \"AdLoading\" is missing: there is no ad-loading overlay"));
}

TEST_F(AdLoadWarningWithoutAssetTest, AWrongValueIsNamedAndThereIsNoOverlay) {
    tw.launch({{"Menu", [](engine::World& w, engine::Scene&) { build_ad_layer(w); }}});
    tw.frames(1);
    // Each error is the beginning of the expected message, which lets the 1e30 case stop before
    // the printed number. In the braces, a list of pairs that start with a string becomes a JSON
    // object. Indexes in the messages count from 0, so "black", the third colour value, is
    // reported as panel_color[2].
    const struct {
        nlohmann::json asset;
        const char* error;
    } cases[] = {
        {{{"text", "Loading"}, {"panel_color", {0, 0, "black", 1}}},
         "AdLoading.json: \"panel_color[2]\" is not a number"},
        {{{"panel_color", {0, 0, 0}}}, "AdLoading.json: \"panel_color\" has 3 numbers, not 4 (r, g, b, a)"},
        {{{"text", 5}}, "AdLoading.json: \"text\" is a number, not a string"},
        {{{"hide_after_seconds", 1e30}}, "AdLoading.json: \"hide_after_seconds\" is "},
        {nlohmann::json::array({1, 2}), "AdLoading.json: the top level is an array, not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asset.dump());
        tw.clear_trace();
        // Replaces the asset of the previous case. A failed Instance() leaves no overlay behind,
        // so the next call reads the new data; an overlay left by one case would be returned in
        // all later ones.
        world().resources().add_data("AdLoading", c.asset);
        EXPECT_EQ(AdLoadWarning::Instance(), nullptr);
        const auto errors = tw.log_lines("error");
        ASSERT_EQ(errors.size(), 1u);
        // rfind() with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find("; there is no ad-loading overlay"), std::string::npos);
    }
}

// ---- wiring buttons and toggles -----------------------------------------------------------------

class SceneTriggeredAdsTest : public channel_test::ChannelFixture {
protected:
    // The builder is captured by copy, so the scene can still be built should that happen after
    // this call's reference parameter has gone. The canvas is made first because the buttons need
    // it as their parent. The frame at the end lets the wiring run.
    void launch(const std::function<void(engine::World&, engine::Transform&)>& build) {
        tw.launch({{"Menu", [build](engine::World& w, engine::Scene&) {
                        engine::GameObject& root = w.create_ui_object("Canvas");
                        build(w, root.transform());
                    }}});
        tw.frames(1);
    }
};

TEST_F(SceneTriggeredAdsTest, AnywhereWiringAsksOnEveryPressAndChangeOfButtonsActiveOrNot) {
    launch([](engine::World& w, engine::Transform& root) {
        // Added before the buttons exist, so they are wired only because the component searches
        // for them after the scene is built.
        w.create_object("Wiring").add_component<channel_ads::ShowADOnAnyWhere>();
        engine::make_button(w, "PlayButton", root, "Play");
        engine::make_button(w, "HiddenButton", root, "Hidden").game_object().set_active(false);
        engine::GameObject& toggle = w.create_ui_object("SoundToggle", &root);
        toggle.add_component<engine::Toggle>();
    });
    press("PlayButton");
    EXPECT_EQ(host_calls(), Strings{"ShowADOnAnyWhere"});
    object("HiddenButton").set_active(true);
    press("HiddenButton");
    engine::Toggle* toggle = object("SoundToggle").get_component<engine::Toggle>();
    // Flipping the current value twice gives two real changes whatever the toggle starts as. With
    // the two presses that makes 4 requests, as the trace is not cleared in between.
    toggle->set_is_on(!toggle->is_on());
    toggle->set_is_on(!toggle->is_on());
    EXPECT_EQ(host_calls(), (Strings{"ShowADOnAnyWhere", "ShowADOnAnyWhere", "ShowADOnAnyWhere", "ShowADOnAnyWhere"}));
}

TEST_F(SceneTriggeredAdsTest, PlayWiringAsksForTheGameplayPlacementAndLateButtonsAreNotWired) {
    launch([](engine::World& w, engine::Transform& root) {
        w.create_object("Wiring").add_component<channel_ads::ShowADOnPlay>();
        engine::make_button(w, "BrakeButton", root, "Brake");
    });
    EXPECT_EQ(object("ShowADOnPlay").name(), "ShowADOnPlay") << "its editor set-up names its object";
    // Made after the frame in which the wiring ran, so it has no listener and its press adds
    // nothing to the single request expected below.
    engine::make_button(world(), "LateButton", object("Canvas").transform(), "Late");
    press("BrakeButton");
    press("LateButton");
    EXPECT_EQ(host_calls(), Strings{"ShowADOnPlay"});
}

TEST_F(SceneTriggeredAdsTest, WithTheButtonAdDetectorToo_AButtonInNoListAsksTwice) {
    // Registered before launch so that the detector finds it when its scene is created. With no
    // names in the lists, a press falls through to the general placement.
    world().resources().add_data("btnManager", channel_test::btn_manager({}));
    launch([](engine::World& w, engine::Transform& root) {
        w.create_object("Zelk_ADManager").add_component<channel_ads::ShowADManager>();
        w.create_object("Wiring").add_component<channel_ads::ShowADOnAnyWhere>();
        engine::make_button(w, "ShopButton", root, "Shop");
    });
    tw.frames(1);
    tw.clear_trace();
    press("ShopButton");
    // Both components put their own listener on the same button and neither knows of the other,
    // hence 1 + 1 requests for one press.
    EXPECT_EQ(host_calls(), (Strings{"ShowADOnAnyWhere", "ShowADOnAnyWhere"}));
}

TEST_F(SceneTriggeredAdsTest, FinishPlacementOnEveryShowingOfItsObject) {
    launch([](engine::World& w, engine::Transform& root) {
        engine::GameObject& dialog = w.create_ui_object("CompleteDialog", &root);
        dialog.add_component<channel_ads::ShowADOnFinish>();
        // Hidden before the builder returns, so the launch itself does not count as a showing and
        // must leave the host calls empty.
        dialog.set_active(false);
    });
    EXPECT_TRUE(host_calls().empty());
    engine::GameObject& dialog = object("CompleteDialog");
    dialog.set_active(true);
    dialog.set_active(false);
    dialog.set_active(true);
    EXPECT_EQ(host_calls(), (Strings{"ShowADOnFinish", "ShowADOnFinish"}));
}

TEST_F(SceneTriggeredAdsTest, OutAdRequestsLogAndSwallowAMissingHostMethodSilently) {
    launch(
        [](engine::World& w, engine::Transform&) { w.create_object("Out").add_component<channel_ads::ShowOutAD>(); });
    // The call is still recorded in the trace when the host lacks the method, so both names appear
    // below. The log holds the two request lines and no line about the failure.
    host.remove_method("ShowADByFiveTimes");
    world().send_message("Out", "ShowAD");
    world().send_message("Out", "ShowADFiveTimes");
    tw.frames(1);
    EXPECT_EQ(host_calls(), (Strings{"ShowADByNiu", "ShowADByFiveTimes"}));
    EXPECT_EQ(log_lines(), (Strings{"Show A AD.", "Show Five Times AD."}));
}

}  // namespace
