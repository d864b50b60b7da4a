#pragma once
// The cross-promotion's classes as scene files name them, with their scene-configured fields. The
// feeds take the launch's "promotion" section ({"content": "promotion"}) and complete its
// addresses for the launch (its server, or the streaming assets).

#include "game/shared/scene_data/scene_classes.h"

namespace promotion {

void register_scene_classes(shared::scene_data::SceneClasses& classes);

}  // namespace promotion
