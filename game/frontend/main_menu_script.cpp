/*
 * Turns the menu's clicks into changes of scene objects, ad requests, a scene load or the end of
 * the application. Scene references are looked up through `field` and `set_shown`, which get the
 * owner's and the field's name. When one is absent, a handler carries on with its other steps;
 * only the panel toggle stops there.
 */
#include "game/frontend/main_menu_script.h"

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "game/ad_networks/ad_calling.h"
#include "game/channel_ads/ad_load_warning.h"
#include "game/channel_ads/host_call.h"
#include "game/channel_ads/zelk_ad_manager.h"
#include "game/frontend/scene_fields.h"
#include "game/shared/scene_names.h"

namespace frontend {

namespace {
constexpr const char* Owner = "MainMenuScript";
}  // namespace

void MainMenuScript::start() {
    if (engine::AudioSource* sounds = field(Gamesounds, Owner, "Gamesounds")) sounds->set_volume(1);
}

void MainMenuScript::Play() {
    channel_ads::ZelkADManager::ShowTestNative();
    channel_ads::host_call("ShowAD");
    set_shown(loadingpanel, Owner, "loadingpanel", true);
    // The sound goes quiet with the click, not with the scene change; start() brings it back to 1
    // on the next visit.
    if (engine::AudioSource* sounds = field(Gamesounds, Owner, "Gamesounds")) sounds->set_volume(0);
    // A second press before the load takes effect asks again; the second load replaces the first
    // with the same scene.
    world().load_scene(shared::scenes::vehicleSelection);
}

void MainMenuScript::EnableMenu(const engine::Ref<engine::GameObject>& panel) {
    engine::GameObject* go = field(panel, Owner, "EnableMenu's panel");
    if (!go) return;
    // Tested before the flip and without regard to the current state, so closing this panel makes
    // the request just as opening it does.
    if (go->name() == SettingsPanelName) channel_ads::ZelkADManager::ShowTestTable();
    channel_ads::host_call("ShowAD");
    // active_self is the panel's own flag, so a hidden parent does not affect the flip.
    go->set_active(!go->active_self());
}

void MainMenuScript::shop() {
    channel_ads::host_call("ShowAD");
    set_shown(WatchVideo, Owner, "WatchVideo", true);
}

void MainMenuScript::No() { set_shown(WatchVideo, Owner, "WatchVideo", false); }

void MainMenuScript::exitbtn() {
    // The warning logs it when its overlay cannot be made; the exit dialog opens regardless.
    if (channel_ads::AdLoadWarning* warning = channel_ads::AdLoadWarning::Instance())
        warning->CallAdWarning(ad_networks::AdType::EXIT);
}

// The dialog itself is closed by a separate toggle listener on the same button.
void MainMenuScript::exitno() { ad_networks::hide_big_banner(); }

void MainMenuScript::YesExit() { world().application().quit(); }

const engine::MethodTable& MainMenuScript::methods() const {
    // Built on the first call and shared by all instances. EnableMenu is overloaded, so its entry
    // needs the cast to pick the version taking a GameObject.
    static const auto table = engine::MethodTable::of<MainMenuScript>({
        {"Play", &MainMenuScript::Play},
        {"shop", &MainMenuScript::shop},
        {"No", &MainMenuScript::No},
        {"exitbtn", &MainMenuScript::exitbtn},
        {"exitno", &MainMenuScript::exitno},
        {"YesExit", &MainMenuScript::YesExit},
        {"PrivacyPolicy", &MainMenuScript::PrivacyPolicy},
        {"MoreApps", &MainMenuScript::MoreApps},
        {"RateUs", &MainMenuScript::RateUs},
        {"RewardedVideo", &MainMenuScript::RewardedVideo},
        {"EnableMenu", static_cast<void (MainMenuScript::*)(engine::GameObject&)>(&MainMenuScript::EnableMenu)},
    });
    return table;
}

}  // namespace frontend
