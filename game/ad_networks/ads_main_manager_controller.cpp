/*
 * Routes ad requests by network name and passes ad results on through two static events. A caller
 * picks the kind of ad by choosing a show_ function with a network string; that function tries the
 * network's own route and returns whether it was taken. The admob routes only test a flag and
 * raise an analytics event, while the applovin routes also call the ApplovinMainMenu controller.
 * Banner routes depend on flags that start() clears, so those flags have to be set after it.
 */
#include "game/ad_networks/ads_main_manager_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ad_networks/ads_manager_main_menu.h"
#include "game/ad_networks/analytics_event.h"
#include "game/ad_networks/applovin_main_menu.h"
#include "game/ad_networks/persistent_instance.h"
#include "standins/ads_sdk/applovin.h"

namespace ad_networks {

engine::Ref<AdsMainManagerController> AdsMainManagerController::instance;
AdEvent AdsMainManagerController::crossbtn{"crossbtn"};
AdEvent AdsMainManagerController::videocomplete{"videocomplete"};

// A value matching none of the cases gives its decimal number. That can happen because the
// placement helper casts a plain integer back to AdType.
std::string AdType_name(AdType type) {
    switch (type) {
        case AdType::SELECTION: return "SELECTION";
        case AdType::GP: return "GP";
        case AdType::EXIT: return "EXIT";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

// Callers must test the result for null; the error has been logged by then. `what` completes the
// log sentence, so "the reward" would read "the reward is not done".
AdsMainManagerController* dispatcher_for(const char* what) {
    if (AdsMainManagerController* d = AdsMainManagerController::instance.get()) return d;
    engine::log_error(std::string("AdsMainManagerController.instance is missing: ") + what + " is not done");
    return nullptr;
}

void AdsMainManagerController::awake() {
    // A later dispatcher replaces the reference; the older one stays where it is.
    publish_persistent(instance, *this);
}

// awake() publishes the instance before this runs, so a flag set between the two is cleared again
// here.
void AdsMainManagerController::start() {
    m_is_nativebanercheck = false;
    m_is_facebookbaner = false;
    m_is_mpbaner = false;
    m_is_banner = false;
    m_is_admobbaner = false;
    m_is_ApLovinbaner = false;
    m_is_vantabanner = false;
}

// ---- events and the reward fan-out ------------------------------------------------------------

void AdsMainManagerController::raise_fullinster_crossbtn_Event() { crossbtn.raise(); }

void AdsMainManagerController::give_Reward() {
    engine::log("Manager Controller Give Reward.");
    raise_analytics_event("Video Reward");
    // Nothing here empties the list after raising it, so removeall_rewardevent is the way to stop
    // earlier subscribers from hearing a later reward.
    videocomplete.raise();
}

// Drops the handlers of every subscriber, not just the caller's, and leaves crossbtn alone.
void AdsMainManagerController::removeall_rewardevent() { videocomplete.clear(); }

// ---- routes -----------------------------------------------------------------------------------

bool AdsMainManagerController::show_ADnetworks(const std::string& network) {
    // Names are compared exactly, and an unknown one returns false without a log line, so the
    // caller can go on to another network.
    if (network == "admob") return show_netowrkAdmob();
    if (network == "applovin") return show_netowrkApplovin();
    return false;
}

bool AdsMainManagerController::show_SplashADnetworks(const std::string& network) {
    if (network == "admob") return show_netowrkAdmob();
    if (network == "applovin") return show_netowrkApplovin();
    // Counts as taken without calling a route or raising an event; show_ADnetworks answers false
    // for the same name.
    if (network == "startapp") return true;
    return false;
}

bool AdsMainManagerController::show_VideoNetworks(const std::string& network) {
    // The only video route: "applovin" gives false here although it has interstitial and banner
    // routes.
    if (network == "admob") return show_netowrk_video_Admob();
    return false;
}

bool AdsMainManagerController::show_bannerNetworks(const std::string& network) {
    if (network == "admob") {
        engine::log("show admob network");
        return show_netowrk_banner_Admob();
    }
    if (network == "applovin") return show_netowrk_banner_ApLovin();
    return false;
}

namespace {

// The main-menu ad manager's flag, false (with an error line) when there is no manager.
bool admob_flag(bool (AdsManagerMainMenu::*flag)() const, const char* what) {
    // Taking the check as a member pointer lets the interstitial and video routes share one null
    // test and one error message.
    if (AdsManagerMainMenu* manager = AdsManagerMainMenu::instance.get()) return (manager->*flag)();
    engine::log_error(std::string("AdsManagerMainMenu.instance is missing: ") + what + " reads as false");
    return false;
}

ApplovinMainMenu* applovin_controller(const char* what) {
    if (ApplovinMainMenu* controller = ApplovinMainMenu::ApplovinMainMenu_ins.get()) return controller;
    engine::log_error(std::string("ApplovinMainMenu.ApplovinMainMenu_ins is missing: ") + what + " is not shown");
    return nullptr;
}

}  // namespace

bool AdsMainManagerController::show_netowrkAdmob() {
    engine::log("Admob Func Called . . . . .");
    if (!admob_flag(&AdsManagerMainMenu::check_interestitialAdmob, "check_interestitialAdmob")) return false;
    raise_analytics_event("ADShow Admob");
    return true;
}

bool AdsMainManagerController::show_netowrkApplovin() {
    engine::log("applovin Func Called . . . . .");
    // A miss starts a preload and reports false at once. The first call may therefore fail and a
    // later one succeed, once the preload has finished.
    if (!standins::ads_sdk::AppLovin::has_preloaded_interstitial()) {
        standins::ads_sdk::AppLovin::preload_interstitial();
        return false;
    }
    // Marks that an interstitial was ready, before the controller is looked up; a missing
    // controller still makes the route return false.
    raise_analytics_event("ADShow Aplovin");
    ApplovinMainMenu* controller = applovin_controller("the AppLovin interstitial");
    if (!controller) return false;
    controller->ShowInterstitial();
    return true;
}

bool AdsMainManagerController::show_netowrk_video_Admob() {
    if (!admob_flag(&AdsManagerMainMenu::check_VideoAdmob, "check_VideoAdmob")) return false;
    raise_analytics_event("RewardVideo Admob");
    return true;
}

bool AdsMainManagerController::show_netowrk_banner_Admob() {
    engine::log("admob banner called");
    // The flag is false after start() until set_is_admobbaner turns it on, and until then no event
    // is raised.
    if (!m_is_admobbaner) return false;
    raise_analytics_event("ADShow Banner Admob");
    return true;
}

bool AdsMainManagerController::show_netowrk_banner_ApLovin() {
    if (!m_is_ApLovinbaner) return false;
    raise_analytics_event("ADShow Banner Aplovin");
    ApplovinMainMenu* controller = applovin_controller("the AppLovin banner");
    if (!controller) return false;
    controller->ShowBanner();
    return true;
}

const engine::MethodTable& AdsMainManagerController::methods() const {
    // Built on the first call and shared by all instances. The keys are text, so renaming a C++
    // method does not change them. The four show_ names map to route_ methods, not to the bool
    // functions above.
    static const auto table = engine::MethodTable::of<AdsMainManagerController>({
        {"raise_fullinster_crossbtn_Event", &AdsMainManagerController::raise_fullinster_crossbtn_Event},
        {"give_Reward", &AdsMainManagerController::give_Reward},
        {"removeall_rewardevent", &AdsMainManagerController::removeall_rewardevent},
        {"show_ADnetworks", &AdsMainManagerController::route_interstitial},
        {"show_SplashADnetworks", &AdsMainManagerController::route_splash},
        {"show_VideoNetworks", &AdsMainManagerController::route_video},
        {"show_bannerNetworks", &AdsMainManagerController::route_banner},
        // The flags' setters, for whatever sets them from outside (an integration, a script).
        {"set_is_banner", &AdsMainManagerController::set_is_banner},
        {"set_is_admobbaner", &AdsMainManagerController::set_is_admobbaner},
        {"set_is_ApLovinbaner", &AdsMainManagerController::set_is_ApLovinbaner},
        {"set_is_vantabanner", &AdsMainManagerController::set_is_vantabanner},
        {"set_is_facebookbaner", &AdsMainManagerController::set_is_facebookbaner},
        {"set_is_mpbaner", &AdsMainManagerController::set_is_mpbaner},
        {"set_is_nativebanercheck", &AdsMainManagerController::set_is_nativebanercheck},
    });
    return table;
}

}  // namespace ad_networks
