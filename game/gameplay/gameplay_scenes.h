#pragma once
// The gameplay subsystem's scenes and its part of the main menu: the level scene "GamePlay" built
// from the launch's gameplay content, the game-over scene "GameOver", and the game's settings
// panel in the main menu. Limit: call them while a scene is being built.

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/frontend/main_menu_layout.h"
#include "game/gameplay/gameplay_content.h"

namespace gameplay {

class GameSettingsManager;

// The gameplay scene: all ten levels of `content` at once, one shown at a time, with the level
// manager, the player car spawner, the checkpoint and its timer, the in-level interface and the
// two result dialogs (gameplay_scene.cpp says in which order, and why).
void build_gameplay_scene(engine::World& world, const GameplayContent& content);

// The game-over scene: the crash and completion panels, the earning typed out, and the next,
// restart and home buttons, the first two pulsing when they are offered.
void build_game_over_scene(engine::World& world);

// The game's settings "SettingsPanel" under `parent`, its manager on it: sound and music on or
// off and the four driving control methods, each option with its highlight, and cancel.
GameSettingsManager& build_game_settings_panel(engine::World& world, engine::Transform& parent);
// That panel put into the main menu's settings panel, beside the framework's music controls in a
// box widened for both; the settings screen starts when the panel is first shown.
void build_main_menu_settings(engine::World& world, frontend::MainMenuLayout& menu);

}  // namespace gameplay
