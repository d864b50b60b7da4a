#pragma once
// The screen as text: the loaded scenes, then each scene's hierarchy with its active state and
// widget state (texts, images, buttons and whether they can be pressed), and the level being
// played, if any (runner/session/level_view.h).

#include <string>

#include "engine/core/world.h"

namespace runner {

std::string dump_screen(engine::World& world);

// The panels the player sees, in a few lines: the active scene and the time scale, then each
// canvas on the screen that shows something, from the top down, with its sorting order and its
// active children, the topmost first (six at most).
std::string describe_panels(engine::World& world);

}  // namespace runner
