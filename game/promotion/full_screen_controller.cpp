/*
 * Fills the house full-screen scene with its image and handles the two ways out of it. The feed
 * copies address and product from the saver into the controller and starts its routine, which
 * fetches the bytes, decodes them and shows the sprite. Both exits restore the time scale before
 * unloading the scene; the close button also informs the ad layer. Two launch-wide flags link this
 * scene to the rest: isLoadingScene comes in from the ad layer and HomeadIsShowing is set here.
 */
#include "game/promotion/full_screen_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/media/material.h"
#include "engine/media/sprite_renderer.h"
#include "engine/media/texture.h"
#include "engine/ui/image.h"
#include "game/ad_networks/ad_calling.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/ad_networks/ads_manager_main_menu.h"
#include "game/ad_networks/house_full_screen_state.h"
#include "game/promotion/cache_files.h"
#include "game/promotion/full_screen_saver.h"

namespace promotion {

// A reference to the ad layer's flag, not a copy, so clearing it here clears it there as well.
engine::LaunchLocal<bool>& FullInster_ImageController::isLoadingScene =
    ad_networks::HouseFullScreenState::isLoadingScene;
engine::LaunchLocal<bool> FullInster_ImageController::HomeadIsShowing{false};

// Empties the product that the feed fills in from its own start, so this one has to run before the
// feed's.
void FullInster_ImageController::start() {
    temp_addpackage.clear();
    load_fullinters();
}

// The flag works once: reading it as true also clears it, so a second call sets the scale back to
// 1.
void FullInster_ImageController::load_fullinters() {
    float scale = 1;
    if (*isLoadingScene) {
        isLoadingScene = false;
        scale = 0.8f;
    }
    game_object().transform().set_local_scale({scale, scale, scale});
}

// The body lives in this routine's own frame, which stays in place while fetch_cached is awaited
// and writes into it.
engine::Routine FullInster_ImageController::Get_FullScreenInstertitial() {
    std::shared_ptr<engine::Texture2D> texture = make_promotion_texture();
    CachedBody body;
    co_await fetch_cached(world(), url, cache_file(world(), temp_addpackage, fullinster_key + ".png"), CacheRead::Bytes,
                          body);
    // Neither cache nor network gave an image: the object is switched off and HomeadIsShowing
    // keeps its earlier value.
    if (!body.ok()) {
        engine::log("this run");
        game_object().set_active(false);
        co_return;
    }
    HomeadIsShowing = true;
    texture->load_image(body.bytes);
    ShownOn where = ShownOn::Nothing;
    std::shared_ptr<engine::Sprite> sprite = show_promotion_texture(game_object(), texture, where);
    // Kept for the interface image alone; when a sprite renderer shows the picture, tempaddsprite
    // stays as it was.
    if (where == ShownOn::Image) tempaddsprite = sprite;
    // With neither component on the object nothing is visible, so no showing is traced.
    if (where != ShownOn::Nothing) m_showing.show(world(), "house_full_screen", {temp_addpackage});
}

void FullInster_ImageController::on_disable() { m_showing.hide(world()); }

// The flag is cleared before the event is raised, so a listener that reads it already finds the
// image gone. The banner returns only if both ad-layer flags are set and the menu's manager
// exists. Unloading comes last, after the work that uses this object's world.
void FullInster_ImageController::on_CloseButton() {
    world().set_time_scale(1);
    HomeadIsShowing = false;
    if (auto* dispatcher = ad_networks::dispatcher_for("the house full screen's close button"))
        dispatcher->raise_fullinster_crossbtn_Event();
    if (*ad_networks::AdsManagerMainMenu::IsBigBannerShowing && *ad_networks::AdCallingHelper::PanelActivate)
        if (auto* menu = ad_networks::AdsManagerMainMenu::instance.get()) menu->show_Big_banner();
    world().unload_scene_async(house_full_screen_scene);
}

void FullInster_ImageController::on_ClickAdButton() {
    world().set_time_scale(1);
    world().unload_scene_async(house_full_screen_scene);
}

// Get_FullScreenInstertitial is listed because the feed starts it by that name.
const engine::MethodTable& FullInster_ImageController::methods() const {
    static const auto table = engine::MethodTable::of<FullInster_ImageController>({
        {"load_fullinters", &FullInster_ImageController::load_fullinters},
        {"Get_FullScreenInstertitial", &FullInster_ImageController::Get_FullScreenInstertitial},
        {"on_CloseButton", &FullInster_ImageController::on_CloseButton},
        {"on_ClickAdButton", &FullInster_ImageController::on_ClickAdButton},
    });
    return table;
}

// Address and product are copied before the routine starts, since it builds its request and cache
// path from them. A missing controller, a missing saver or an empty address ends in a warning, and
// no routine is started.
void HouseFullScreenFeed::start() {
    auto* controller = game_object().get_component<FullInster_ImageController>();
    FuLLInster_ImageSaver* saver = FuLLInster_ImageSaver::instance.get();
    if (!controller || !saver || saver->url.empty()) {
        engine::log_warning("HouseFullScreenFeed: no full-screen image to show");
        return;
    }
    controller->url = saver->url;
    controller->temp_addpackage = saver->tempaddpackage;
    controller->start_routine("Get_FullScreenInstertitial");
}

}  // namespace promotion
