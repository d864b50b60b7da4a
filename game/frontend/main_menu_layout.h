#pragma once
// The main menu's scene as its builder lays it out, for the builders of other subsystems that add
// their part to it with one call each (the main menu's registration in game/build/scene_list.cpp):
// the canvas, the menu's behaviour, and the panels it opens. The panels start hidden and live
// under `dialogs`, which raise_main_menu_panels puts above everything else once every part is
// built, so a panel always covers the menu.

#include "engine/core/game_object.h"

namespace frontend {

class MainMenuScript;

struct MainMenuLayout {
    engine::GameObject& canvas;       // "MainMenuCanvas", 1280 × 720
    MainMenuScript& script;           // on "MainMenuManager"
    engine::GameObject& dialogs;      // every panel below, drawn last
    engine::GameObject& settings;     // "SETTIGS", with the music controls
    engine::GameObject& privacy;      // "PrivacySettingsPanel"
    engine::GameObject& exit;         // "ExitPanel"
    engine::GameObject& watch_video;  // "WatchVideoPanel"
    engine::GameObject& modes;        // "ModePanel", the three terrain modes
    engine::GameObject& loading;      // "MenuLoadingPanel"
};

}  // namespace frontend
