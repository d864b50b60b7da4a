/*
 * Publishes the main-menu manager as a persistent instance, closes its three AdMob gates at the
 * first frame and exposes its operations by name. The big banner flag is static, so it outlives
 * any one manager, and start leaves it alone.
 */
#include "game/ad_networks/ads_manager_main_menu.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/ad_networks/persistent_instance.h"

namespace ad_networks {

engine::Ref<AdsManagerMainMenu> AdsManagerMainMenu::instance;
engine::LaunchLocal<bool> AdsManagerMainMenu::IsBigBannerShowing{false};

void AdsManagerMainMenu::awake() { publish_persistent(instance, *this); }

// A gate opened through a setter before the first frame is closed again here, so an integration
// must open it later.
void AdsManagerMainMenu::start() {
    m_is_admobban_show = false;
    m_check_interestitialAdmob = false;
    m_check_VideoAdmob = false;
}

void AdsManagerMainMenu::show_Big_banner() { IsBigBannerShowing = true; }

void AdsManagerMainMenu::watchvideomopub() {}

const engine::MethodTable& AdsManagerMainMenu::methods() const {
    // The setters too, so that an integration (or a script) can open the AdMob gates by message.
    static const auto table = engine::MethodTable::of<AdsManagerMainMenu>({
        {"show_Big_banner", &AdsManagerMainMenu::show_Big_banner},
        {"watchvideomopub", &AdsManagerMainMenu::watchvideomopub},
        {"set_check_interestitialAdmob", &AdsManagerMainMenu::set_check_interestitialAdmob},
        {"set_check_VideoAdmob", &AdsManagerMainMenu::set_check_VideoAdmob},
        {"set_is_admobban_show", &AdsManagerMainMenu::set_is_admobban_show},
    });
    return table;
}

}  // namespace ad_networks
