// The other network controllers: the AppLovin event texts against banner and preload state (one
// table), its banner positions and rewarded preload; Chartboost's start-up caching and reward;
// the engine maker's network paying at once; ironSource's start-up and pause forwarding.

#include <algorithm>

#include "ad_fixture.h"
#include "game/ad_networks/applovin_main_menu.h"
#include "game/ad_networks/other_controllers.h"
#include "game/ad_networks/reward_prompts.h"
#include "game/shared/settings_keys.h"
#include "standins/ads_sdk/applovin.h"
#include "standins/ads_sdk/chartboost.h"
#include "standins/ads_sdk/ironsource.h"

namespace {

using ad_networks::AdsChartboostController;
using ad_networks::AdsVantaAdsController;
using ad_networks::ApplovinMainMenu;
using ad_networks::IronSourceStart;
using ad_test::Strings;
using standins::ads_sdk::AdKind;
using standins::ads_sdk::AppLovin;
using standins::ads_sdk::Chartboost;
using standins::ads_sdk::LoadOutcome;
using standins::ads_sdk::Network;

// ---- AppLovin events ----------------------------------------------------------------------------

struct EventCase {
    // Used as the suffix of the generated test name, so each label must be unique and hold only
    // letters, digits and underscores.
    const char* label;
    bool bannershow;
    bool preloading;
    bool flag_before;  // the dispatcher's is_ApLovinbaner
    // Both the text handed to the controller and the single log line expected back.
    const char* event;
    bool flag_after;
    bool preloading_after;
};

// Each row gives the state before, the event, then the state after. Where a row claims that
// something is left alone, the starting value matters: FailedWithoutBannerLeavesTheFlag starts
// with the flag true, because a false start could not tell an untouched flag from a cleared one.
const EventCase kEventCases[] = {
    {"LoadedWithoutBannerLeavesTheFlag", false, false, false, "LOADED", false, false},
    {"FailedWithoutBannerLeavesTheFlag", false, false, true, "LOADFAILED", true, false},
    {"LoadedForBannerAndPreloadUpdatesBoth", true, true, false, "LOADED", true, false},
    {"FailedForBannerClearsTheFlag", true, false, true, "LOADFAILED", false, false},
    {"FailedEndsAPreload", false, true, false, "LOADFAILED", false, false},
    {"RewardEventIsLoggedOnly", true, true, false, "REWARDAPPROVEDINFO", false, true},
    {"InterstitialLoadTouchesNeither", true, true, false, "LOADEDINTER", false, true},
    {"ComparisonIsCaseSensitive", true, true, false, "loaded", false, true},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EventCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.label; }

// AdFixture already supplies the test base class, so only the parameter interface is added here to
// make GetParam available.
class AppLovinEvents : public ad_test::AdFixture, public ::testing::WithParamInterface<EventCase> {};

// The event goes straight into the controller's handler, without the SDK in between, so a row
// tests the handler's decision alone. The three inputs are set after the launch because start-up
// changes the banner state itself.
TEST_P(AppLovinEvents, BannerFlagAndPreloadState) {
    const EventCase& c = GetParam();
    launch([](engine::World& w) { w.create_object(ApplovinMainMenu::ObjectName).add_component<ApplovinMainMenu>(); });
    ApplovinMainMenu& controller = *ApplovinMainMenu::ApplovinMainMenu_ins;
    controller.set_bannershow(c.bannershow);
    controller.IsPreloadingRewardedVideo = c.preloading;
    dispatcher().set_is_ApLovinbaner(c.flag_before);
    // Start-up leaves its own entries in the trace. They have to go before the event, since the
    // log is compared below as a complete list.
    tw.clear_trace();
    controller.onAppLovinEventReceived(c.event);
    EXPECT_EQ(dispatcher().is_ApLovinbaner(), c.flag_after);
    EXPECT_EQ(controller.IsPreloadingRewardedVideo, c.preloading_after);
    // Every row expects exactly one line with the event text unchanged, even for "loaded", which
    // matches no known event and changes no state.
    EXPECT_EQ(log_lines(), Strings{c.event});
    EXPECT_TRUE(analytics().empty()) << "nothing is credited on any event";
}

INSTANTIATE_TEST_SUITE_P(ApplovinMainMenu, AppLovinEvents, ::testing::ValuesIn(kEventCases),
                         [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.label); });

class OtherNetworksTest : public ad_test::AdFixture {
protected:
    // Puts only the AppLovin controller into the scene. Tests that need a particular answer to the
    // start-up loads must queue it before calling this.
    void launch_applovin() {
        launch(
            [](engine::World& w) { w.create_object(ApplovinMainMenu::ObjectName).add_component<ApplovinMainMenu>(); });
    }
};

TEST_F(OtherNetworksTest, AppLovinStartUpPreloadsBothAdsAndClearsTheBannerState) {
    launch_applovin();
    // The comparison covers order and completeness: the interstitial is requested first, and no
    // further SDK call is made.
    EXPECT_EQ(sdk_calls(), (Strings{"applovin.PreloadInterstitial", "applovin.LoadRewardedInterstitial"}));
    EXPECT_FALSE(ApplovinMainMenu::ApplovinMainMenu_ins->bannershow());
}

TEST_F(OtherNetworksTest, ALoadedEventForARequestedBannerDuringAPreloadUpdatesBothThroughTheSdk) {
    // Outcomes are queued before the launch because the load they answer is issued during
    // start-up. With this one left pending the rewarded ad is not ready, which sends the later
    // press down the preload branch instead of the show branch.
    sdk().queue_load(Network::AppLovin, AdKind::RewardedVideo, LoadOutcome::never());  // the start-up load
    launch_applovin();
    ApplovinMainMenu& controller = *ApplovinMainMenu::ApplovinMainMenu_ins;
    tw.frames(1);
    controller.PreloadOrShowRewardedInterstitial();  // not ready: a preload, answered "LOADED" below
    EXPECT_TRUE(tw.logged("Preloading rewarded ad..."));
    EXPECT_TRUE(controller.IsPreloadingRewardedVideo);
    sdk().queue_load(Network::AppLovin, AdKind::Banner, LoadOutcome::never());
    controller.ShowBanner();
    // Both loads are in flight and never answer by themselves: the one "LOADED" comes from outside.
    AppLovin::deliver_event("LOADED");
    tw.frames(1);
    // This is the LoadedForBannerAndPreloadUpdatesBoth row reached through real calls: ShowBanner
    // supplies the requested banner, the unready press supplies the running preload, and one event
    // settles both.
    EXPECT_TRUE(dispatcher().is_ApLovinbaner());
    EXPECT_FALSE(controller.IsPreloadingRewardedVideo);
}

// The position is read at each show and not kept from start-up: the first call runs with the
// position as the fixture leaves it and gives BOTTOM, the second follows the change to TOP. A
// second show is also not swallowed because a banner is already up.
TEST_F(OtherNetworksTest, AppLovinBannerGoesToTheTopCentreOrTheBottomCentreByTheGamePosition) {
    launch_applovin();
    tw.clear_trace();
    ApplovinMainMenu::ApplovinMainMenu_ins->ShowBanner();
    ad_networks::AdsUtils::instance->GameBannerPositionObj = ad_networks::AdsUtils::BannerPosition::TOP;
    ApplovinMainMenu::ApplovinMainMenu_ins->ShowBanner();
    const auto events = tw.events(engine::TraceKind::Sdk);
    // An assertion that stops the test, because the next lines index into the list.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].args, (Strings{"applovin", "CENTER", "BOTTOM"}));
    EXPECT_EQ(events[1].args, (Strings{"applovin", "CENTER", "TOP"}));
    ApplovinMainMenu::ApplovinMainMenu_ins->hideBanner();
    EXPECT_FALSE(ApplovinMainMenu::ApplovinMainMenu_ins->bannershow());
    // Checks the SDK side as well as the controller's own flag, since a hide that only cleared the
    // flag would leave the banner on screen.
    EXPECT_FALSE(AppLovin::state().banner_showing);
    EXPECT_EQ(log_lines(),
              (Strings{"Showing applovin banner ad", "Showing applovin banner ad", "hide applovin banner ad"}));
}

TEST_F(OtherNetworksTest, AppLovinRewardedAdIsShownOnceReadyAndItsRewardCreditsNothing) {
    launch_applovin();
    tw.frames(1);  // the start-up load answered
    ApplovinMainMenu& controller = *ApplovinMainMenu::ApplovinMainMenu_ins;
    // Set by hand, so that the check after the call proves that the show branch clears it and does
    // not merely find it false.
    controller.IsPreloadingRewardedVideo = true;
    tw.clear_trace();
    controller.PreloadOrShowRewardedInterstitial();
    EXPECT_EQ(log_lines().front(), "Showing rewarded ad...");
    EXPECT_FALSE(controller.IsPreloadingRewardedVideo);
    // Moves time past the end of the ad so that its reward event arrives. The event text is
    // logged, but the line that accompanies a paid reward in the Chartboost test must not appear.
    tw.seconds(1.1);
    EXPECT_TRUE(tw.logged("REWARDAPPROVEDINFO"));
    EXPECT_FALSE(tw.logged("Manager Controller Give Reward."));
}

TEST_F(OtherNetworksTest, AppLovinControllerLivesAndDiesWithItsScene) {
    launch_applovin();
    world().load_scene("Next");
    tw.frames(2);
    // The static handle has to read as empty once the controller's scene is gone, so code that
    // tests it before use does not reach a destroyed object.
    EXPECT_FALSE(ApplovinMainMenu::ApplovinMainMenu_ins);
    // An earlier "LOADED" from the start-up loads would make the check below fail for the wrong
    // reason, so the trace is emptied first.
    tw.clear_trace();
    AppLovin::deliver_event("LOADED");
    tw.frames(1);
    EXPECT_FALSE(tw.logged("LOADED")) << "no listener is left";
}

// ---- Chartboost ---------------------------------------------------------------------------------

TEST_F(OtherNetworksTest, ChartboostStartUpCachesAVideoAndAnInterstitialInThatOrder) {
    launch([](engine::World& w) {
        w.create_object(AdsChartboostController::ObjectName).add_component<AdsChartboostController>();
    });
    // Each kind is asked about before it is requested, and a request follows here because nothing
    // is cached yet. The exact list also fixes the automatic caching switch as the first call.
    EXPECT_EQ(sdk_calls(),
              (Strings{"chartboost.setAutoCacheAds", "chartboost.hasRewardedVideo", "chartboost.cacheRewardedVideo",
                       "chartboost.hasInterstitial", "chartboost.cacheInterstitial"}));
    EXPECT_EQ(log_lines(), (Strings{" cache chartboost Called", " cache chartboost CBLocation Default"}));
    // Being in the persistent scene lets this controller outlast scene loads, unlike the AppLovin
    // one, which goes with its scene.
    EXPECT_TRUE(AdsChartboostController::instance->game_object().scene()->is_persistent());
}

TEST_F(OtherNetworksTest, ChartboostStartUpWithAnInterstitialAlreadyCachedMakesNoNewRequest) {
    // Launched through tw directly, with the ad layer built by hand, to leave a gap between the
    // launch and the first frame. The cached interstitial has to be put in place within that gap,
    // before the start-up check looks for it.
    tw.launch({{"First", [](engine::World& w, engine::Scene&) {
                    ad_test::build_ad_layer(w);
                    w.create_object(AdsChartboostController::ObjectName).add_component<AdsChartboostController>();
                }}});
    Chartboost::set_cached(false, Chartboost::kDefaultLocation);
    tw.clear_trace();
    tw.frames(1);
    EXPECT_TRUE(tw.logged(" NO CACHE"));
    EXPECT_FALSE(tw.logged(" cache chartboost CBLocation Default"));
    const Strings calls = sdk_calls();
    // Only the interstitial request is counted, because the rewarded video is not cached and may
    // still be requested.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "chartboost.cacheInterstitial"), 0);
}

TEST_F(OtherNetworksTest, ChartboostCompletedVideoPaysThroughGiveRewardUntilTheControllerIsDisabled) {
    launch([](engine::World& w) {
        w.create_object(AdsChartboostController::ObjectName).add_component<AdsChartboostController>();
    });
    tw.frames(1);  // both cached
    AdsChartboostController& controller = *AdsChartboostController::instance;
    EXPECT_TRUE(controller.is_Chartboost_VideoAvailable());
    EXPECT_TRUE(controller.is_Chartboost_interestAvailable());
    // The first video goes through the controller and is paid once its playing time has passed,
    // which gives the count of 1 that the second half of the test starts from.
    controller.showrewardedvideo();
    tw.seconds(1.1);
    EXPECT_EQ(count_log("Manager Controller Give Reward."), 1);
    EXPECT_TRUE(controller.is_Chartboost_VideoAvailable()) << "automatic caching brought the next one";

    controller.set_enabled(false);
    EXPECT_FALSE(controller.reward_subscribed());
    // Shown through the SDK and not the controller, so the video really completes while the
    // controller is disabled. The count staying at 1 then shows that the subscription is gone, not
    // that no video played.
    Chartboost::show_rewarded_video(Chartboost::kDefaultLocation);
    tw.seconds(1.1);
    EXPECT_EQ(count_log("Manager Controller Give Reward."), 1);
}

TEST_F(OtherNetworksTest, ChartboostShowsWithoutACachedAdShowNothing) {
    // Two different ways of having no ad: a load that fails and a load that is never answered.
    // Both are queued before the launch, which issues the requests.
    sdk().queue_load(Network::Chartboost, AdKind::Interstitial, LoadOutcome::fail("No ad found"));
    sdk().queue_load(Network::Chartboost, AdKind::RewardedVideo, LoadOutcome::never());
    launch([](engine::World& w) {
        w.create_object(AdsChartboostController::ObjectName).add_component<AdsChartboostController>();
    });
    tw.frames(1);
    tw.clear_trace();
    AdsChartboostController::instance->showinstertitial();
    AdsChartboostController::instance->showrewardedvideo();
    // Only the availability questions reach the SDK, with no show call after them. The
    // interstitial method writes its log line even though nothing is shown, while the rewarded one
    // stays silent.
    EXPECT_EQ(sdk_calls(), (Strings{"chartboost.hasInterstitial", "chartboost.hasRewardedVideo"}));
    EXPECT_EQ(log_lines(), Strings{"show chartboost interestitial"});
}

// ---- the engine maker's network and ironSource --------------------------------------------------

TEST_F(OtherNetworksTest, VantaRewardedShowReportsVideoRewardAndPaysTheArmedRewardAtOnce) {
    launch([](engine::World& w) {
        w.create_object(AdsVantaAdsController::ObjectName).add_component<AdsVantaAdsController>();
        w.create_object("Caller").add_component<ad_networks::WatchVideoCaller>();
    });
    world().settings().set_int(shared::keys::TotalEarning, 500);
    // The press arms the 100-coin reward. Without it the show below would have no handler to pay
    // and the total would stay at 500.
    world().find("Caller")->get_component<ad_networks::WatchVideoCaller>()->showvideo();
    tw.clear_trace();
    AdsVantaAdsController::instance->ShowRewardedAd();
    // No frame or time passes between the show and this check, so payment happens inside the call:
    // 500 + 100 = 600.
    EXPECT_EQ(world().settings().get_int(shared::keys::TotalEarning), 600);
    EXPECT_EQ(analytics(), (Strings{"facebook:Video Reward", "flurry:Video Reward"}));
    EXPECT_TRUE(sdk_calls().empty()) << "no ad is shown";
    AdsVantaAdsController::instance->show_interestAd();
    EXPECT_TRUE(sdk_calls().empty());
}

TEST_F(OtherNetworksTest, IronSourceStartUpMakesNoInitCallAndForwardsPauseAndResume) {
    launch([](engine::World& w) { w.create_object(IronSourceStart::ObjectName).add_component<IronSourceStart>(); });
    // The full list is compared, so an initialisation call slipping in anywhere would fail here;
    // the state check below confirms the same from the SDK side.
    EXPECT_EQ(sdk_calls(),
              (Strings{"ironsource.onAppStarted", "ironsource.setClientSideCallbacks", "ironsource.getAdvertiserId",
                       "ironsource.validateIntegration", "ironsource.pluginVersion"}));
    EXPECT_TRUE(tw.logged("IronSource advertiser id: 00000000-0000-0000-0000-000000000000"));
    EXPECT_FALSE(standins::ads_sdk::IronSource::state().initialised);
    tw.clear_trace();
    world().pause_application();
    world().resume_application();
    // The call list shows the same name twice and cannot tell pause from resume. The logged
    // argument does, and it also fixes the order.
    EXPECT_EQ(log_lines(), (Strings{"IronSource application paused: true", "IronSource application paused: false"}));
    EXPECT_EQ(sdk_calls(), (Strings{"ironsource.onApplicationPause", "ironsource.onApplicationPause"}));
    EXPECT_FALSE(standins::ads_sdk::IronSource::state().paused);
}

}  // namespace
