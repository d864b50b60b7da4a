#pragma once
// The ad network layer's parts of the game's scenes, each built with one call by the scene's
// registration: the objects of every build's first scene, the layer's part of the main menu and
// its part of "GamePlay". docs/ad-layer-scenes.md says which scene carries what, and why. Limit:
// call them while a scene is being built.

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/ad_networks/ad_layer_settings.h"

namespace ad_networks {

// The persistent objects of every build's first scene: the dispatcher, with the ad utilities
// (the banner where `settings` put it) and the placement helper on its object so they survive
// scene loads with it; the main-menu ad manager; the audience network (with the settings'
// placement ids), Chartboost and engine maker's network controllers. Then the build's constants
// from the settings, and the start scene's AdsStart with its label on a canvas of its own.
void build_ad_layer_objects(engine::World& world, const AdLayerSettings& settings);
// The build's constants of the ad layer, fixed for the launch (product, package, developer page).
void set_build_constants(const AdLayerSettings& settings);

// Where the layer's part of the main menu goes: the menu's canvas, its free-coins offer panel
// (whose "WatchVideoYesButton" the part binds) and what closes that offer once the video is
// asked for. The ad layer sits below the front end, so it gets these places, not the menu.
struct MainMenuAdPlaces {
    engine::GameObject& canvas;
    engine::GameObject& watch_video;
    std::function<void()> close_offer;
};

// The layer's part of the main menu: the menu's scene placement, the AppLovin controller and the
// ironSource start-up (both live with the menu), the banners, and the reward prompts: the
// free-coins offer's watch-video button, the welcome panel, the rate prompt, the daily-reward
// button and its panel, in a group of their own on the menu's canvas.
void build_main_menu_ads(engine::World& world, const MainMenuAdPlaces& menu);

// The layer's part of "GamePlay": the level player's placement, which asks for the GP placement
// as the level starts, and the gameplay scene's placement, in that order.
void build_gameplay_ads(engine::World& world);

}  // namespace ad_networks
