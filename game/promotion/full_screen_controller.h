#pragma once
// FullInster_ImageController shows the house full-screen image in the full-screen scene (build
// index 3), which the popup view loads additively over the current scene with the game paused.
// At its first frame it scales the image: to 0.8 when the scene was opened through the popup
// view's cross route (isLoadingScene, which it then clears), to 1 otherwise. Its routine loads the
// image from the device cache, or downloads and caches it. The close button resumes the game,
// clears HomeadIsShowing, raises the ad layer's cross-button event, shows the menu's big banner
// again when it was showing with its panel active, and unloads the scene; a tap on the image only
// resumes the game and unloads the scene. In the trace the image is the `ui` panel
// house_full_screen with its product, shown once it is on screen and hidden when it goes (with the
// scene, mostly).
//
// The house scene's feed (HouseFullScreenFeed) starts the routine with the saver's address and
// product, so the scene shows what the saver fetched ahead of time.

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/launch_local.h"
#include "engine/media/sprite.h"
#include "game/shared/ui_trace.h"

namespace promotion {

// The house full-screen scene's build index.
inline constexpr int house_full_screen_scene = 3;

class FullInster_ImageController : public engine::Behaviour {
public:
    // The scene is opened through the popup view's cross route: the image opens shrunk. It lives
    // in the ad layer, whose menu placement clears it too.
    static engine::LaunchLocal<bool>& isLoadingScene;
    // An image was loaded for display; cleared by the close button.
    static engine::LaunchLocal<bool> HomeadIsShowing;

    std::string temp_addpackage;
    std::string url;
    std::string fullinster_key = "%fullinster";
    std::shared_ptr<engine::Sprite> tempaddsprite;

    void start() override;
    void on_disable() override;

    void load_fullinters();
    engine::Routine Get_FullScreenInstertitial();
    void on_CloseButton();
    void on_ClickAdButton();

    const engine::MethodTable& methods() const override;

private:
    shared::UiShowing m_showing;
};

// Starts the controller's image (FullInster_ImageController on the same object) at its first
// frame with the address and product of the launch's full-screen saver. Nothing without a saver
// or with a saver that names no image.
class HouseFullScreenFeed : public engine::Behaviour {
public:
    void start() override;
};

}  // namespace promotion
