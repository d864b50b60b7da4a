#pragma once
// The gameplay's classes, and the vehicle kit's components a level scene carries, as scene files
// name them, with their scene-configured fields.

#include "game/shared/scene_data/scene_classes.h"

namespace gameplay {

void register_scene_classes(shared::scene_data::SceneClasses& classes);

}  // namespace gameplay
