/*
 * Turns by speed times delta time: the default 5 over a 0.02 s frame gives 0.1 degrees.
 */
#include "game/behaviours/rotation.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace behaviours {

void rotation::update() { game_object().transform().rotate({0, 0, speed * float(world().time().delta_time())}); }

}  // namespace behaviours
