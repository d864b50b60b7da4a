#pragma once
// The small scene behaviours as scene files name them, with their scene-configured fields.

#include "game/shared/scene_data/scene_classes.h"

namespace behaviours {

void register_scene_classes(shared::scene_data::SceneClasses& classes);

}  // namespace behaviours
