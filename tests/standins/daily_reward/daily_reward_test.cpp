// The daily-reward package: a claim pays a random amount of its range into its own key, never into
// the game's coins, and sets the next time a day later on the device clock; a claim before then is
// refused, and the next time survives a relaunch.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/io/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/shared/settings_keys.h"
#include "standins/daily_reward/daily_reward.h"
#include "test_world.h"

namespace {

using standins::daily_reward::DailyRewardPanel;
using standins::daily_reward::DeviceClock;

// Builds the same wired panel for both launches of the relaunch test, so anything that differs in
// the second one comes from stored data or the clock. The reward range is 10 to 20, both ends
// included.
DailyRewardPanel& build_panel(engine::World& w) {
    engine::GameObject& go = w.create_ui_object("DailyRewardPanel");
    engine::Button& claim = w.create_ui_object("Claim", &go.transform()).add_component<engine::Button>();
    engine::Text& status = w.create_ui_object("Status", &go.transform()).add_component<engine::Text>();
    DailyRewardPanel& panel = go.add_component<DailyRewardPanel>();
    panel.claim_button = claim;
    panel.status_text = status;
    panel.min_reward = 10;
    panel.max_reward = 20;
    return panel;
}

TEST(DailyReward, AClaimPaysIntoItsOwnKeyOnceADayAndTheWaitSurvivesARelaunch) {
    // The folder is declared outside both scopes so that it outlives the first world; the second
    // world opens the same folder and finds the saved reward and next time there.
    wf_test::TemporaryFolder phone;
    engine::WorldConfig config;
    config.data_folder = phone.path();
    int first_amount = 0;
    {
        wf_test::TestWorld tw(config, wf_test::DataFolder::AsGiven);
        // A known coin balance, set before the panel exists, lets the test see that the claim
        // leaves it alone.
        tw->settings().set_int(shared::keys::TotalEarning, 500);
        tw.launch({{"Menu", [](engine::World& w, engine::Scene&) { build_panel(w); }}});
        tw.frames(1);
        DailyRewardPanel& panel = *tw->find_object_of_type<DailyRewardPanel>();
        EXPECT_TRUE(panel.can_claim());
        EXPECT_TRUE(panel.claim_button->interactable());
        ASSERT_TRUE(panel.Claim());
        first_amount = tw->settings().get_int(standins::daily_reward::kRewardKey);
        EXPECT_GE(first_amount, 10);
        EXPECT_LE(first_amount, 20);
        EXPECT_EQ(tw->settings().get_int(shared::keys::TotalEarning), 500) << "never the game's coins";
        EXPECT_EQ(panel.status_text->text(), "+" + std::to_string(first_amount));
        // Exact equality works because the device clock has not moved since the claim; it moves
        // below only through advance.
        EXPECT_EQ(panel.next_reward_time(), DeviceClock::now() + 24 * 3600);

        EXPECT_FALSE(panel.Claim());
        EXPECT_TRUE(tw.logged("DailyReward: not yet, the next reward comes in 24:00:00"));
        // Claim() refuses at once by itself, but the button is only checked after a frame has let
        // the panel update it.
        tw.frames(1);
        EXPECT_FALSE(panel.claim_button->interactable());
    }
    {
        wf_test::TestWorld tw(config, wf_test::DataFolder::AsGiven);
        tw.launch({{"Menu", [](engine::World& w, engine::Scene&) { build_panel(w); }}});
        tw.frames(1);
        DailyRewardPanel& panel = *tw->find_object_of_type<DailyRewardPanel>();
        EXPECT_FALSE(panel.can_claim()) << "the same day on the phone's clock";
        EXPECT_EQ(panel.status_text->text(), "下次奖励：24:00:00");
        // Stops one second short of the day to pin the boundary: 86399 s is refused, and 86400 s,
        // exactly the stored time, is accepted.
        DeviceClock::advance(24 * 3600 - 1);
        EXPECT_FALSE(panel.Claim());
        DeviceClock::advance(1);
        ASSERT_TRUE(panel.Claim());
        // A second claim adds at least 10, so a first amount of 14 must grow to 24 or more.
        EXPECT_GT(tw->settings().get_int(standins::daily_reward::kRewardKey), first_amount) << "added, not replaced";
    }
}

// Hours do not wrap into days, so 30 hours reads "30:00:00", and a time already past reads as zero
// instead of negative.
TEST(DailyReward, CountdownText) {
    EXPECT_EQ(standins::daily_reward::countdown_text(0), "00:00:00");
    EXPECT_EQ(standins::daily_reward::countdown_text(3 * 3600 + 4 * 60 + 5), "03:04:05");
    EXPECT_EQ(standins::daily_reward::countdown_text(30 * 3600), "30:00:00");
    EXPECT_EQ(standins::daily_reward::countdown_text(-5), "00:00:00");
}

}  // namespace
