#pragma once
// Finding a launch's objects by name and pressing them, as the tests of whole scenes do.

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace wf_test {

// The first object named `name` in creation order, inactive ones included, or null.
engine::GameObject* find_named(const engine::World& world, std::string_view name);
// The same; a std::runtime_error "no object named NAME" when there is none.
engine::GameObject& object_named(const engine::World& world, std::string_view name);

// Presses `go` in the next frame's input step, as a finger would, and runs that frame.
void press_in_next_frame(engine::World& world, engine::GameObject& go);

}  // namespace wf_test
