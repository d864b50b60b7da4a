// The in-level interface: the level opening frozen behind its mission panel, starting, pausing
// (with its ad requests), resuming, restarting and leaving, the hand-over to the game-over scene
// and the controls it sets on the kit.

#include "game/gameplay/ui_manager.h"
#include "engine/media/audio_listener.h"
#include "engine/platform/screen.h"
#include "engine/ui/image.h"
#include "gameplay_fixture.h"
#include "kit/vehicle/vehicle_kit.h"

namespace {

using gameplay_test::GameplayFixture;
using gameplay_test::GameplayLaunch;
namespace names = gameplay::objects;
namespace keys = shared::keys;

// Looks the instance up on every call instead of keeping a reference, so the loops below that
// build a new launch per case reach that launch's manager. It dereferences without a check, which
// is why each test that uses it plays a level first.
gameplay::UIManager& ui() { return *gameplay::UIManager::instance; }

// Takes the launch as a parameter so that fixture tests can pass *this and the looping tests their
// local launch. Callers clear the trace once the level is up, so the list holds only the loads
// caused by the action under test.
std::vector<engine::TraceEvent> scene_loads(const GameplayLaunch& launch) {
    return launch.events(engine::TraceKind::SceneLoad);
}

TEST_F(GameplayFixture, ALevelOpensFrozenBehindItsMissionPanel) {
    play_level(4);
    EXPECT_TRUE(active(names::MissionPanel));
    EXPECT_TRUE(ui().isPause);
    EXPECT_EQ(world().time().time_scale(), 0);
    EXPECT_EQ(text(names::MissionLevelText), "5") << "level index 4 is the fifth";
    EXPECT_EQ(text(names::MissionCheckpointsText), std::to_string(manager().missiondata[4].chasepoint));
    EXPECT_EQ(world().screen().sleep_timeout(), engine::Screen::kNeverSleep);
    // The position is copied before three seconds are stepped at time scale 0. Only z is compared
    // afterwards.
    const engine::Vector3 at = player_car()->transform().position();
    seconds(3);
    EXPECT_EQ(player_car()->transform().position().z, at.z) << "nothing drives while frozen";

    press(names::MissionStartButton);
    EXPECT_FALSE(active(names::MissionPanel));
    EXPECT_FALSE(ui().isPause);
    EXPECT_EQ(world().time().time_scale(), 1);
}

TEST_F(GameplayFixture, PausingTwiceAsksForTwoAdsAndOneResumeResumes) {
    play_level(0);
    start_driving();
    clear_trace();
    press(names::PauseButton);
    EXPECT_EQ(world().time().time_scale(), 0);
    press(names::PauseButton);
    // The exact order matters: one press gives ShowADOnPause, ShowAD and ShowADOnAnyWhere, and the
    // second press gives the same three again although the game is already paused.
    EXPECT_EQ(host_calls(), (std::vector<std::string>{"ShowADOnPause", "ShowAD", "ShowADOnAnyWhere", "ShowADOnPause",
                                                      "ShowAD", "ShowADOnAnyWhere"}))
        << "each pause asks twice (the button ad detector adds its own request for the button)";
    EXPECT_TRUE(active(names::PauseMenu));
    EXPECT_TRUE(ui().isPause);
    // Moved away from 1 while paused, so the volume of 1 checked below has to be written by the
    // resume. The old value of 0.3 is not restored.
    engine::AudioListener::set_volume(0.3f);
    press(names::ResumeButton);
    EXPECT_FALSE(active(names::PauseMenu));
    EXPECT_FALSE(ui().isPause);
    EXPECT_EQ(world().time().time_scale(), 1);
    EXPECT_EQ(engine::AudioListener::volume(), 1);
}

TEST_F(GameplayFixture, ARestartFadesOutAndReloadsTheLevelWithBothCountersAtZero) {
    play_level(2);
    start_driving();
    press(names::PauseButton);
    // Set to non-zero values by hand, so the zeros after the press can only come from the restart.
    // They are checked before the scene reloads, which shows that the reset does not wait for the
    // new level.
    counters().checkPoints = 2;
    counters().destroyedCars = 1;
    clear_trace();
    press(names::PauseRestartButton);
    EXPECT_EQ(world().time().time_scale(), 1);
    EXPECT_EQ(counters().checkPoints, 0);
    EXPECT_EQ(counters().destroyedCars, 0);
    ASSERT_TRUE(active(names::LoadingScreen));
    // Half a second in, the alpha has to be near the middle. The window from 0.3 to 0.7 leaves
    // room for frame steps, and no load may have been requested yet. The next 0.65 seconds bring
    // the total to 1.15, by which time exactly one load is expected.
    seconds(0.5);
    const float alpha = object(names::LoadingScreen).get_component<engine::Image>()->color().a;
    EXPECT_GT(alpha, 0.3f);
    EXPECT_LT(alpha, 0.7f);
    EXPECT_TRUE(scene_loads(*this).empty());
    seconds(0.65);
    ASSERT_EQ(scene_loads(*this).size(), 1u);
    EXPECT_EQ(scene_loads(*this)[0].name, "GamePlay");
    frames(1);
    EXPECT_TRUE(active(names::MissionPanel)) << "the level starts again";
    EXPECT_EQ(counters().checkPoints, 0);
}

TEST_F(GameplayFixture, RestartFunReloadsTheSceneByItsBuildIndex) {
    play_level(0);
    start_driving();
    press(names::PauseButton);
    clear_trace();
    // Called directly and without the fade, so a single frame is enough for the load to be traced.
    // The first trace argument is the build index as text.
    ui().RestartFun();
    frames(1);
    ASSERT_EQ(scene_loads(*this).size(), 1u);
    EXPECT_EQ(scene_loads(*this)[0].name, "GamePlay");
    EXPECT_EQ(scene_loads(*this)[0].args.at(0), std::to_string(world().build_index_of("GamePlay")));
}

TEST_F(GameplayFixture, HomeFadesOutAndLoadsTheMainMenu) {
    play_level(0);
    start_driving();
    press(names::PauseButton);
    clear_trace();
    press(names::PauseHomeButton);
    EXPECT_EQ(world().time().time_scale(), 1);
    EXPECT_TRUE(active(names::LoadingScreen));
    seconds(1.2);
    ASSERT_EQ(scene_loads(*this).size(), 1u);
    EXPECT_EQ(scene_loads(*this)[0].name, "MainMenu");
}

TEST(UIManager, BackAndTheExitConfirmationLeadToTheMainMenu) {
    // The two exits differ only on the way out: BackButton asks for an ad and shows the Loading
    // object, while Yes does neither. Each gets a fresh launch because both leave the level.
    for (const char* exit : {"BackButton", "Yes"}) {
        SCOPED_TRACE(exit);
        GameplayLaunch launch;
        launch.play_level(0);
        launch.start_driving();
        launch.clear_trace();
        // Converted to a string first, since comparing the two char pointers would compare
        // addresses and not text.
        const bool back = std::string(exit) == "BackButton";
        if (back)
            ui().BackButton();
        else
            ui().Yes();
        EXPECT_EQ(launch.host_calls(), back ? std::vector<std::string>{"ShowAD"} : std::vector<std::string>{});
        EXPECT_EQ(launch.active(names::Loading), back);
        launch.frames(1);
        ASSERT_EQ(scene_loads(launch).size(), 1u);
        EXPECT_EQ(scene_loads(launch)[0].name, "MainMenu");
    }
}

TEST_F(GameplayFixture, NoUnfreezesTheGame) {
    // The level is deliberately not started: it opens at time scale 0, which gives No something to
    // undo.
    play_level(0);
    ui().No();
    EXPECT_EQ(world().time().time_scale(), 1);
}

TEST(UIManager, TheHandOverToTheGameOverSceneFollowsTheTwoFlags) {
    struct Case {
        bool failed, completed;
        const char* outcome;  // nullptr: no hand-over
        bool earning_zeroed;
    };
    // Failure wins over completion. With both flags set the outcome is still "Crash" and the
    // earning of 3456 drops to 0; with neither set no scene is loaded.
    for (const Case c : {Case{false, true, "LevelComplete", false}, Case{true, false, "Crash", true},
                         Case{true, true, "Crash", true}, Case{false, false, nullptr, false}}) {
        SCOPED_TRACE(std::to_string(c.failed) + std::to_string(c.completed));
        GameplayLaunch launch;
        launch.play_level(0);
        // Any non-zero amount would do, as it only has to tell a kept earning from a zeroed one.
        // It is written after the level opens and before either flag is set.
        launch.prefs().set_int(keys::Earning, 3456);
        launch.clear_trace();
        // In the case with both flags CompleteFunction runs last and the outcome is still "Crash",
        // so the later call does not decide.
        if (c.failed) ui().FailedFunction();
        if (c.completed) ui().CompleteFunction();
        EXPECT_EQ(launch.host_calls().size(), std::size_t(c.failed) + std::size_t(c.completed)) << "ShowAD for each";
        ui().GameCalculation();
        launch.frames(1);
        const auto loads = scene_loads(launch);
        if (!c.outcome) {
            EXPECT_TRUE(loads.empty());
            continue;
        }
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].name, "GameOver");
        EXPECT_EQ(launch.prefs().get_string(keys::GameOver), c.outcome);
        EXPECT_EQ(launch.prefs().get_int(keys::Earning), c.earning_zeroed ? 0 : 3456);
    }
}

TEST_F(GameplayFixture, TheKillAndDeathOperationsLogAndSetTheHandOverFlags) {
    play_level(0);
    manager().KillEnemy();
    manager().KillEnemy();
    // The logged line carries the running count, so only the second call can produce "kill :2".
    EXPECT_EQ(count_log("kill :2"), 1);
    EXPECT_TRUE(ui().endPosition);
    manager().PlayerKill();
    EXPECT_EQ(count_log("PlayerDead"), 1);
    EXPECT_TRUE(ui().gameOver);
}

TEST_F(GameplayFixture, TheInLevelVideoButtonStoresTheUnlock) {
    play_level(0);
    ui().RewardedVideo();
    // Read straight after the call with no frame stepped, so the unlock is stored synchronously.
    EXPECT_EQ(prefs().get_int(keys::UnlockWeapon), 1);
}

TEST(UIManager, OnAPhoneTheKitTakesOnScreenControlsInTheStoredMode) {
    struct Case {
        engine::PlatformKind platform;
        int stored;
        kit::vehicle::ControllerType type;
        kit::vehicle::MobileControlMode mode;
    };
    using kit::vehicle::ControllerType;
    using kit::vehicle::MobileControlMode;
    // A stored value of 7 matches no special mode and ends as TouchButtons. On the desktop the
    // type stays Keyboard whatever the phone cases do.
    for (const Case c :
         {Case{engine::PlatformKind::Android, 2, ControllerType::Mobile, MobileControlMode::Joystick},
          Case{engine::PlatformKind::IPhone, 3, ControllerType::Mobile, MobileControlMode::Tilt},
          Case{engine::PlatformKind::Android, 7, ControllerType::Mobile, MobileControlMode::TouchButtons},
          Case{engine::PlatformKind::Desktop, 1, ControllerType::Keyboard, MobileControlMode::TouchButtons}}) {
        SCOPED_TRACE(c.stored);
        GameplayLaunch launch({}, c.platform);
        // Has to be stored before play_level, because the controls are checked as the opened level
        // left them.
        launch.prefs().set_int(keys::Controls, c.stored);
        launch.play_level(0);
        const kit::vehicle::ControlSettings& controls = kit::vehicle::VehicleKit::of(launch.world()).controls();
        EXPECT_EQ(controls.type, c.type);
        EXPECT_EQ(controls.mode, c.mode);
    }
}

}  // namespace
