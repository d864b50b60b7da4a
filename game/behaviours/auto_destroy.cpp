/*
 * Queues the object's delayed removal with the world at each enabling.
 */
#include "game/behaviours/auto_destroy.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace behaviours {

void AutoDestroy::on_enable() { world().destroy(game_object(), lifetime); }

}  // namespace behaviours
