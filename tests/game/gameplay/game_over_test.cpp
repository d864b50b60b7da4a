// The game-over scene: a random payment after a completed level and none after a crash, the next
// level offered below the last one only, its buttons and the back key, and the buttons' pulse.

#include "game/gameplay/game_over.h"
#include "engine/media/audio_source.h"
#include "engine/ui/button.h"
#include "game/gameplay/bubble_fast.h"
#include "gameplay_fixture.h"
#include "kit/tween/tween.h"

namespace {

using gameplay_test::GameplayFixture;
using gameplay_test::GameplayLaunch;
namespace names = gameplay::objects;
namespace keys = shared::keys;

// Kept apart from the test fixture so that a test can also create one as a local object and give
// each case of a loop a fresh launch.
class GameOverLaunch : public GameplayLaunch {
public:
    void open(const char* outcome, int level, int balance = 100) {
        // The outcome, level and balance are stored before the scene is loaded, because the screen
        // works from these settings as it starts. The default balance of 100 makes a payment easy
        // to see.
        prefs().set_string(keys::GameOver, outcome);
        prefs().set_int(keys::Level, level);
        prefs().set_int(keys::TotalEarning, balance);
        world().load_scene(shared::scenes::GameOver);
        frames(2);
    }
    gameplay::GameOver& screen() { return *object(names::GameOverCanvas).get_component<gameplay::GameOver>(); }
    // Tells whether the pulse component is switched on, not whether the button is moving at this
    // moment.
    bool pulsing(const char* button) { return object(button).get_component<gameplay::BubbleFast>()->enabled(); }
    bool interactable(const char* button) { return object(button).get_component<engine::Button>()->interactable(); }
};

class GameOverTest : public ::testing::Test, public GameOverLaunch {};

TEST_F(GameOverTest, ACompletedLevelPaysARandomAmountTypedOutAndOffersTheNextLevel) {
    // Level 2 is the highest one unlocked and the one just completed, so finishing it has to raise
    // the stored value to 3.
    prefs().set_int(keys::UnlockedLevel, 2);
    open("LevelComplete", 2);
    const int amount = prefs().get_int(keys::Earning);
    // The amount is random, so the test checks its range and then compares everything else with
    // the stored value: 3250 would give a total of 3350.
    EXPECT_GE(amount, 3000);
    EXPECT_LE(amount, 3999);
    EXPECT_EQ(prefs().get_int(keys::TotalEarning), 100 + amount);
    EXPECT_EQ(prefs().get_int(keys::UnlockedLevel), 3);
    EXPECT_TRUE(active(names::LevelCompletePanel));
    EXPECT_FALSE(active(names::CrashPanel));
    EXPECT_TRUE(pulsing(names::GameOverNextButton));
    EXPECT_TRUE(interactable(names::GameOverNextButton));
    // The two sounds exclude each other: musicSource is on after a completed level, source after a
    // crash.
    EXPECT_TRUE(screen().musicSource->enabled());
    EXPECT_FALSE(screen().source->enabled());
    EXPECT_EQ(count_log("TotalearningGameover :" + std::to_string(100 + amount)), 1);
    EXPECT_EQ(text(names::EarningText), "") << "typed after a second";
    // Covers the one-second wait and the typing of the whole text.
    seconds(3);
    EXPECT_EQ(text(names::EarningText), ":  $" + std::to_string(amount));
    // Accepts a sound played either as a one-shot or by starting the source, so the check does not
    // depend on which way is used.
    EXPECT_GE(object(names::EarningText).get_component<engine::AudioSource>()->one_shot_count() +
                  (object(names::EarningText).get_component<engine::AudioSource>()->is_started() ? 1 : 0),
              1)
        << "a sound per character";
}

TEST_F(GameOverTest, ACrashShowsNothingEarnedThoughTheRandomAmountIsStored) {
    open("Crash", 4);
    // The stored Earning is therefore no proof of a payment: after a crash the balance stays at
    // 100 and the text says 0.
    EXPECT_GE(prefs().get_int(keys::Earning), 3000);
    EXPECT_EQ(prefs().get_int(keys::TotalEarning), 100);
    EXPECT_TRUE(active(names::CrashPanel));
    EXPECT_FALSE(active(names::LevelCompletePanel));
    EXPECT_TRUE(pulsing(names::GameOverRestartButton));
    EXPECT_FALSE(pulsing(names::GameOverNextButton));
    EXPECT_TRUE(screen().source->enabled());
    seconds(1);
    EXPECT_EQ(text(names::EarningText), ":  $0");
}

TEST(GameOver, TheNextLevelIsOfferedBelowTheLastLevelOnly) {
    // The first level, the last but one and the last. Level 8 still leads to 9; at 9 the button
    // neither pulses nor reacts.
    for (int level : {0, 8, 9}) {
        SCOPED_TRACE(level);
        // A new launch for each level, so that settings stored by the previous turn cannot leak
        // into this one.
        GameOverLaunch launch;
        launch.open("LevelComplete", level);
        EXPECT_EQ(launch.pulsing(names::GameOverNextButton), level < 9);
        EXPECT_EQ(launch.interactable(names::GameOverNextButton), level < 9);
        launch.press(names::GameOverNextButton);
        launch.frames(1);
        // After the last level there is no level 10 to store.
        EXPECT_EQ(launch.prefs().get_int(keys::Level), level < 9 ? level + 1 : 9);
    }
}

TEST_F(GameOverTest, NextStoresTheFollowingLevelAndPlaysIt) {
    open("LevelComplete", 3);
    // Opening the screen was itself a scene load; it is dropped here so that exactly one load
    // remains to be counted.
    clear_trace();
    screen().NextBtnFun();
    // Read before the frame runs, since the loading panel goes away with its scene.
    EXPECT_TRUE(active(names::GameOverLoading));
    EXPECT_EQ(prefs().get_int(keys::Level), 4);
    frames(1);
    const auto loads = events(engine::TraceKind::SceneLoad);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].name, "GamePlay");
    EXPECT_EQ(count_log("Level no  4"), 1);
}

TEST(GameOver, RestartHomeAndTheBackKeyLeaveTheScreen) {
    struct Case {
        const char* how;
        const char* scene;
    };
    // The back key does the same as the restart button, it does not lead to the menu.
    for (const Case c : {Case{names::GameOverRestartButton, "GamePlay"}, Case{names::GameOverHomeButton, "MainMenu"},
                         Case{"Escape", "GamePlay"}}) {
        SCOPED_TRACE(c.how);
        GameOverLaunch launch;
        launch.open("Crash", 1);
        launch.clear_trace();
        if (std::string(c.how) == "Escape") {
            // The key is held for one whole frame, so the screen's per-frame step gets to see the
            // press before the release.
            launch.world().input().press("Escape");
            launch.frames(1);
            launch.world().input().release("Escape");
        } else {
            launch.press(c.how);
        }
        launch.frames(5);  // the restart loads asynchronously
        const auto loads = launch.events(engine::TraceKind::SceneLoad);
        // Stops the test here if nothing was loaded, because loads[0] would then be out of range.
        ASSERT_FALSE(loads.empty());
        EXPECT_EQ(loads[0].name, c.scene);
    }
}

TEST_F(GameOverTest, RateUsOpensTheAddressItIsGiven) {
    open("Crash", 0);
    // The address must arrive unchanged; the trace records the request that was made.
    screen().RateUs("market://details?id=com.example.wreckfield");
    const auto opened = events(engine::TraceKind::UrlOpen);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "market://details?id=com.example.wreckfield");
}

TEST_F(GameOverTest, ThePulseShrinksAndGrowsBackWithoutDriftAndStopsWhenDisabled) {
    open("Crash", 0);
    engine::Transform& button = object(names::GameOverRestartButton).transform();
    const float start = 1.0f;
    // largest starts at 0 and not at 1, so that it can only reach 1 if the button really was that
    // size in some frame.
    float smallest = start, largest = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        smallest = std::min(smallest, button.local_scale().x);
        largest = std::max(largest, button.local_scale().x);
    }
    EXPECT_NEAR(smallest, 0.98f, 0.002f);
    // Drift would show here: if each round grew back a little too far, the largest size would
    // climb past 1.002 within the 60 frames.
    EXPECT_NEAR(largest, 1.0f, 0.002f);
    auto* bubble = button.game_object().get_component<gameplay::BubbleFast>();
    // The shrinking and the growing are separate tweens that take turns, so it is enough that one
    // of them runs.
    EXPECT_TRUE(kit::tween::is_running(bubble->id1) || kit::tween::is_running(bubble->id2));
    // Disabling has to stop both tweens, whichever is under way. The button keeps the size it has
    // at that moment, for example 0.99, and is not set back to 1.
    bubble->set_enabled(false);
    EXPECT_FALSE(kit::tween::is_running(bubble->id1));
    EXPECT_FALSE(kit::tween::is_running(bubble->id2));
    const float stopped = button.local_scale().x;
    frames(20);
    // Compared exactly: a tween still running would change the scale within these 20 frames.
    EXPECT_EQ(button.local_scale().x, stopped);
}

}  // namespace
