#pragma once
// The set-up of a singleton behaviour: the game keeps its one instance in a static handle, and a
// second copy (a scene loaded again brings one) must not take over. claim_singleton() publishes
// `self` when the handle holds no live instance, and then, unless told otherwise, marks its object
// to survive scene loads; a copy that finds a live instance has its own object destroyed at the
// end of the frame and is told so, and whatever its caller does after the call still runs.
//
//     void awake() override {
//         if (!engine::claim_singleton(instance, *this)) return;   // a duplicate goes
//         ...                                                       // the instance's own set-up
//     }
//
// Limit: it decides by liveness only; a part that replaces the older instance instead does so
// itself.

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

enum class Survives { SceneLoads, WithItsScene };

template <typename T>
bool claim_singleton(Ref<T>& instance, T& self, Survives survives = Survives::SceneLoads) {
    if (instance) {
        self.world().destroy(self.game_object());
        return false;
    }
    instance = &self;
    if (survives == Survives::SceneLoads) self.world().dont_destroy_on_load(self.game_object());
    return true;
}

}  // namespace engine
