// The checkpoint and the mission timer: passes made by the kit's sensor, what the player's car
// gains and a rival's does not, the route starting over, and the timer's label, its stand-still
// while frozen and the failure when it runs out.

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "game/gameplay/checkpoint.h"
#include "game/gameplay/countdown.h"
#include "gameplay_fixture.h"

namespace {

using gameplay_test::GameplayFixture;
namespace names = gameplay::objects;

// The pointers are borrowed from the loaded level and set anew for each test; they are good only
// while that level's scene is loaded.
class CheckpointTest : public GameplayFixture {
protected:
    void SetUp() override {
        // The level has to be loaded before anything is looked up. Level 1 must have at least one
        // rival, as at(0) is used on the list.
        play_level(1);
        start_driving();
        gate = object(names::Checkpoint).get_component<gameplay::CHECKPOINT>();
        timer = gameplay::Countdown::instance.get();
        player = &player_car()->game_object();
        rival = rivals().at(0);
        // Leaves just the two cars the tests steer, so no other car can move the gate on in
        // between.
        only_cars({player, rival});
        clear_trace();
    }

    // Sends `car` through the checkpoint where it stands now, from 6 m in front of it at 12 m/s;
    // runs until the gate has moved on (false if it never does).
    bool drive_through(engine::GameObject& car) {
        // Aims at where the gate stands now, not at the place its counter names. After a pass, a
        // frame must run before the next call, or the car is sent to the old place.
        const engine::Vector3 at = gate->transform().position();
        const float yaw = kit::vehicle::yaw_of(gate->transform().rotation());
        // For a heading of (0, 0, 1) the car starts at z - 6, facing the gate. At 12 m/s it needs
        // about half a second, well inside the 2 s limit below.
        const engine::Vector3 back = kit::vehicle::heading(yaw) * -6.0f;
        park(car, at.x + back.x, at.z + back.z, yaw);
        car.get_component<kit::vehicle::Rigidbody>()->set_velocity(kit::vehicle::heading(yaw) * 12.0f);
        // Compared for any change and not for one more, since the counter drops back to 0 after
        // the last position.
        const int counter = gate->spawncounter;
        return run_until([&] { return gate->spawncounter != counter; }, 2);
    }

    // at() checks the range, so an index outside the route throws instead of reading past its end.
    engine::Vector3 position(int index) { return gate->route().at(std::size_t(index))->position(); }

    gameplay::CHECKPOINT* gate = nullptr;
    gameplay::Countdown* timer = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* rival = nullptr;
};

TEST_F(CheckpointTest, ThePlayerPassingGainsTenSecondsACheckpointAndHealthAndMovesItOn) {
    EXPECT_EQ(gate->spawncounter, 0);
    EXPECT_NEAR(gate->transform().position().x, position(0).x, 1e-3f) << "at the level's first position";
    // Set below the starting health so that the gain of 7 can be seen: 90 becomes 97.
    health(*player).CurrentHealth = 90;
    timer->timeLeft = 2;
    ASSERT_TRUE(drive_through(*player));
    // 2 + 10 less about 0.5 s of driving is 11.5. The tolerance accepts 11.4 to 12.6.
    EXPECT_NEAR(timer->timeLeft, 12, 0.6f) << "2 s left and the pass: 12 s, less the half second of driving";
    EXPECT_GT(timer->timeLeft, 11.4f);
    EXPECT_EQ(counters().checkPoints, 1);
    EXPECT_EQ(text(names::CheckpointCountText), "1");
    EXPECT_EQ(health(*player).CurrentHealth, 97);
    EXPECT_TRUE(gate->audioSource->is_started());
    EXPECT_EQ(gate->spawncounter, 1);
    // The counter changes with the pass itself, but the gate is checked at its new place only
    // after another frame.
    frames(1);
    EXPECT_NEAR(gate->transform().position().x, position(1).x, 1e-3f);
    EXPECT_NEAR(gate->transform().position().z, position(1).z, 1e-3f);
}

TEST_F(CheckpointTest, ARivalPassingMovesItOnAndThePlayerGainsNothing) {
    const float before = timer->timeLeft;
    ASSERT_TRUE(drive_through(*rival));
    EXPECT_EQ(gate->spawncounter, 1);
    EXPECT_EQ(counters().checkPoints, 0);
    EXPECT_EQ(text(names::CheckpointCountText), "0");
    // Only less than before, because the clock keeps running during the drive; ten seconds gained
    // would have put it above.
    EXPECT_LT(timer->timeLeft, before) << "no time gained";
    EXPECT_EQ(health(*player).CurrentHealth, health(*player).StartingHealth);
    EXPECT_TRUE(gate->audioSource->is_started()) << "the sound plays for either";
}

TEST_F(CheckpointTest, PassingTheLastPositionReturnsItToTheFirst) {
    const int last = int(gate->route().size()) - 1;
    // Jumps straight to the end of the route. Counter, position and rotation have to be set
    // together: drive_through aims by the transform, while the pass counts on from the counter.
    gate->spawncounter = last;
    gate->transform().set_position(position(last));
    gate->transform().set_rotation(gate->route().back()->rotation());
    frames(1);
    ASSERT_TRUE(drive_through(*player));
    EXPECT_EQ(gate->spawncounter, 0);
    // The counter is logged before it returns to 0: on a route of five positions the line says 5.
    EXPECT_EQ(count_log("spawncounter :" + std::to_string(last + 1)), 1);
    frames(1);
    EXPECT_NEAR(gate->transform().position().x, position(0).x, 1e-3f);
}

TEST_F(CheckpointTest, ACarThatIsNeitherThePlayersNorARivalIsIgnored) {
    // The tag is what makes a car count, so the same rival without its tag drives through
    // unnoticed. The call below then runs its full 2 s.
    rival->set_tag("Untagged");
    const engine::Vector3 at = gate->transform().position();
    ASSERT_FALSE(drive_through(*rival));
    EXPECT_EQ(gate->spawncounter, 0);
    EXPECT_FALSE(gate->audioSource->is_started());
    EXPECT_NEAR(gate->transform().position().x, at.x, 1e-3f);
}

TEST_F(CheckpointTest, ReachingTheLevelsCheckpointCountCompletesIt) {
    const int chasepoint = manager().missiondata[1].chasepoint;
    for (int i = 0; i < chasepoint; ++i) {
        ASSERT_TRUE(drive_through(*player)) << i;
        frames(1);  // the gate takes its new place before the next step
    }
    EXPECT_EQ(counters().checkPoints, chasepoint);
    // The dialog comes with a delay, so it is awaited for a little over a second.
    seconds(1.1);
    EXPECT_TRUE(active(names::LevelCompleteDialog));
}

TEST_F(CheckpointTest, TheTimerShowsMinutesAndTwoDigitSeconds) {
    struct Case {
        float left;
        const char* label;
    };
    // 65.3 s is one minute and 5.3 s, which still reads 1:05 after the wait. 0.4 s leaves about
    // 0.18 s, so the timer does not run out between cases.
    for (const Case c : {Case{65.3f, "1:05"}, Case{59.7f, "0:59"}, Case{0.4f, "0:00"}, Case{600.2f, "10:00"}}) {
        timer->timeLeft = c.left;
        seconds(0.22);  // at least one tick of the label, which lags at most 0.2 s behind
        EXPECT_EQ(text(names::TimerText), c.label) << c.left;
    }
}

TEST(TimerLabel, RoundsBothPartsToWholeNumbers) {
    EXPECT_EQ(gameplay::timer_label(1, 5.3f), "1:05");
    EXPECT_EQ(gameplay::timer_label(1, 5.6f), "1:06");
    EXPECT_EQ(gameplay::timer_label(0, 59), "0:59");
    EXPECT_EQ(gameplay::timer_label(0, 0.4f), "0:00");
    // The half is what matters: 0.5 becomes 1, where printf by itself would normally round to the
    // even 0.
    EXPECT_EQ(gameplay::timer_label(12, 0.5f), "12:01") << "halves away from zero";
}

TEST(TimerLabel, EveryValueReadsAsTheFormatWritesIt) {
    // Works out the expected text independently. Rounding first settles the halves, so "%.0f" only
    // has whole numbers to print.
    const auto formatted = [](float minutes, float seconds) {
        char buffer[32];  // as the label always had: a longer one is cut at 31 characters
        std::snprintf(buffer, sizeof buffer, "%.0f:%02.0f", double(std::round(minutes)), double(std::round(seconds)));
        return std::string(buffer);
    };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Chosen for the edges: both sides of a half, negatives that round to minus zero, 4e9 beyond a
    // signed 32-bit integer, and values that are not finite. Two times 1e20 needs 43 characters
    // and is cut at 31.
    const float values[] = {0,     -0.0f, 0.49f, 0.5f,   9.5f, 9.49f,   10,   59,    99.5f, 100,  1666,
                            -0.4f, -0.5f, -1,    -59.5f, 1e9f, 9.99e8f, 4e9f, 1e20f, inf,   -inf, nan};
    for (float m : values)
        for (float s : values) EXPECT_EQ(gameplay::timer_label(m, s), formatted(m, s)) << m << " " << s;
}

TEST_F(CheckpointTest, TheTimerStandsStillWhileTheGameIsFrozen) {
    press(names::PauseButton);
    // Read after the press, so that time passing before the freeze does not count.
    const float left = timer->timeLeft;
    seconds(5);
    EXPECT_EQ(timer->timeLeft, left);
    press(names::ResumeButton);
    seconds(1);
    EXPECT_NEAR(timer->timeLeft, left - 1, 0.05f);
}

TEST_F(CheckpointTest, TheLevelFailsASecondAfterTheTimeRunsOutAndTheTimerHidesItself) {
    // At 0.45 s there is still time left, at 0.55 s there is none. The two later checks fall about
    // 0.9 s and 1.1 s after the end, on either side of the one-second delay.
    timer->timeLeft = 0.5f;
    seconds(0.45);
    EXPECT_FALSE(timer->stop);
    seconds(0.1);
    EXPECT_TRUE(timer->stop);
    // Both parts stop at exactly 0, not at the small negative rest the last step could leave.
    EXPECT_EQ(timer->minutes, 0);
    EXPECT_EQ(timer->seconds, 0);
    EXPECT_FALSE(active(names::TimerText)) << "the label goes with its object";
    seconds(0.85);
    EXPECT_FALSE(active(names::LevelFailedDialog));
    seconds(0.2);
    EXPECT_TRUE(active(names::LevelFailedDialog));
}

}  // namespace
