#pragma once
// The promotion's parts of scenes that other subsystems build too: the services every launch's
// first scene carries, and the main menu's promotion icon. Each reads the "promotion" section of
// the launch's content.

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/build/content.h"

namespace game {

// The GIF service and the full-screen image saver, with their feeds; both survive scene loads.
void build_promotion_services(engine::World& world, const Content& content);

// The promotion icon at the bottom-left corner of the menu canvas `root`, and the popup view with its
// button at the top-right corner.
void build_main_menu_promotion(engine::World& world, engine::Transform& root, const Content& content);

}  // namespace game
