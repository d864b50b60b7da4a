#pragma once
// The screen as text: the loaded scenes, then each scene's hierarchy with its active state and
// widget state (texts, images, buttons and whether they can be pressed), and the level being
// played, if any (runner/session/level_view.h).

#include <string>

#include "engine/core/world.h"

namespace runner {

std::string dump_screen(engine::World& world);

}  // namespace runner
