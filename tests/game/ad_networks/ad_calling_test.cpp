// Placements through AdCalling: the analytics event twice, one frame apart, the helper's log lines
// with the placement's name, and what happens without a helper; the main-menu ad manager's flags.

#include "ad_fixture.h"
#include "game/ad_networks/ad_warning_entry.h"

namespace {

using ad_networks::AdCalling;
using ad_networks::AdCallingHelper;
using ad_networks::AdsManagerMainMenu;
using ad_networks::AdType;
using ad_test::AdFixture;
using ad_test::Strings;

// Drives ad placements through AdCalling and the helper that finishes them one frame later, then
// reads the outcome back from the world's trace. Tests that call launch() have already run the
// first frame, at which the helper is published; those that call tw.launch() stop short of it, so
// they can act on objects that exist but have not started. Where the whole trace or log is
// compared, it is cleared just before the action, so that start-up lines do not count.
class AdCallingTest : public AdFixture {};

TEST_F(AdCallingTest, AGpPlacementReportsTwiceOneFrameApartAndEndsWithItsName) {
    launch();
    tw.clear_trace();
    // Read before the call, because the two reports are expected in this frame and in the next: 10
    // gives 10 and 11.
    const std::uint64_t frame = world().time().frame_count();
    AdCalling::showAd(AdType::GP);
    // The second report and the closing log lines come only after this frame.
    tw.frames(1);
    std::vector<std::uint64_t> frames;
    // One report goes to two services, so only flurry's events are kept: one entry per report.
    for (const auto& e : tw.events(engine::TraceKind::Analytics))
        if (e.args[0] == "flurry" && e.name == "Direct Ad Calling Without Mopub") frames.push_back(e.frame);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{frame, frame + 1}));
    EXPECT_EQ(analytics_count("Direct Ad Calling Without Mopub"), 4) << "both services, twice";
    EXPECT_EQ(log_lines(), (Strings{"*************ShowAd**************", "*************AdCalled**************",
                                    "*************WaitForSecondsRealtime Completed for ad**************",
                                    "*************Load_Instertitial from Helper  GP  **************"}));
}

TEST_F(AdCallingTest, EveryKindIsNamedInTheLastLineAndAnUnknownValueByItsNumber) {
    launch();
    for (int value : {0, 2, 7}) {
        tw.clear_trace();
        AdCalling::showAd(static_cast<AdType>(value));
        tw.frames(1);
        const std::string name = value == 0 ? "SELECTION" : value == 2 ? "EXIT" : "7";
        EXPECT_EQ(log_lines().back(), "*************Load_Instertitial from Helper  " + name + "  **************");
    }
}

TEST_F(AdCallingTest, APlacementBeforeTheHelpersFirstFrameIsReportedOnceAndDropped) {
    tw.launch({{"First", [](engine::World& w, engine::Scene&) { ad_test::build_ad_layer(w); }}});
    // Created, but not at its first frame yet: the helper is not published.
    AdCalling::showAd(AdType::EXIT);
    // One frame more than a second report would need, so a late one would show in the count below.
    tw.frames(2);
    // One report to two services gives 2; a repeat a frame later would give 4.
    EXPECT_EQ(analytics_count("Direct Ad Calling Without Mopub"), 2);
    EXPECT_TRUE(tw.logged("AdCallingHelper.AdCallingHelper_ins is missing: the placement EXIT is dropped"));
    EXPECT_FALSE(tw.logged("*************ShowAd**************"));
}

TEST_F(AdCallingTest, HideBigBannerChangesNothing) {
    launch();
    // Set to true first, so that a call which cleared the flag would be noticed.
    AdsManagerMainMenu::IsBigBannerShowing = true;
    tw.clear_trace();
    ad_networks::hide_big_banner();
    EXPECT_TRUE(*AdsManagerMainMenu::IsBigBannerShowing);
    // An empty trace rules out log lines, analytics events and SDK calls alike.
    EXPECT_TRUE(tw.trace().empty());
}

TEST_F(AdCallingTest, TheWarningEntryPassesThePlacementOnOrSaysThatNoWarningIsInstalled) {
    launch();
    ad_networks::request_ad_warning(AdType::GP);
    EXPECT_TRUE(tw.logged("no ad-loading warning is installed: the GP placement is not asked for"));
    std::vector<AdType> asked;
    ad_networks::AdWarningEntry::request = [&asked](AdType t) { asked.push_back(t); };
    ad_networks::request_ad_warning(AdType::GP);
    // A single entry: the request made before the handler was installed is not kept and replayed.
    EXPECT_EQ(asked, std::vector<AdType>{AdType::GP});
}

TEST_F(AdCallingTest, MainMenuAdManagerClearsItsFlagsAtItsFirstFrameAndMarksTheBigBanner) {
    tw.launch({{"First", [](engine::World& w, engine::Scene&) { ad_test::build_ad_layer(w); }}});
    AdsManagerMainMenu& menu = *AdsManagerMainMenu::instance;  // published at creation
    // The three flags are raised before the first frame; left false, they would pass the check
    // below even if nothing cleared them.
    menu.set_is_admobban_show(true);
    menu.set_check_interestitialAdmob(true);
    menu.set_check_VideoAdmob(true);
    tw.frames(1);
    EXPECT_FALSE(menu.is_admobban_show() || menu.check_interestitialAdmob() || menu.check_VideoAdmob());
    EXPECT_TRUE(menu.game_object().scene()->is_persistent());
    EXPECT_FALSE(*AdsManagerMainMenu::IsBigBannerShowing);
    menu.show_Big_banner();
    EXPECT_TRUE(*AdsManagerMainMenu::IsBigBannerShowing);
    // The gates open by message too, for an integration that sets them from outside.
    world().send_message(AdsManagerMainMenu::ObjectName, "set_check_VideoAdmob", "true");
    tw.frames(1);
    // The message's text "true" reached the setter as a bool.
    EXPECT_TRUE(menu.check_VideoAdmob());
}

}  // namespace
