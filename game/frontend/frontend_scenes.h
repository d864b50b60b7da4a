#pragma once
// The front end's scenes, each built from the launch's front-end content: the main menu (build
// index 1), whose layout other subsystems add their parts to, the vehicle screen
// "vehicleSelection" and the level screen "LevelSelection". Limit: call them while a scene is
// being built.

#include <functional>

#include "engine/core/world.h"
#include "game/frontend/frontend_content.h"
#include "game/frontend/main_menu_layout.h"

namespace frontend {

// The main menu's own part: a header with the title, the play, mode and free-coins buttons on
// the right, settings, privacy and exit on the left, all sliding in at start; the framework's own
// controls (e-mail label, policy, more games and log-out along the bottom, the video icon, the
// timed tip, the music switch and volume in the settings panel); and the panels the buttons open.
// The lower right corner stays clear for a store build's consent controls.
MainMenuLayout build_main_menu(engine::World& world);
// What closes the menu's free-coins offer, as its "no" button does.
std::function<void()> watch_video_offer_closer(const MainMenuLayout& menu);
// Puts the menu's panels above whatever the other parts added to the menu; the last step of the
// menu's building.
void raise_main_menu_panels(MainMenuLayout& menu);

void build_vehicle_selection_scene(engine::World& world, const FrontendContent& content);
void build_level_selection_scene(engine::World& world, const FrontendContent& content);

}  // namespace frontend
