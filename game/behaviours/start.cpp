/*
 * Copies the template at the object's pose of that moment and keeps the reference for spawned().
 */
#include "game/behaviours/start.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace behaviours {

void start::spawn() {
    const engine::Transform& self = game_object().transform();
    m_spawned = world().instantiate(prefebnew, self.position(), self.rotation());
}

}  // namespace behaviours
