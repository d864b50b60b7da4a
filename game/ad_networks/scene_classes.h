#pragma once
// The ad network layer's classes as scene files name them, with their scene-configured fields.

#include "game/shared/scene_data/scene_classes.h"

namespace ad_networks {

void register_scene_classes(shared::scene_data::SceneClasses& classes);

}  // namespace ad_networks
