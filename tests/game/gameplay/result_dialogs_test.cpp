// The result dialogs: what each pays and shows when it opens, the next level unlocked only from
// the highest one, the extra reward by video paid once, and the buttons that leave the level.

#include "game/gameplay/result_dialogs.h"

#include <functional>
#include <ostream>

#include "game/channel_ads/zelk_pause_panel_manager.h"
#include "game/gameplay/ui_manager.h"
#include "gameplay_fixture.h"

namespace {

using gameplay_test::GameplayFixture;
using gameplay_test::GameplayLaunch;
namespace names = gameplay::objects;
namespace keys = shared::keys;

// A level being driven whose mission has just ended with these counts.
class ResultLaunch : public GameplayLaunch {
public:
    // `while_driving` runs after the start, before the mission ends.
    void finish(int level, int checkpoints, int destroyed, bool completed, int balance = 500,
                const std::function<void()>& while_driving = {}) {
        // Stored before the level starts, so a test can state the sum after the payment: with the
        // default 500, a reward of 1480 gives 1980.
        prefs().set_int(keys::TotalEarning, balance);
        play_level(level);
        start_driving();
        if (while_driving) while_driving();
        // Set after the driving, so whatever was counted on the way is overwritten and the dialog
        // pays for exactly these numbers.
        counters().checkPoints = checkpoints;
        counters().destroyedCars = destroyed;
        // From here on the trace and the host's calls hold just what the ending causes. Tests rely
        // on it when they expect a single scene load or look at the first host call.
        clear_trace();
        if (completed)
            manager().EnableCompleteDialog();
        else
            manager().EnableFailedDialog();
        // Returns as soon as the dialog is up. A dialog that does not come within two seconds
        // raises no error here and shows in the checks of the calling test.
        run_until([&] { return active(completed ? names::LevelCompleteDialog : names::LevelFailedDialog); }, 2);
        // Picks the dialog whose texts and buttons the helpers below address, so they can be used
        // only after finish.
        prefix = completed ? "Complete" : "Failed";
    }
    std::string dialog_text(const char* part) { return text(prefix + part); }
    void watch_video() {
        press(prefix + names::VideoButton);
        seconds(1.1);  // the host answers after the video, in real time: the game is frozen
    }
    std::string prefix;
};

// The launch is a base class, so the tests call its helpers directly, and each test gets a new
// launch of its own.
class ResultTest : public ::testing::Test, public ResultLaunch {};

TEST_F(ResultTest, ACompletionPaysTheCountsAndTheMissionBonusAndFreezesTheLevel) {
    prefs().set_int(keys::UnlockedLevel, 0);
    finish(0, 4, 2, true);
    EXPECT_EQ(dialog_text(names::CheckPointsText), "检查点 : 4");
    EXPECT_EQ(dialog_text(names::DestroyedCarsText), "摧毁 : 2");
    // The 4 checkpoints bring 20 each, 80 together; the other 1400 are the two wrecked rivals and
    // the mission bonus.
    EXPECT_EQ(dialog_text(names::RewardText), "报酬 : $1480");
    EXPECT_EQ(prefs().get_int(keys::TotalEarning), 500 + 1480);
    EXPECT_EQ(count_log("获得金币：1480。，总资产：1980。"), 1);
    EXPECT_EQ(prefs().get_int(keys::UnlockedLevel), 1);
    EXPECT_EQ(count_log(" unlocklevel :1"), 1);
    EXPECT_FALSE(active(std::string("Complete") + names::AnotherRewardPanel));
    EXPECT_FALSE(player_car()->controllable()) << "the player's car stops";
    // The counts are cleared once they have been paid, which is why the texts were set from them
    // first.
    EXPECT_EQ(counters().checkPoints, 0);
    EXPECT_EQ(counters().destroyedCars, 0);
    EXPECT_EQ(world().time().time_scale(), 0);
    // The finish placement first; the gameplay placement through the ad warning.
    ASSERT_FALSE(host_calls().empty());
    EXPECT_EQ(host_calls().front(), "ShowADOnFinish");
    EXPECT_EQ(count_log("Activing"), 1);
    // This placement is not asked for at once; its log line comes within the next two frames.
    frames(2);
    EXPECT_EQ(count_log("*************Load_Instertitial from Helper  GP  **************"), 1);
}

TEST_F(ResultTest, TheExtraRewardOfACompletionPaysTwiceAgainAndOnlyOnce) {
    finish(0, 4, 2, true);
    watch_video();
    // The extra is twice the reward, 2 x 1480 = 2960. The total in this line is the balance before
    // the extra is added.
    EXPECT_EQ(count_log("额外获得金币：2960，总资产：1980。"), 1);
    EXPECT_TRUE(active(std::string("Complete") + names::AnotherRewardPanel));
    // The panel names the whole gain, 1480 + 2960 = 4440, while the balance grows by 2960 since
    // the first 1480 were paid on opening.
    EXPECT_EQ(dialog_text(names::AnotherRewardText), "获得奖励：4440!");
    EXPECT_EQ(prefs().get_int(keys::TotalEarning), 1980 + 2960);
    EXPECT_EQ(dialog_text(names::TotalEarningText), "全部金币：4940");
    watch_video();
    EXPECT_EQ(prefs().get_int(keys::TotalEarning), 4940) << "a second video adds 0";
    EXPECT_EQ(count_log("额外获得金币：0，总资产：4940。"), 1);
}

TEST_F(ResultTest, AFailurePaysTheCountsAloneAndItsExtraRewardTheSameWay) {
    prefs().set_int(keys::UnlockedLevel, 0);
    finish(0, 3, 0, false);
    // Three checkpoints at 20 make 60, with no mission bonus. The default balance of 500 becomes
    // 560.
    EXPECT_EQ(dialog_text(names::RewardText), "报酬 : $60");
    EXPECT_EQ(object(names::LevelFailedDialog).get_component<gameplay::LevelFailedDialog>()->ThisReward, 60);
    EXPECT_EQ(prefs().get_int(keys::TotalEarning), 560);
    EXPECT_EQ(prefs().get_int(keys::UnlockedLevel), 0) << "a failure unlocks nothing";
    // Has to come before the video: the extra reward's line, as a completion logs it, contains
    // these same characters and would match.
    for (const std::string& line : log_lines()) EXPECT_EQ(line.find("获得金币："), std::string::npos) << line;
    EXPECT_EQ(world().time().time_scale(), 0);
    watch_video();
    EXPECT_EQ(dialog_text(names::AnotherRewardText), "获得奖励：180!");
    // Again twice the reward, 2 x 60 = 120, and the panel above shows the sum of both, 180.
    EXPECT_EQ(prefs().get_int(keys::TotalEarning), 560 + 120);
}

TEST_F(ResultTest, AVideoThatIsNotWatchedToTheEndPaysNothing) {
    // Chosen before the level ends, so the answer is ready when the video button is pressed.
    host().set_video_outcome(standins::host::VideoOutcome::Skip);
    finish(0, 1, 1, true);
    // Read after the dialog has paid its normal reward, so the comparison is about the video
    // alone.
    const int balance = prefs().get_int(keys::TotalEarning);
    watch_video();
    EXPECT_EQ(prefs().get_int(keys::TotalEarning), balance);
    EXPECT_FALSE(active(std::string("Complete") + names::AnotherRewardPanel));
}

TEST(ResultDialogs, OnlyCompletingTheHighestUnlockedLevelUnlocksTheNext) {
    struct Case {
        int level, unlocked;
        bool completed;
        int after;
    };
    // Replaying level 3 with 5 open changes nothing; completing 5 opens 6; failing 5 opens
    // nothing. Completing 9, the last level, still stores 10.
    for (const Case c : {Case{3, 5, true, 5}, Case{5, 5, true, 6}, Case{5, 5, false, 5}, Case{9, 9, true, 10}}) {
        SCOPED_TRACE(std::to_string(c.level) + " of " + std::to_string(c.unlocked));
        ResultLaunch launch;
        launch.prefs().set_int(keys::UnlockedLevel, c.unlocked);
        // Counts of zero are enough, because finish asks for the dialog directly and does not go
        // through the completion test.
        launch.finish(c.level, 0, 0, c.completed);
        EXPECT_EQ(launch.prefs().get_int(keys::UnlockedLevel), c.after);
    }
}

TEST_F(ResultTest, ADialogWithThePlayersCarWreckedStillPays) {
    play_level(0);
    start_driving();
    world().destroy(player_car()->game_object());
    // One frame lets the destruction take effect, so the dialog opens with the car really gone.
    frames(1);
    counters().checkPoints = 2;
    manager().FailedDialog();
    EXPECT_TRUE(active(names::LevelFailedDialog));
    // Two checkpoints at 20 each. This test does not use finish, so the balance starts at 0 and
    // not at 500.
    EXPECT_EQ(prefs().get_int(keys::TotalEarning), 40);
}

TEST_F(ResultTest, RestartFromADialogUnfreezesFadesAndReloadsTheLevel) {
    finish(1, 2, 1, true);
    press(std::string("Complete") + names::RestartButton);
    // Checked before any time passes: the button itself sets the scale back, and the fade and
    // reload come after.
    EXPECT_EQ(world().time().time_scale(), 1);
    EXPECT_TRUE(active(names::LoadingScreen));
    seconds(1.2);
    const auto loads = events(engine::TraceKind::SceneLoad);
    // The load that started the level was cleared from the trace by finish, so one entry means one
    // reload.
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].name, "GamePlay");
    // Gives the reloaded scene a frame to start and show its mission panel.
    frames(1);
    EXPECT_TRUE(active(names::MissionPanel));
}

TEST_F(ResultTest, HomeFromADialogLoadsTheMainMenuAfterTheFade) {
    finish(1, 0, 0, false);
    press(std::string("Failed") + names::HomeButton);
    EXPECT_EQ(world().time().time_scale(), 1);
    // Still nothing loaded after one second and the menu loaded by 1.2 s, so the load waits for
    // the fade to end.
    seconds(1.0);
    EXPECT_TRUE(events(engine::TraceKind::SceneLoad).empty());
    seconds(0.2);
    const auto loads = events(engine::TraceKind::SceneLoad);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].name, "MainMenu");
}

// Controls other than the dialog's own that a player can still reach while it is up, each of which
// once set the time scale back to 1 with the timer and the rivals running on behind the dialog.
struct BesideCase {
    const char* name;
    bool completed;
    // Runs while the level is still being driven, before the dialog is asked for; empty when a
    // case needs no preparation.
    std::function<void(ResultLaunch&)> while_driving;
    // The control under test, used once the dialog is up and the level frozen.
    std::function<void(ResultLaunch&)> operate;
};

// The test framework finds this by the type of its argument and prints the case's name instead of
// its raw bytes.
void PrintTo(const BesideCase& c, std::ostream* out) { *out << c.name; }

class BesideADialog : public ResultTest, public ::testing::WithParamInterface<BesideCase> {};

TEST_P(BesideADialog, NoOtherControlUnfreezesTheLevelUntilADialogButtonIsPressed) {
    const BesideCase& c = GetParam();
    // The wrapper gives the case's function the launch it expects, since finish takes a function
    // without arguments. The 500 is the default balance, spelled out to reach the parameter after
    // it.
    finish(0, 1, 0, c.completed, 500, [&] {
        if (c.while_driving) c.while_driving(*this);
    });
    ASSERT_EQ(world().time().time_scale(), 0);
    // Compared exactly below: with a time scale of 0 nothing is added to the game time, so no
    // rounding comes in.
    const double frozen_at = world().time().time();
    engine::GameObject* rival = rivals().at(0);
    const engine::Vector3 rival_at = rival->transform().position();

    c.operate(*this);
    // Three seconds of real time, long enough for something that started again to show in the
    // clock or in the rival's place.
    seconds(3);
    EXPECT_EQ(world().time().time_scale(), 0);
    EXPECT_EQ(world().time().time(), frozen_at) << "no game time passes behind the dialog";
    EXPECT_EQ(rival->transform().position(), rival_at) << "the rivals stand still";
    EXPECT_FALSE(active(names::PauseMenu));

    // The dialog's own restart still lets the level go and reloads it.
    press(prefix + names::RestartButton);
    EXPECT_EQ(world().time().time_scale(), 1);
    seconds(1.2);
    const auto loads = events(engine::TraceKind::SceneLoad);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].name, "GamePlay");
}

void press_tip_then_continue(ResultLaunch& t) {
    t.press("Zelk_TipConfirmButton");
    ASSERT_TRUE(t.active("Zelk_PausePanel"));
    // Waited in real time, as the game stands still behind the dialog. Pressed earlier, the button
    // would not take the press and the panel would stay.
    t.seconds(2.1);  // its button takes presses after two seconds
    t.press("Zelk_PauseContinueButton");
    ASSERT_FALSE(t.active("Zelk_PausePanel"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BesideADialog,
    ::testing::Values(
        BesideCase{"ThePauseButtonThenResume",
                   true,
                   {},
                   [](ResultLaunch& t) {
                       // Clears the host's calls too, so the list below holds those of this one
                       // press.
                       t.clear_trace();
                       t.press(names::PauseButton);
                       // Any button asks for the anywhere placement; the pause asks for nothing more.
                       EXPECT_EQ(t.host_calls(), std::vector<std::string>{"ShowADOnAnyWhere"});
                       t.press(names::ResumeButton);
                   }},
        BesideCase{"ThePauseButtonBesideAFailure", false, {}, [](ResultLaunch& t) { t.press(names::PauseButton); }},
        BesideCase{"ThePauseMenuLeftOpenUnderTheDialog", true,
                   [](ResultLaunch& t) {
                       // Paused while the dialog was on its way: the dialog takes the menu's place.
                       t.press(names::PauseButton);
                       // Opens the dialog at once, so finish finds it already up and does not
                       // wait.
                       t.manager().CompleteDialog();
                       t.frames(1);
                   },
                   [](ResultLaunch& t) {
                       EXPECT_FALSE(t.active(names::PauseMenu));
                       // Called directly, since the menu with its resume button is hidden by now;
                       // the call must still leave the game frozen.
                       gameplay::UIManager::instance->ResumeFun();
                   }},
        BesideCase{"TheInterfacesStartAndNo",
                   false,
                   {},
                   [](ResultLaunch&) {
                       // The interface's own functions are called, not their buttons, so the
                       // freeze has to hold inside them and not by the buttons being out of reach.
                       gameplay::UIManager::instance->GamePlay();
                       gameplay::UIManager::instance->No();
                   }},
        BesideCase{"AHealthReminderFromBeforeTheDialogConfirmedAndContinued", true,
                   [](ResultLaunch&) {
                       // Shown while driving, it keeps the time scale of then to restore.
                       channel_ads::Zelk_PausePanelManager::instance->ShowTip();
                   },
                   press_tip_then_continue},
        BesideCase{"TheVideoButtonOfTheDialog", false, {}, [](ResultLaunch& t) { t.watch_video(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST(ResultDialogs, NextAfterACompletionLeadsToTheLevelSelection) {
    ResultLaunch launch;
    // Level 2 is the highest one open, so completing it is what raises the value to the 3 checked
    // at the end.
    launch.prefs().set_int(keys::UnlockedLevel, 2);
    launch.finish(2, 1, 1, true);
    // The dialog has already cleared the counts, so a new value is needed to show that the button
    // clears them as well.
    gameplay::CustomGameManager::Instance().checkPoints = 5;  // whatever happened since
    launch.press(std::string("Complete") + names::NextButton);
    EXPECT_EQ(launch.world().time().time_scale(), 1);
    EXPECT_EQ(gameplay::CustomGameManager::Instance().checkPoints, 0);
    // No wait before this: unlike restart and home, this button loads its scene at once, without
    // the fade.
    const auto loads = launch.events(engine::TraceKind::SceneLoad);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].name, "LevelSelection");
    EXPECT_EQ(launch.prefs().get_int(keys::UnlockedLevel), 3) << "the new level is open there";
}

}  // namespace
