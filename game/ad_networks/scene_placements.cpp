/*
 * Sets up the ad layer's state at the first frame of a scene, through statics that outlive the
 * scene's own objects. The three start() variants share the selector helper and the cross-button
 * hook, and each leaves mainmenufirst false. That flag is how a later main menu visit knows that
 * another placement has already run.
 */
#include "game/ad_networks/scene_placements.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "game/ad_networks/ad_calling.h"
#include "game/ad_networks/ad_warning_entry.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/ad_networks/ads_manager_main_menu.h"
#include "game/ad_networks/audience_controllers.h"
#include "game/ad_networks/house_full_screen_state.h"

namespace ad_networks {

engine::LaunchLocal<bool> MainMenuPrefab::mainmenufirst{true};

void set_fb_id_selector(int value) {
    if (AdsFBInterstitialController* controller = AdsFBInterstitialController::instance.get()) {
        controller->set_fb_idSelector(value);
        return;
    }
    engine::log_error("AdsFBInterstitialController.instance is missing: fb_idSelector is not set");
}

void ScenePlacement::hook_crossbtn() {
    connect(AdsMainManagerController::crossbtn.sink(), &ScenePlacement::on_crossbtn);
}

void ScenePlacement::on_disable() {
    // Must name the same sink and method as hook_crossbtn(), or the connection stays.
    disconnect(AdsMainManagerController::crossbtn.sink(), &ScenePlacement::on_crossbtn);
}

void ScenePlacement::on_crossbtn(engine::Object*, const AdEventArgs*) {}

void MainMenuPrefab::start() {
    HouseFullScreenState::isLoadingScene = false;
    hide_big_banner();
    hook_crossbtn();
    world().set_time_scale(1);
    // Launch straight into the menu skips this block; menu, gameplay (selector 2), then menu again
    // enters it and puts the selector back to 0.
    if (!*mainmenufirst) {
        // The menu was entered before in this process.
        set_fb_id_selector(0);
        AdsManagerMainMenu::IsBigBannerShowing = false;
    }
    // Cleared only after the test above, otherwise the first visit would count as a repeat.
    mainmenufirst = false;
}

void LevelPlayerPrefab::start() {
    set_fb_id_selector(0);
    hook_crossbtn();
    world().set_time_scale(1);
    MainMenuPrefab::mainmenufirst = false;
    AdsManagerMainMenu::IsBigBannerShowing = false;
    request_ad_warning(AdType::GP);
}

void GameplayPrefab::start() {
    hook_crossbtn();
    world().set_time_scale(1);
    MainMenuPrefab::mainmenufirst = false;
    set_fb_id_selector(2);
    if (world().application().is_android()) hide_big_banner();
}

}  // namespace ad_networks
