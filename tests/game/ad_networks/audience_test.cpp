// The audience network controllers over the SDK stand-in: the load cycle and its two retries, the
// shows and their reloads, the rewarded video paying through give_Reward, and the banner's gates.

#include <algorithm>

#include "ad_fixture.h"
#include "engine/platform/screen.h"
#include "game/ad_networks/audience_controllers.h"
#include "game/ad_networks/reward_prompts.h"

namespace {

using ad_networks::AdsFB_BannerController;
using ad_networks::AdsFB_RewardVideoController;
using ad_networks::AdsFBInterstitialController;
using ad_test::Strings;
using standins::ads_sdk::AdKind;
using standins::ads_sdk::LoadOutcome;
using standins::ads_sdk::Network;
using standins::ads_sdk::ShowOutcome;

class AudienceTest : public ad_test::AdFixture {
protected:
    void launch_with_controllers() {
        launch([](engine::World& w) {
            auto& interstitial =
                w.create_object(AdsFBInterstitialController::ObjectName).add_component<AdsFBInterstitialController>();
            // Set while the scene is built, before the first frame starts the load; the id then
            // appears in the failure line, as in "error:-IMG_16_9#1-:No fill".
            interstitial.interID = "IMG_16_9#1";
            w.create_object(AdsFB_RewardVideoController::ObjectName).add_component<AdsFB_RewardVideoController>();
            w.create_object(AdsFB_BannerController::ObjectName).add_component<AdsFB_BannerController>();
        });
    }
    // Dereferences the static reference, so it may be used only after the launch and while the
    // controller lives.
    AdsFBInterstitialController& interstitial() { return *AdsFBInterstitialController::instance; }
    AdsFB_RewardVideoController& video() { return *AdsFB_RewardVideoController::instance; }
    // Counts exact names, such as "audience.interstitial.load", since the trace was last cleared.
    int calls(const std::string& name) const {
        const Strings all = sdk_calls();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
};

// ---- interstitial -------------------------------------------------------------------------------

TEST_F(AudienceTest, InterstitialFailingThreeTimesMakesThreeLoadRequestsThenNoneUntilAnExplicitLoad) {
    // One failure more than the first cycle uses: the load and its two retries take three, and the
    // fourth waits for the explicit load below.
    for (int i = 0; i < 4; ++i) sdk().queue_load(Network::Audience, AdKind::Interstitial, LoadOutcome::fail("No fill"));
    launch_with_controllers();  // the first load, at the first frame
    // Far more frames than two retries need, so an unwanted fourth request would be counted.
    tw.frames(10);
    EXPECT_EQ(calls("audience.interstitial.load"), 3);
    EXPECT_EQ(count_log("Interstitial ad failed to load with error:-IMG_16_9#1-:No fill"), 3);
    EXPECT_EQ(count_log("DISPOSE"), 2) << "each retry disposes the failed object first";
    EXPECT_TRUE(interstitial().check1 && interstitial().check2);
    EXPECT_FALSE(interstitial().isLoaded());

    tw.clear_trace();
    // This load takes the fourth failure and its retry finds the queue empty and succeeds, which
    // makes two requests. A retry happens although both flags were set a moment earlier, so flags
    // left from a finished cycle do not block a new one.
    interstitial().LoadInterstitial();  // a new cycle: the fourth scripted failure, then defaults
    tw.frames(5);
    EXPECT_EQ(calls("audience.interstitial.load"), 2) << "the failure is retried, the retry loads";
    EXPECT_TRUE(interstitial().isLoaded());
}

TEST_F(AudienceTest, AnInterstitialLoadedAfterOneFailureClearsTheRetryFlagsForTheNextCycle) {
    sdk().queue_load(Network::Audience, AdKind::Interstitial, LoadOutcome::fail("Network error"));
    launch_with_controllers();
    // The failure arrives in this frame and starts the first retry, so only check1 is set; the
    // retry's own answer comes a frame later.
    tw.frames(1);
    EXPECT_TRUE(interstitial().check1);
    EXPECT_FALSE(interstitial().check2);
    tw.frames(1);
    EXPECT_TRUE(interstitial().isLoaded());
    EXPECT_FALSE(interstitial().check1 || interstitial().check2);
    EXPECT_TRUE(tw.logged("Interstitial ad loaded."));
}

TEST_F(AudienceTest, ShowingAnInterstitialThatIsNotLoadedShowsNothingAndStartsOneNewLoad) {
    // A load that never answers keeps the controller in the unloaded state without the retries a
    // failure would add to the list of calls.
    sdk().queue_load(Network::Audience, AdKind::Interstitial, LoadOutcome::never());
    launch_with_controllers();
    tw.clear_trace();
    interstitial().ShowInterstitial();
    // No frame has run since the call, so the old object is disposed and the new load requested
    // within ShowInterstitial() itself.
    EXPECT_EQ(sdk_calls(), (Strings{"audience.interstitial.dispose", "audience.interstitial.create",
                                    "audience.interstitial.register", "audience.interstitial.load"}));
    EXPECT_FALSE(tw.logged("show fb interestitial"));
}

TEST_F(AudienceTest, ShowingALoadedInterstitialShowsItOnceThenLoadsAFreshObject) {
    launch_with_controllers();
    // The load started at the first frame is answered here; without this frame the show below
    // would take the path for an ad that is not loaded.
    tw.frames(1);
    ASSERT_TRUE(interstitial().isLoaded());
    tw.clear_trace();
    interstitial().ShowInterstitial();
    // The shown object is disposed and replaced inside the same call, right after the show.
    EXPECT_EQ(sdk_calls(),
              (Strings{"audience.interstitial.show", "audience.interstitial.dispose", "audience.interstitial.create",
                       "audience.interstitial.register", "audience.interstitial.load"}));
    EXPECT_EQ(log_lines(), (Strings{"show fb interestitial", "DISPOSE"}));
    EXPECT_FALSE(interstitial().isLoaded());
    tw.frames(1);
    EXPECT_TRUE(interstitial().isLoaded()) << "the fresh object loaded";
    EXPECT_EQ(sdk_callbacks(), Strings{"audience.interstitial.loaded"})
        << "the shown object was disposed at once, so its impression never arrives";
}

TEST_F(AudienceTest, InterstitialCallbacksOfAnObjectTheGameKeepsLogAsTheirTableSays) {
    launch_with_controllers();
    tw.frames(1);
    // Shown straight through the SDK object, which is then kept: its later callbacks arrive.
    sdk().queue_show(Network::Audience, AdKind::Interstitial, ShowOutcome::click());
    tw.clear_trace();
    interstitial().interstitialAd->show();
    tw.frames(1);
    EXPECT_EQ(log_lines(), (Strings{"Interstitial ad logged impression.", "Interstitial ad clicked."}));

    // The close case gets an object of its own, whose load is answered in the next frame.
    interstitial().LoadInterstitial();
    tw.frames(1);
    sdk().queue_show(Network::Audience, AdKind::Interstitial, ShowOutcome::close());
    tw.clear_trace();
    interstitial().interstitialAd->show();
    tw.frames(1);
    EXPECT_EQ(log_lines(),
              (Strings{"Interstitial activity destroyed without being closed first.", "Game should resume."}));
    // Neither a show made directly on the SDK object nor its close callback resets the
    // controller's loaded state; ShowInterstitial() does that.
    EXPECT_TRUE(interstitial().isLoaded()) << "nothing else happens";
}

TEST_F(AudienceTest, DestroyingTheInterstitialControllerDisposesItsAd) {
    // The answer is held back so that the ad is still loading when its controller is destroyed.
    sdk().queue_load(Network::Audience, AdKind::Interstitial, LoadOutcome::succeed(3));
    launch_with_controllers();
    tw.clear_trace();
    world().destroy(interstitial().game_object());
    tw.frames(1);
    EXPECT_EQ(sdk_calls(), Strings{"audience.interstitial.dispose"});
    EXPECT_TRUE(tw.logged("InterstitialAdTest was destroyed!"));
    tw.frames(3);
    // The rewarded video belongs to another controller and still gets its answer, which proves
    // that these frames did deliver callbacks and that only the disposed object's was withheld.
    EXPECT_EQ(sdk_callbacks(), Strings{"audience.rewarded.loaded"})
        << "the disposed interstitial's load answer is dropped";
}

// ---- rewarded video -----------------------------------------------------------------------------

TEST_F(AudienceTest, ACompletedVideoRunsGiveRewardOnceBeforeTheCompletionIsLogged) {
    launch_with_controllers();
    tw.frames(1);
    ASSERT_TRUE(video().isLoaded());
    tw.clear_trace();
    video().ShowRewardedVideo();
    // The loaded state is given up as soon as the video is shown, not when it ends.
    EXPECT_FALSE(video().isLoaded());
    // Long enough for the video to play to its end, since the completion and close lines are
    // expected below.
    tw.seconds(1.1);
    const Strings lines = log_lines();
    // The reward line stands before the completion line, so give_Reward has run by the time the
    // completion is logged.
    EXPECT_EQ(lines, (Strings{"RewardedVideo ad logged impression.", "Manager Controller Give Reward.",
                              "RewardedVideo ad complete", "RewardedVideo ad Close"}));
    // One reward reported to two services gives 2.
    EXPECT_EQ(analytics_count("Video Reward"), 2);
    EXPECT_EQ(calls("audience.rewarded.load"), 0) << "no new load follows a show";
}

TEST_F(AudienceTest, ASkippedVideoClosesWithoutReward) {
    launch_with_controllers();
    tw.frames(1);
    sdk().queue_show(Network::Audience, AdKind::RewardedVideo, ShowOutcome::skip(0.5));
    tw.clear_trace();
    video().ShowRewardedVideo();
    tw.seconds(1);
    // The list is compared whole, so neither the reward line nor the completion line may stand
    // between these two.
    EXPECT_EQ(log_lines(), (Strings{"RewardedVideo ad logged impression.", "RewardedVideo ad Close"}));
}

TEST_F(AudienceTest, ShowingAVideoThatIsNotLoadedClearsTheFlagsAndLoads) {
    // Exactly enough failures for the first load and its two retries, so the load that the show
    // starts later finds no script and succeeds.
    for (int i = 0; i < 3; ++i)
        sdk().queue_load(Network::Audience, AdKind::RewardedVideo, LoadOutcome::fail("No fill"));
    launch_with_controllers();
    tw.frames(5);
    EXPECT_TRUE(video().check1 && video().check2);
    EXPECT_EQ(count_log("RewardedVideo ad failed to load with error: No fill"), 3);
    tw.clear_trace();
    video().ShowRewardedVideo();
    // Checked before another frame runs: the call itself clears both flags, which gives the new
    // load its full set of retries.
    EXPECT_FALSE(video().check1 || video().check2);
    EXPECT_EQ(calls("audience.rewarded.load"), 1);
    tw.frames(1);
    EXPECT_TRUE(video().isLoaded());
}

TEST_F(AudienceTest, AVideoBeingWatchedStillPaysWhenANewLoadReplacesItsObject) {
    launch_with_controllers();
    tw.frames(1);
    video().ShowRewardedVideo();
    video().LoadRewardedVideo();  // a new object while the first video plays
    tw.seconds(1.1);
    // The payment comes from the object being watched, although the controller already holds
    // another one, and it comes once.
    EXPECT_EQ(count_log("Manager Controller Give Reward."), 1);
    EXPECT_TRUE(video().isLoaded()) << "and the new object loaded meanwhile";
}

// ---- banner -------------------------------------------------------------------------------------

TEST_F(AudienceTest, BannerShowsOnlyWhileTheDispatcherAllowsItAndAtTheConfiguredEdge) {
    launch_with_controllers();
    AdsFB_BannerController& banner = *AdsFB_BannerController::instance;
    tw.clear_trace();
    // The dispatcher's facebook flag is false after the first frame, so this call must leave no
    // log line and no flag.
    banner.showBanner();
    EXPECT_TRUE(log_lines().empty());
    EXPECT_FALSE(banner.is_fb_bannershow());

    dispatcher().set_is_facebookbaner(true);
    banner.showBanner();  // no view: steps 1 and 2 only
    EXPECT_TRUE(banner.is_fb_bannershow());
    EXPECT_EQ(log_lines(), Strings{"Showing facebook banner ad"});
    EXPECT_TRUE(sdk_calls().empty());

    // The view is 50 points high. On a screen 1080 points high the bottom position is y = 1080 -
    // 50 = 1030, and the top position is y = 0.
    banner.adView = std::make_unique<standins::ads_sdk::audience::AdView>("BANNER#1", 50);
    world().screen().set_size(1920, 1080);
    tw.clear_trace();
    banner.showBanner();
    // The position is read at each showBanner(), so a change applies to the next call with the
    // same view.
    ad_networks::AdsUtils::instance->GameBannerPositionObj = ad_networks::AdsUtils::BannerPosition::TOP;
    banner.showBanner();
    // 5 is cast on purpose to a value that is neither TOP nor BOTTOM.
    ad_networks::AdsUtils::instance->GameBannerPositionObj = static_cast<ad_networks::AdsUtils::BannerPosition>(5);
    banner.showBanner();
    const auto events = tw.events(engine::TraceKind::Sdk);
    // Asserted rather than expected, because the next lines index the first two events.
    ASSERT_EQ(events.size(), 2u) << "an unknown position places nothing";
    EXPECT_EQ(events[0].args, (Strings{"audience", "0", "1030"})) << "the screen's height in points, less 50";
    EXPECT_EQ(events[1].args, (Strings{"audience", "0", "0"}));

    banner.DestroyBanner();
    EXPECT_FALSE(banner.is_fb_bannershow());
    EXPECT_FALSE(dispatcher().is_facebookbaner());
    // The view is disposed but the object stays with the controller, so it can still be asked for
    // its state here.
    EXPECT_TRUE(banner.adView->disposed());
}

TEST_F(AudienceTest, DestroyBannerWithoutAViewDoesNothing) {
    launch_with_controllers();
    dispatcher().set_is_facebookbaner(true);
    AdsFB_BannerController& banner = *AdsFB_BannerController::instance;
    // Both flags are raised by hand, so that it shows whether DestroyBanner() touches them: with
    // no view it leaves both as they are, whereas with a view it clears both.
    banner.set_is_fb_bannershow(true);
    banner.DestroyBanner();
    EXPECT_TRUE(banner.is_fb_bannershow());
    EXPECT_TRUE(dispatcher().is_facebookbaner());
}

}  // namespace
