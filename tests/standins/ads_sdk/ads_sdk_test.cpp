// The ad SDK stand-ins: every call and callback in the trace, the default outcomes (a load answers
// one frame later, a video completes 1 s of real time after its show, even while the game is
// frozen), scripted outcomes per network and kind, callbacks never inside the call, a disposed
// object's callbacks dropped; and each network's shape.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "standins/ads_sdk/applovin.h"
#include "standins/ads_sdk/audience.h"
#include "standins/ads_sdk/chartboost.h"
#include "standins/ads_sdk/sdk_stand_in.h"
#include "standins/ads_sdk/vanta.h"
#include "test_world.h"

namespace {

using namespace standins::ads_sdk;
using Strings = std::vector<std::string>;

class SdkStandInTest : public ::testing::Test {
protected:
    // sdk is looked up from tw's world, so tw must stay declared above sdk: members are built in
    // declaration order, and the other way round the lookup would use a world that does not exist
    // yet.
    SdkStandInTest() : sdk(SdkStandIn::of(tw.world())) {}

    // "network.name" of the sdk events, calls and callbacks alike, with "->" before callbacks.
    Strings sdk_events() const {
        // The network is each event's first argument and the rest of the name comes from the
        // event, so args {"audience", "PLACEMENT"} with name "interstitial.load" become
        // "audience.interstitial.load". An event without arguments would make at(0) throw.
        Strings out;
        for (const auto& e : tw.events(engine::TraceKind::Sdk))
            out.push_back((e.detail == "callback" ? "-> " : "") + e.args.at(0) + "." + e.name);
        return out;
    }

    wf_test::TestWorld tw;
    SdkStandIn& sdk;
};

TEST_F(SdkStandInTest, ALoadAnswersOneFrameLaterByDefaultNeverInsideTheCall) {
    audience::InterstitialAd ad("PLACEMENT");
    bool loaded = false;
    ad.on_loaded = [&loaded] { loaded = true; };
    // Both checks before tw.frames(1) matter: code that sets itself up after load_ad() returns
    // would break if the answer came inside the call.
    ad.load_ad();
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(ad.is_valid());
    tw.frames(1);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(ad.is_valid());
    EXPECT_EQ(sdk_events(), (Strings{"audience.interstitial.create", "audience.interstitial.load",
                                     "-> audience.interstitial.loaded"}));
    // The trace starts at the object's creation, not at its load, and the placement follows the
    // network in the arguments.
    EXPECT_EQ(tw.events(engine::TraceKind::Sdk).front().args, (Strings{"audience", "PLACEMENT"}));
}

TEST_F(SdkStandInTest, ScriptedLoadsAnswerInTheirOrderPerNetworkAndKind) {
    // Outcomes queue up per network and kind, and each load takes the oldest. The first video load
    // fails after 3 frames and the second gets never(), while the interstitial finds no script and
    // answers after 1 frame. That is why two frames bring only the interstitial and the third
    // brings the failure.
    sdk.queue_load(Network::Audience, AdKind::RewardedVideo, LoadOutcome::fail("No fill", 3));
    sdk.queue_load(Network::Audience, AdKind::RewardedVideo, LoadOutcome::never());
    audience::InterstitialAd interstitial("I");  // another kind: the default
    audience::RewardedVideoAd video("V");
    Strings heard;
    interstitial.on_loaded = [&heard] { heard.push_back("interstitial loaded"); };
    video.on_loaded = [&heard] { heard.push_back("video loaded"); };
    video.on_failed_to_load = [&heard](const std::string& e) { heard.push_back("video failed: " + e); };
    interstitial.load_ad();
    video.load_ad();
    tw.frames(2);
    EXPECT_EQ(heard, Strings{"interstitial loaded"});
    tw.frames(1);
    EXPECT_EQ(heard, (Strings{"interstitial loaded", "video failed: No fill"}));
    video.load_ad();  // never answers
    tw.frames(100);
    EXPECT_EQ(heard.size(), 2u);
    // An outcome that never answers still uses up its place in the queue, so a later load would
    // get the default again.
    EXPECT_EQ(sdk.queued_loads(Network::Audience, AdKind::RewardedVideo), 0u);
}

TEST_F(SdkStandInTest, AVideoCompletesOneSecondOfRealTimeAfterItsShowWhileTheGameIsFrozen) {
    // At time scale 0 game time stands still, so the callbacks below can only arrive if the show
    // is timed by real time.
    tw->set_time_scale(0);
    audience::RewardedVideoAd video("V");
    Strings heard;
    video.on_impression = [&heard] { heard.push_back("impression"); };
    video.on_completed = [&heard] { heard.push_back("completed"); };
    video.on_closed = [&heard] { heard.push_back("closed"); };
    // A refused show leaves no callback behind: the list checked later holds a single impression,
    // from the one show that succeeded.
    EXPECT_FALSE(video.show()) << "not loaded yet";
    video.load_ad();
    tw.frames(1);
    ASSERT_TRUE(video.show());
    EXPECT_FALSE(video.show()) << "an ad object shows once";
    // The two waits bracket the one-second mark: after 0.98 s only the impression has come, and at
    // 1.03 s the video has completed and closed.
    tw.seconds(0.98);
    EXPECT_EQ(heard, Strings{"impression"});
    tw.seconds(0.05);
    EXPECT_EQ(heard, (Strings{"impression", "completed", "closed"}));
}

TEST_F(SdkStandInTest, ShowOutcomesOfARewardedVideo) {
    // Only completed earns a reward, so the table pins which endings include it: a skip has an
    // impression but no completion, and a close has neither. Closed comes last in every row.
    const struct {
        ShowOutcome outcome;
        Strings heard;
    } cases[] = {
        {ShowOutcome::complete(0.5), {"impression", "completed", "closed"}},
        {ShowOutcome::skip(0.5), {"impression", "closed"}},
        {ShowOutcome::close(), {"closed"}},
        {ShowOutcome::click(0.5), {"impression", "clicked", "completed", "closed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(show_outcome_name(c.outcome.kind));
        sdk.queue_show(Network::Audience, AdKind::RewardedVideo, c.outcome);
        audience::RewardedVideoAd video("V");
        Strings heard;
        video.on_impression = [&heard] { heard.push_back("impression"); };
        video.on_clicked = [&heard] { heard.push_back("clicked"); };
        video.on_completed = [&heard] { heard.push_back("completed"); };
        video.on_closed = [&heard] { heard.push_back("closed"); };
        video.load_ad();
        tw.frames(1);
        video.show();
        // 0.6 s outlasts the 0.5 s given to the timed outcomes, so each row is compared after its
        // show has ended.
        tw.seconds(0.6);
        EXPECT_EQ(heard, c.heard);
    }
}

// Both videos write to one list, so its order also proves which show was ended first.
TEST_F(SdkStandInTest, AHeldVideoStaysOnScreenUntilTheScriptEndsIt) {
    sdk.queue_show(Network::Audience, AdKind::RewardedVideo, ShowOutcome::hold());
    sdk.queue_show(Network::Audience, AdKind::RewardedVideo, ShowOutcome::hold());
    Strings heard;
    audience::RewardedVideoAd first("V"), second("V");
    for (auto* video : {&first, &second}) {
        video->on_impression = [&heard] { heard.push_back("impression"); };
        video->on_completed = [&heard] { heard.push_back("completed"); };
        video->on_closed = [&heard] { heard.push_back("closed"); };
        video->load_ad();
    }
    tw.frames(1);
    first.show();
    second.show();
    tw.seconds(5);
    EXPECT_EQ(heard, (Strings{"impression", "impression"}));
    EXPECT_EQ(sdk.held_shows(Network::Audience), 2u);
    // Held shows end oldest first, one per call. The skip goes to the first video and gives only
    // "closed"; the complete goes to the second and gives "completed", "closed". With none left,
    // or for a network that holds none, the call returns false and changes nothing.
    EXPECT_TRUE(sdk.finish_held_show(Network::Audience, ShowOutcome::skip()));  // the first one
    EXPECT_TRUE(sdk.finish_held_show(Network::Audience, ShowOutcome::complete()));
    EXPECT_FALSE(sdk.finish_held_show(Network::Audience, ShowOutcome::complete())) << "none left";
    EXPECT_FALSE(sdk.finish_held_show(Network::Chartboost, ShowOutcome::complete()));
    tw.frames(1);
    EXPECT_EQ(heard, (Strings{"impression", "impression", "closed", "completed", "closed"}));
}

// Two ways to lose an ad with its load pending: the inner scope destroys one, dispose() ends the
// other while the object lives on.
TEST_F(SdkStandInTest, ADisposedOrDestroyedObjectHearsNothingMore) {
    int heard = 0;
    {
        audience::InterstitialAd ad("I");
        ad.on_loaded = [&heard] { ++heard; };
        ad.load_ad();
    }  // gone with its answer on its way
    audience::InterstitialAd disposed("I");
    disposed.on_loaded = [&heard] { ++heard; };
    disposed.load_ad();
    disposed.dispose();
    EXPECT_FALSE(disposed.busy());
    // Two frames go past the default one-frame answer, so a callback that was still pending would
    // have been counted by now.
    tw.frames(2);
    EXPECT_EQ(heard, 0);
}

TEST_F(SdkStandInTest, AppLovinEventsTellLoadsAndShowsApart) {
    Strings events;
    engine::Connection listening = AppLovin::events().connect([&events](std::string e) { events.push_back(e); });
    sdk.queue_load(Network::AppLovin, AdKind::Interstitial, LoadOutcome::fail("x"));
    AppLovin::preload_interstitial();
    // A repeated preload joins the one under way. If it started its own load, that load would find
    // the script used up, succeed by default and add a fourth event.
    AppLovin::preload_interstitial();  // the same request while on its way
    AppLovin::load_rewarded_interstitial();
    AppLovin::show_ad(AppLovin::Position::Center, AppLovin::Position::Top);
    tw.frames(1);
    // LOADED does not say which ad it is for, since the rewarded interstitial and the banner both
    // report it. The state queries below tell them apart, while a failed interstitial has an event
    // name of its own.
    EXPECT_EQ(events, (Strings{"LOADINTERFAILED", "LOADED", "LOADED"}));
    EXPECT_FALSE(AppLovin::has_preloaded_interstitial());
    EXPECT_TRUE(AppLovin::is_incent_interstitial_ready());
    EXPECT_TRUE(AppLovin::state().banner_showing);
    events.clear();
    AppLovin::show_rewarded_interstitial();
    tw.seconds(1.1);
    EXPECT_EQ(events, (Strings{"DISPLAYEDREWARDED", "REWARDAPPROVEDINFO", "HIDDENREWARDED"}));
    events.clear();
    AppLovin::deliver_event("VIDEOBEGAN");
    EXPECT_TRUE(events.empty()) << "delivered at a later frame";
    tw.frames(1);
    EXPECT_EQ(events, Strings{"VIDEOBEGAN"});
}

TEST_F(SdkStandInTest, ChartboostCachesPerLocationAndAutoCachesAfterAShow) {
    Strings heard;
    engine::Connection cached =
        Chartboost::did_cache_interstitial().connect([&heard](std::string l) { heard.push_back("cached " + l); });
    engine::Connection done = Chartboost::did_complete_rewarded_video().connect(
        [&heard](std::string l, int reward) { heard.push_back("completed " + l + " " + std::to_string(reward)); });
    Chartboost::cache_interstitial("Default");
    EXPECT_FALSE(Chartboost::has_interstitial("Default"));
    tw.frames(1);
    EXPECT_TRUE(Chartboost::has_interstitial("Default"));
    EXPECT_FALSE(Chartboost::has_interstitial("Level Complete"));
    Chartboost::set_auto_cache_ads(true);
    Chartboost::show_interstitial("Default");
    // Showing uses up the cached ad at once, even with auto-caching on; the replacement needs a
    // frame like any other load.
    EXPECT_FALSE(Chartboost::has_interstitial("Default")) << "used up";
    tw.frames(1);
    EXPECT_TRUE(Chartboost::has_interstitial("Default")) << "the next one cached by itself";
    // set_cached makes no announcement, so "cached Default" is heard just twice: for the explicit
    // cache and for the automatic one.
    Chartboost::set_cached(true, "Default");
    Chartboost::show_rewarded_video("Default");
    tw.seconds(1.1);
    EXPECT_EQ(heard, (Strings{"cached Default", "cached Default", "completed Default 1"}));
}

TEST_F(SdkStandInTest, VantaLoadsAPlacementWhenAskedAndReportsHowItsShowEnded) {
    VantaAds::initialize("", true);
    std::vector<VantaAds::ShowResult> results;
    // With nothing loaded, this show ends as Failed, yet a frame later the placement is ready
    // without any separate load call.
    VantaAds::show("rewardedVideo", [&results](VantaAds::ShowResult r) { results.push_back(r); });
    EXPECT_FALSE(VantaAds::is_ready("rewardedVideo"));
    tw.frames(1);
    ASSERT_TRUE(VantaAds::is_ready("rewardedVideo"));
    // Scripted after the failed show, so the skip belongs to the second one, and its 0.2 s ends
    // within the 0.3 s wait.
    sdk.queue_show(Network::Vanta, AdKind::RewardedVideo, ShowOutcome::skip(0.2));
    VantaAds::show("rewardedVideo", [&results](VantaAds::ShowResult r) { results.push_back(r); });
    tw.seconds(0.3);
    EXPECT_EQ(results,
              (std::vector<VantaAds::ShowResult>{VantaAds::ShowResult::Failed, VantaAds::ShowResult::Skipped}));
}

// Parsing returns an optional, and an empty one equals no value, so a name that fails to parse
// fails the round trip too.
TEST(SdkNames, ParseWhatTheyPrint) {
    for (Network n : {Network::Audience, Network::AppLovin, Network::Chartboost, Network::IronSource, Network::Vanta})
        EXPECT_EQ(parse_network(network_name(n)), n);
    for (AdKind k : {AdKind::Interstitial, AdKind::RewardedVideo, AdKind::Banner})
        EXPECT_EQ(parse_ad_kind(ad_kind_name(k)), k);
    EXPECT_EQ(parse_ad_kind("video"), AdKind::RewardedVideo);
    // Names must match the printed form exactly; the enumerator's own spelling is refused.
    EXPECT_FALSE(parse_network("AppLovin").has_value());
}

}  // namespace
