#pragma once
// The level as a script sees it: the cars of the level (the player's and the rivals), the
// checkpoint, the mission's counts and the time left, found in the world as the gameplay scene
// builds them, and the text `dump` prints for them. Nothing here changes the game.

#include <string>

#include "engine/core/world.h"

namespace kit::vehicle {
class CarController;
}

namespace runner {

class LaunchContext;

// The car a script names: "player" is the launch's player car, any other name (or path) an object
// with a car controller. A CommandFailure when there is none.
kit::vehicle::CarController& script_car(LaunchContext& launch, const std::string& name);

// The level section of `dump`: one line for the mission, one for the checkpoint, one per car;
// empty when no level is running.
std::string describe_level(engine::World& world);

}  // namespace runner
