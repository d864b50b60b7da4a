#pragma once
// The channel framework's classes as scene files name them, with their scene-configured fields.

#include "game/shared/scene_data/scene_classes.h"

namespace channel_ads {

void register_scene_classes(shared::scene_data::SceneClasses& classes);

}  // namespace channel_ads
