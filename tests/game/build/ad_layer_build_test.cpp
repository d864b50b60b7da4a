// The ad layer as the game build places it: the persistent objects on the first scene of both
// flavours, the menu's placements and prompts, and the watch-video button paying 100 coins through
// a real load-show-complete cycle of the audience network's stand-in.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "engine/ui/ui_input.h"
#include "game/ad_networks/ad_calling.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/ad_networks/audience_controllers.h"
#include "game/ad_networks/other_controllers.h"
#include "game/ad_networks/reward_prompts.h"
#include "game/build/launch.h"
#include "game/shared/scene_names.h"
#include "game/shared/settings_keys.h"
#include "scene_objects.h"
#include "test_world.h"

namespace {

// Nothing here works before start(): world() dereferences the launch, and the sink is empty until
// then. The members go down in reverse order, so the world is gone before the temporary folder
// that holds its data.
class AdLayerBuild : public ::testing::Test {
protected:
    void start(game::Flavor flavor) {
        game::LaunchOptions options;
        options.flavor = flavor;
        options.data_folder = folder.path();
        launch = game::launch(options);
        // A new sink for each launch, attached once the launch has returned: logged() sees what
        // happens from the first frame on, and nothing of an earlier launch.
        sink = std::make_shared<engine::MemoryTraceSink>();
        world().trace().add_sink(sink);
        // The first frame is part of starting, because some of the ad objects publish their
        // instance only then.
        world().step_frame();
    }
    engine::World& world() { return *launch.world; }
    engine::GameObject& object(const std::string& name) { return wf_test::object_named(world(), name); }
    void press(const std::string& name) { wf_test::press_in_next_frame(world(), object(name)); }
    // The bound of 3600 frames turns a condition that never comes true into a failure instead of a
    // hang.
    void run_until(const std::function<bool()>& done) { ASSERT_TRUE(wf_test::run_frames_until(world(), done, 3600)); }
    void reach_menu() {
        // Only a launch that opens on the entry scene has a start button to press; any other start
        // scene is left to reach the menu by itself.
        if (world().active_scene()->name() == shared::scenes::Entry) press("StartButton");
        run_until([&] { return world().active_scene()->name() == shared::scenes::MainMenu; });
        world().run_seconds(2.5);  // past the entry canvas's pause panel and the ad-loading overlay
    }
    bool logged(const std::string& text) const {
        // The whole text must match, asterisks and double spaces included; a part of a message is
        // not found.
        for (const auto& e : sink->events())
            if (e.kind == engine::TraceKind::Log && e.name == text) return true;
        return false;
    }

    wf_test::TemporaryFolder folder;
    game::Launch launch;
    std::shared_ptr<engine::MemoryTraceSink> sink;
};

TEST_F(AdLayerBuild, BothFlavoursCarryThePersistentAdLayerFromTheFirstScene) {
    for (game::Flavor flavor : {game::Flavor::Channel, game::Flavor::Store}) {
        SCOPED_TRACE(game::flavor_name(flavor));
        start(flavor);
        ASSERT_TRUE(ad_networks::AdsMainManagerController::instance);
        EXPECT_TRUE(ad_networks::AdsMainManagerController::instance->game_object().scene()->is_persistent());
        EXPECT_TRUE(ad_networks::AdCallingHelper::AdCallingHelper_ins) << "published at the first frame";
        EXPECT_TRUE(ad_networks::AdsFB_RewardVideoController::instance);
        EXPECT_TRUE(ad_networks::AdsChartboostController::instance);
        EXPECT_TRUE(ad_networks::AdsVantaAdsController::instance);
        // Lets go of this world before the next start(). The right side of an assignment is
        // evaluated first, so without this line the second world would be built while the first is
        // still alive.
        launch = {};
    }
}

TEST_F(AdLayerBuild, TheMenuWelcomesANewPlayerAndItsWatchVideoButtonPaysAHundredCoins) {
    start(game::Flavor::Channel);
    reach_menu();
    EXPECT_TRUE(object("WelcomePanel").active_self());
    press("WelcomeGetButton");
    EXPECT_FALSE(object("WelcomePanel").active_self());
    EXPECT_TRUE(object("DailyRewardPanel").active_self());
    press("DailyRewardCloseButton");

    // The ad must be ready before the offer is accepted, since the payment below waits for a show
    // that completes.
    ASSERT_TRUE(ad_networks::AdsFB_RewardVideoController::instance->isLoaded());
    press("ShopButton");
    ASSERT_TRUE(object("WatchVideoPanel").active_self());
    press("WatchVideoYesButton");
    EXPECT_TRUE(ad_networks::WatchVideoCaller::armed());
    EXPECT_FALSE(object("WatchVideoPanel").active_self()) << "the offer closes";
    world().run_seconds(1.1);
    // The data folder is new, so the total is this one payment and nothing saved earlier.
    EXPECT_EQ(world().settings().get_int(shared::keys::TotalEarning), 100);
    EXPECT_TRUE(logged("RewardedVideo ad complete"));
}

TEST_F(AdLayerBuild, TheLevelStartsWithTheGpPlacementUnpausedThenItsMissionPanelFreezesIt) {
    start(game::Flavor::Channel);
    reach_menu();
    // Frozen before the load, so that the placement's unpausing is a real change of scale and
    // leaves a trace event.
    world().set_time_scale(0);
    world().load_scene(shared::scenes::GamePlay);
    // Taken after the freeze above, which keeps the test's own 0 out of the scales gathered below.
    const std::size_t loaded = sink->events().size();
    run_until([&] { return logged("*************Load_Instertitial from Helper  GP  **************"); });
    // The placements unpause the game at their first frames; the level's mission panel, whose
    // first frame comes after theirs, freezes it again until the player starts driving.
    std::vector<std::string> scales;
    for (std::size_t i = loaded; i < sink->events().size(); ++i)
        if (sink->events()[i].kind == engine::TraceKind::TimeScale) scales.push_back(sink->events()[i].name);
    // Exact content and order: one unfreeze, then one freeze. A further change of scale, or the
    // panel coming first, fails here.
    EXPECT_EQ(scales, (std::vector<std::string>{"1", "0"}));
    EXPECT_TRUE(object("MissionPanel").active_self());
    EXPECT_EQ(ad_networks::AdsFBInterstitialController::instance->fb_idSelector(), 2)
        << "the gameplay placement's, after the level player's 0";
    EXPECT_TRUE(object("AdLoading(Clone)").active_self()) << "the ad-loading overlay of the GP placement";
}

}  // namespace
