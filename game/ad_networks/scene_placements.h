#pragma once
// The scene placements of the ad layer, one per kind of scene, each doing its work at the first
// frame of its scene object: reset the global time scale to 1 (so a scene with a placement starts
// unpaused, whatever the previous scene left), reset the ad layer's placement state, hook a
// handler that does nothing onto the dispatcher's cross-button event (unhooked when the object is
// disabled), and for the level player ask the ad-loading warning for a GP placement.
//   MainMenuPrefab     the main menu: clears the full screen's isLoadingScene, hides the big
//                      banner, and on every visit but the process's very first one also resets
//                      the audience interstitial's selector and clears IsBigBannerShowing;
//   LevelPlayerPrefab  the level's player: selector 0, IsBigBannerShowing cleared, GP placement;
//   GameplayPrefab     the gameplay scene: selector 2, and on Android the big banner hidden.
// `mainmenufirst` is true when the process starts and false after the first frame of any of the
// three. Limit: the audience interstitial controller must exist for the selector to be set; without
// it the step is logged and the rest still runs.

#include "engine/core/behaviour.h"
#include "engine/core/launch_local.h"
#include "engine/core/object.h"
#include "game/ad_networks/ad_event.h"

namespace ad_networks {

// What the three share: the cross-button handler and its unhooking.
class ScenePlacement : public engine::Behaviour {
public:
    void on_disable() override;
    // The cross-button handler: nothing.
    void on_crossbtn(engine::Object* sender, const AdEventArgs* args);

protected:
    void hook_crossbtn();
};

class MainMenuPrefab : public ScenePlacement {
public:
    static constexpr const char* ObjectName = "MainMenuPrefab";
    // The main menu has not been entered yet in this process.
    static engine::LaunchLocal<bool> mainmenufirst;
    void start() override;
};

class LevelPlayerPrefab : public ScenePlacement {
public:
    static constexpr const char* ObjectName = "LevelPlayerPrefab";
    void start() override;
};

class GameplayPrefab : public ScenePlacement {
public:
    static constexpr const char* ObjectName = "GameplayPrefab";
    void start() override;
};

// Sets the audience interstitial controller's fb_idSelector, or logs that there is none.
void set_fb_id_selector(int value);

}  // namespace ad_networks
