// A level played twice with the same seed gives the same game, with the physics running: the same
// trace, line for line, and the same state of every body after every second. Another seed picks
// other rivals and other chase targets, and the game goes otherwise.

#include <cstdint>
#include <vector>

#include "gameplay_fixture.h"
#include "kit/vehicle/vehicle_kit.h"
#include "runner/autopilot/autopilot.h"

namespace {

using gameplay_test::GameplayLaunch;

struct Played {
    std::string trace;
    std::vector<std::uint64_t> states;  // the kit's state hash after every second
};

// Level 9 (eight rivals) for 40 s with the autopilot ramming: hits, wrecks and checkpoints taken.
Played play(std::uint64_t seed) {
    GameplayLaunch launch({}, engine::PlatformKind::Android, seed);
    launch.play_level(9);
    launch.start_driving();
    runner::engage_autopilot(launch.world(), runner::AutopilotGoal::Ram);
    Played run;
    for (int second = 0; second < 40; ++second) {
        launch.seconds(1);
        run.states.push_back(kit::vehicle::VehicleKit::of(launch.world()).state_hash());
    }
    run.trace = launch.trace_text();
    return run;
}

TEST(GameplayDeterminism, TheSameSeedPlaysTheSameLevelBitForBit) {
    const Played first = play(7);
    const Played second = play(7);
    EXPECT_EQ(first.states, second.states);
    EXPECT_EQ(first.trace, second.trace);
    EXPECT_NE(first.trace.find("PlayerDamage :"), std::string::npos) << "the run has hits to repeat";

    const Played other = play(8);
    EXPECT_NE(other.states, first.states);
    EXPECT_NE(other.trace, first.trace);
}

}  // namespace
