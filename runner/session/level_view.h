#pragma once
// The level as a script sees it: the cars of the level (the player's and the rivals), the
// checkpoint, the mission's counts and the time left, found in the world as the gameplay scene
// builds them, and the text `dump` prints for them. Nothing here changes the game.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "runner/session/step_records.h"

namespace kit::vehicle {
class CarController;
}

namespace runner {

class LaunchContext;

// The car a script names: "player" is the launch's player car, any other name (or path) an object
// with a car controller. A CommandFailure when there is none.
kit::vehicle::CarController& script_car(LaunchContext& launch, const std::string& name);

// The mission's counts as the player sees them: on the HUD while the level runs, and once it has
// ended (a result dialog holds it) as they stood at its end, which the dialog shows, though the
// game zeroes its counters when the dialog opens. Zero when no level is running.
struct LevelCounts {
    int checkpoints = 0;     // reached in this level
    int rivals_wrecked = 0;  // by the player
    bool ended = false;      // a result dialog holds the level
};
LevelCounts level_counts(engine::World& world);

// Keeps the counts of every frame of a level until it ends, for level_counts; the launch calls it
// once, before its first frame.
void watch_level(engine::World& world);

// The level section of `dump`: one line for the mission, one for the checkpoint, one per car;
// empty when no level is running.
std::string describe_level(engine::World& world);

// The level's counts as `dump` prints them, for a report's failure: the time left, the player's
// health, the rivals left of the mission's, the checkpoints reached of the mission's; nothing
// when no level is running.
std::optional<LevelFacts> level_facts(engine::World& world);
// Each rival's health ("health 40 of 100"), named after its object; empty outside a level.
std::vector<NamedValue> level_values(engine::World& world);

}  // namespace runner
