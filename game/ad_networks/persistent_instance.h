#pragma once
// How the ad layer's persistent objects (the dispatcher, the main-menu ad manager, the network
// controllers) set themselves up at creation: they publish themselves in their static handle and
// their scene object survives scene loads. A later copy, brought by a scene, replaces the reference
// and none is destroyed, unlike the channel framework's singletons (engine::claim_singleton).

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace ad_networks {

template <typename T>
void publish_persistent(engine::Ref<T>& instance, T& self) {
    instance = &self;
    self.world().dont_destroy_on_load(self.game_object());
}

}  // namespace ad_networks
