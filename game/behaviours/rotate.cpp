/*
 * Scales axis by the frame's delta time: 90 degrees per second over 0.02 s turns 1.8.
 */
#include "game/behaviours/rotate.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace behaviours {

void rotate::late_update() { game_object().transform().rotate(axis * float(world().time().delta_time())); }

}  // namespace behaviours
