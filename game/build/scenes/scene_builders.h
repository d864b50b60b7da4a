#pragma once
// The scene builders of the build, one file each, and the channel framework's objects that the
// first scene of every flavour carries. Each builder runs while the world authors its scene (see
// engine::SceneBuildFunction) and reads the launch's content.

#include "engine/core/world.h"
#include "game/build/content.h"

namespace gameplay {
class GameSettingsManager;
}

namespace game {

struct MainMenuLayout;  // main_menu_layout.h

// The objects of the channel framework that every build's first scene carries: the game id, the
// ad manager with its button detector, the reminder canvas and the music manager. Each marks
// itself to survive scene loads.
void build_framework_objects(engine::World& world, const Content& content);
// The ad network layer's persistent objects (ad_layer_objects.cpp), part of the framework objects.
void build_ad_layer_objects(engine::World& world, const Content& content);
// The "ad_networks" section of game.json: the ad layer's settings; an empty object when absent.
const nlohmann::json& ad_layer_settings(const Content& content);

void build_entry_scene(engine::World& world, engine::Scene& scene, const Content& content);
void build_consent_scene(engine::World& world, engine::Scene& scene, const Content& content);
void build_main_menu_scene(engine::World& world, engine::Scene& scene, const Content& content);
void build_vehicle_selection_scene(engine::World& world, engine::Scene& scene, const Content& content);
void build_level_selection_scene(engine::World& world, engine::Scene& scene, const Content& content);
void build_gameplay_scene(engine::World& world, engine::Scene& scene, const Content& content);
// The menu's consent, withdraw and privacy controls under its canvas, in builds that open on the
// consent screen (main_menu_consent.cpp).
void build_main_menu_consent(engine::World& world, engine::Transform& menu_canvas);
// The ad layer's part of the main menu (main_menu_ads.cpp): its placement, controllers and the
// reward prompts, among the menu's panels.
void build_main_menu_ads(engine::World& world, MainMenuLayout& menu, const Content& content);
// The ad layer's part of "GamePlay" (gameplay_ads.cpp): the level player's and the scene's placements.
void build_gameplay_ads(engine::World& world);
void build_promotion_gif_scene(engine::World& world, engine::Scene& scene, const Content& content);
void build_house_full_screen_scene(engine::World& world, engine::Scene& scene, const Content& content);
// The game's settings "SettingsPanel" under `parent`, its manager on it; and that panel put into the
// main menu's settings panel.
gameplay::GameSettingsManager& build_game_settings_panel(engine::World& world, engine::Transform& parent);
void build_main_menu_settings(engine::World& world, MainMenuLayout& menu);
void build_game_over_scene(engine::World& world, engine::Scene& scene, const Content& content);

}  // namespace game
