#pragma once
// The scene builders of the build, one file each, and the channel framework's objects that the
// first scene of every flavour carries. Each builder runs while the world authors its scene (see
// engine::SceneBuildFunction) and reads the launch's content.

#include "engine/core/world.h"
#include "game/content.h"

namespace game {

// The objects of the channel framework that every build's first scene carries: the game id, the
// ad manager with its button detector, the reminder canvas and the music manager. Each marks
// itself to survive scene loads.
void build_framework_objects(engine::World& world, const Content& content);

void build_entry_scene(engine::World& world, engine::Scene& scene, const Content& content);
void build_store_boot_scene(engine::World& world, engine::Scene& scene, const Content& content);
void build_main_menu_scene(engine::World& world, engine::Scene& scene, const Content& content);
void build_promotion_gif_scene(engine::World& world, engine::Scene& scene, const Content& content);
void build_house_full_screen_scene(engine::World& world, engine::Scene& scene, const Content& content);
void build_gameplay_scene(engine::World& world, engine::Scene& scene, const Content& content);
void build_game_over_scene(engine::World& world, engine::Scene& scene, const Content& content);

}  // namespace game
