// The reward prompts: the 100-coin video reward armed, paid per completed video, re-armed by a
// second press, still paying after the menu is gone; the welcome panel once per installation
// across a relaunch; the rate prompt's answers and the daily-reward opener.

#include "game/ad_networks/reward_prompts.h"
#include "ad_fixture.h"
#include "game/shared/settings_keys.h"
#include "scene_objects.h"
#include "trace_lines.h"

namespace {

using ad_networks::AdsMainManagerController;
using ad_networks::DailyRewardScript;
using ad_networks::RateMe;
using ad_networks::WatchVideoCaller;
using ad_networks::WelcomeReward;
using ad_test::Strings;
namespace keys = shared::keys;

class VideoRewardTest : public ad_test::AdFixture {
protected:
    void SetUp() override {
        launch([](engine::World& w) { w.create_object("WatchVideo").add_component<WatchVideoCaller>(); });
        // Owned by the world and destroyed with its scene, so a test that loads another scene must
        // not use this pointer afterwards.
        caller = world().find_object_of_type<WatchVideoCaller>();
    }
    int coins() { return world().settings().get_int(keys::TotalEarning); }
    WatchVideoCaller* caller = nullptr;
};

TEST_F(VideoRewardTest, PressesAndCompletedVideosAgainstCoins) {
    // All rows run in one world. Row {1, 2} pays twice, 500 + 100 + 100 = 700, while {2, 1} pays
    // once, 600, because two presses leave a single handler and not two.
    const struct {
        int presses;
        int videos;
        int coins;
    } cases[] = {
        {0, 1, 500},               // nothing armed: nothing credited
        {1, 0, 500},               // no video completes: the reward stays armed, unpaid
        {1, 1, 600}, {1, 2, 700},  // the handler stays subscribed
        {2, 1, 600},               // the second press dropped the first subscription
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.presses) + " presses, " + std::to_string(c.videos) + " videos");
        // Handlers and coins carry over between rows, so both are reset first. Otherwise the
        // handler armed by one row would still pay in the next.
        dispatcher().removeall_rewardevent();
        world().settings().set_int(keys::TotalEarning, 500);
        for (int i = 0; i < c.presses; ++i) caller->showvideo();
        for (int i = 0; i < c.videos; ++i) dispatcher().give_Reward();
        EXPECT_EQ(coins(), c.coins);
        // Payment does not disarm: the rows with a press expect armed to be true even after one or
        // two videos have been paid.
        EXPECT_EQ(WatchVideoCaller::armed(), c.presses > 0);
    }
}

TEST_F(VideoRewardTest, ArmingDropsEveryOtherScreensRewardToo) {
    int other = 0;
    // Stands in for another screen's reward and is connected before the press. Its count staying
    // at 0 when the reward is given shows that the press removed handlers it did not add itself.
    AdsMainManagerController::videocomplete.sink()
        .connect([&other](engine::Object*, const ad_networks::AdEventArgs*) { ++other; })
        .release();
    caller->showvideo();
    dispatcher().give_Reward();
    EXPECT_EQ(other, 0);
    // No coins were stored beforehand, so the total is the one reward alone, which also shows that
    // the caller's own handler was added after the clearing.
    EXPECT_EQ(coins(), 100);
}

TEST_F(VideoRewardTest, TheArmedRewardStillPaysAfterTheMenuAndItsButtonAreGone) {
    caller->showvideo();
    world().load_scene("Next");
    tw.frames(2);
    // Confirms that the button's component is really destroyed before the reward is given;
    // otherwise the payment below would prove nothing about its lifetime.
    EXPECT_EQ(world().find_object_of_type<WatchVideoCaller>(), nullptr);
    dispatcher().give_Reward();
    EXPECT_EQ(coins(), 100);
    EXPECT_FALSE(tw.logged("was skipped")) << "the handler belongs to no object, so nothing dead is met";
}

TEST_F(VideoRewardTest, ThePressAloneRequestsNoVideo) {
    tw.clear_trace();
    caller->showvideo();
    EXPECT_TRUE(sdk_calls().empty());
    EXPECT_TRUE(host_calls().empty());
}

// ---- welcome, daily reward and rate prompts -----------------------------------------------------

struct PromptScene {
    // The components share panels: the daily-reward panel belongs to both WelcomeReward and
    // DailyRewardScript, and the rate panel to both WelcomeReward and RateMe. Opening one through
    // either component is therefore visible to the other. All panels are children of one root and
    // leave with its scene.
    static void build(engine::World& w) {
        engine::GameObject& root = w.create_object("Prompts");
        auto panel = [&w, &root](const char* name) {
            engine::GameObject& go = w.create_object(name, &root.transform());
            // Panels start hidden, so one found active later was opened by the prompt code and not
            // by this setup.
            go.set_active(false);
            return engine::Ref<engine::GameObject>(go);
        };
        WelcomeReward& welcome = root.add_component<WelcomeReward>();
        welcome.Welcome = panel("WelcomePanel");
        welcome.Rate = panel("RatePanel");
        welcome.DailyRewardButton = panel("DailyRewardButton");
        welcome.DailyRewardPanel = panel("DailyRewardPanel");
        root.add_component<DailyRewardScript>().DailyReward = welcome.DailyRewardPanel;
        root.add_component<RateMe>().RatePanel = welcome.Rate;
    }
};

// Reports the object's own active flag. An unknown name adds a failure before returning false, so
// a misspelt panel cannot slip through an EXPECT_FALSE.
bool shown(engine::World& w, const char* name) {
    if (const engine::GameObject* go = wf_test::find_named(w, name)) return go->active_self();
    ADD_FAILURE() << "no " << name;
    return false;
}

TEST(WelcomeRewardTest, TheWelcomePanelShowsOnTheFirstLaunchOnlyAndTheDailyBonusOnTheNext) {
    // Declared outside both blocks so that the folder outlives the two worlds. Each world closes
    // at the end of its block, and the stored settings in this folder are all that passes from the
    // first launch to the second.
    wf_test::TemporaryFolder phone;
    engine::WorldConfig config;
    config.data_folder = phone.path();
    {
        wf_test::TestWorld first(config, wf_test::DataFolder::AsGiven);
        first.launch({{"Menu", [](engine::World& w, engine::Scene&) { PromptScene::build(w); }}});
        first.frames(1);
        EXPECT_TRUE(shown(first.world(), "WelcomePanel"));
        EXPECT_FALSE(shown(first.world(), "DailyRewardButton"));
        EXPECT_FALSE(shown(first.world(), "DailyRewardPanel"));
        EXPECT_EQ(first.log_lines(), Strings{" AD_WellcomeRewardFlag true"});
        // The flag is stored when the panel is shown, before it is answered, so a player who quits
        // without answering still does not see the welcome again.
        EXPECT_EQ(first->settings().get_int(keys::WellcomeReward), 1);
        // Answering the welcome panel opens the daily reward.
        WelcomeReward::Welcome_ins->GetReward(0);
        EXPECT_TRUE(shown(first.world(), "DailyRewardButton"));
        EXPECT_TRUE(shown(first.world(), "DailyRewardPanel"));
    }
    {
        wf_test::TestWorld second(config, wf_test::DataFolder::AsGiven);
        // The same scene is built as before, so only the stored flag can lead to the different
        // outcome.
        second.launch({{"Menu", [](engine::World& w, engine::Scene&) { PromptScene::build(w); }}});
        second.frames(1);
        EXPECT_FALSE(shown(second.world(), "WelcomePanel"));
        EXPECT_TRUE(shown(second.world(), "DailyRewardButton"));
        EXPECT_TRUE(shown(second.world(), "DailyRewardPanel"));
        EXPECT_EQ(second.log_lines(), Strings{"Daily bonus"});
    }
}

class PromptTest : public ad_test::AdFixture {};

TEST_F(PromptTest, RateLaterStoresThePostponementAndBothAnswersLeadToTheDailyReward) {
    launch([](engine::World& w) { PromptScene::build(w); });
    RateMe* rate = world().find_object_of_type<RateMe>();
    rate->RateLater();
    // The fallback of -1 tells a stored 0 from a key that was never written; with a fallback of 0
    // the check would pass either way.
    EXPECT_EQ(world().settings().get_int(keys::RatePanal, -1), 0);
    EXPECT_TRUE(shown(world(), "DailyRewardButton"));
    EXPECT_TRUE(shown(world(), "DailyRewardPanel"));
    EXPECT_TRUE(tw.events(engine::TraceKind::UrlOpen).empty()) << "no store page";
}

TEST_F(PromptTest, RateNowWithoutAWelcomeRewardSaysSo) {
    // The scene holds a RateMe with neither a panel nor a WelcomeReward. The answer has to log the
    // missing link and return without going through the empty handle.
    launch([](engine::World& w) { w.create_object("Rate").add_component<RateMe>(); });
    world().find_object_of_type<RateMe>()->RateNow();
    EXPECT_TRUE(tw.logged("WelcomeReward.Welcome_ins is missing: the daily reward is not shown"));
}

TEST_F(PromptTest, EachPromptShowsAndHidesOnceInTheTraceWhateverHidesIt) {
    launch([](engine::World& w) { PromptScene::build(w); });
    // Reads the whole trace anew at each call. The trace is never cleared in this test, so every
    // expected list repeats the earlier lines and grows.
    const auto ui = [this] { return wf_test::trace_lines(tw.trace(), engine::TraceKind::Ui); };
    EXPECT_EQ(ui(), Strings{"welcome shown"});
    // The welcome's button: the daily reward, and its binding hides the welcome.
    WelcomeReward::Welcome_ins->GetReward(0);
    wf_test::find_named(world(), "WelcomePanel")->set_active(false);
    // The daily-reward button while the panel is up shows nothing new.
    DailyRewardScript::DailyReward_ins->OnDailyRewardButtonClicked();
    // The rate prompt, which the menu never opens by itself, when something does.
    wf_test::find_named(world(), "RatePanel")->set_active(true);
    wf_test::find_named(world(), "RatePanel")->set_active(false);
    // "daily_reward shown" appears once although the panel was asked for twice, because only a
    // change from hidden to shown is recorded.
    EXPECT_EQ(ui(), (Strings{"welcome shown", "daily_reward shown", "welcome hidden", "rate shown", "rate hidden"}));
    // A prompt that is up goes with its scene.
    world().load_scene("Next");
    tw.frames(1);
    EXPECT_EQ(ui().back(), "daily_reward hidden");
    // Five lines before the load plus one after. The welcome and rate panels were already hidden,
    // so the scene's end does not report them a second time.
    EXPECT_EQ(ui().size(), 6u);
}

TEST_F(PromptTest, TheDailyRewardButtonOpensThePanel) {
    // Stored before the launch so that start-up takes the path of a returning player and the
    // welcome panel stays out of the way.
    world().settings().set_int(keys::WellcomeReward, 1);
    launch([](engine::World& w) { PromptScene::build(w); });
    engine::GameObject* panel = DailyRewardScript::DailyReward_ins->DailyReward.get();
    // On that path start-up opens the daily panel by itself, so it is closed here first; otherwise
    // the check could not show that the button opened it.
    panel->set_active(false);
    DailyRewardScript::DailyReward_ins->OnDailyRewardButtonClicked();
    EXPECT_TRUE(panel->active_self());
}

}  // namespace
