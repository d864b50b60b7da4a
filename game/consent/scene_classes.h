#pragma once
// The consent and privacy classes as scene files name them, with their scene-configured fields.

#include "game/shared/scene_data/scene_classes.h"

namespace consent {

void register_scene_classes(shared::scene_data::SceneClasses& classes);

}  // namespace consent
