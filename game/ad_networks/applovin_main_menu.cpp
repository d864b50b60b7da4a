/*
 * Drives AppLovin's banner, interstitial and rewarded ads for one scene. awake subscribes to the
 * SDK's event texts, start then requests the first loads, and later answers come back through
 * onAppLovinEventReceived. Two flags tell that handler what an answer may concern: m_bannershow
 * ties it to the banner, IsPreloadingRewardedVideo to a rewarded preload.
 */
#include "game/ad_networks/applovin_main_menu.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/ad_networks/ads_utils.h"
#include "standins/ads_sdk/applovin.h"

namespace ad_networks {

using standins::ads_sdk::AppLovin;

engine::Ref<ApplovinMainMenu> ApplovinMainMenu::ApplovinMainMenu_ins;

// Connected before start issues its preloads, so that their answers already find a listener.
void ApplovinMainMenu::awake() {
    // The SDK's event texts reach this controller for as long as it lives.
    connect(AppLovin::events(), &ApplovinMainMenu::onAppLovinEventReceived);
}

void ApplovinMainMenu::start() {
    m_bannershow = false;
    ApplovinMainMenu_ins = this;
    AppLovin::preload_interstitial();
    AppLovin::load_rewarded_interstitial();
}

void ApplovinMainMenu::ShowInterstitial() {
    engine::log("Showing interstitial ad");
    if (AppLovin::has_preloaded_interstitial()) AppLovin::show_interstitial();
}

void ApplovinMainMenu::ShowBanner() {
    engine::log("Showing applovin banner ad");
    // Set before the request, since the handler passes LOADED and LOADFAILED on to the dispatcher
    // only while this is true.
    m_bannershow = true;
    AdsUtils* utils = AdsUtils::instance.get();
    if (!utils) {
        engine::log_error("AdsUtils.instance is missing: the AppLovin banner has no position and is not shown");
        return;
    }
    // The position is read at each call, so a changed setting applies from the next ShowBanner.
    switch (utils->GameBannerPositionObj) {
        case AdsUtils::BannerPosition::BOTTOM:
            AppLovin::show_ad(AppLovin::Position::Center, AppLovin::Position::Bottom);
            break;
        case AdsUtils::BannerPosition::TOP:
            AppLovin::show_ad(AppLovin::Position::Center, AppLovin::Position::Top);
            break;
    }
}

void ApplovinMainMenu::hideBanner() {
    engine::log("hide applovin banner ad");
    // From here on, load answers leave is_ApLovinbaner at its last value.
    m_bannershow = false;
    AppLovin::hide_ad();
}

void ApplovinMainMenu::ShowRewardedInterstitial() { AppLovin::show_rewarded_interstitial(); }

void ApplovinMainMenu::LoadRewardedInterstitial() { AppLovin::load_rewarded_interstitial(); }

// With no ad ready, a call only preloads; a later call shows the ad once the SDK reports it ready.
void ApplovinMainMenu::PreloadOrShowRewardedInterstitial() {
    if (AppLovin::is_incent_interstitial_ready()) {
        engine::log("Showing rewarded ad...");
        IsPreloadingRewardedVideo = false;
        AppLovin::show_rewarded_interstitial();
    } else {
        engine::log("Preloading rewarded ad...");
        IsPreloadingRewardedVideo = true;
        AppLovin::load_rewarded_interstitial();
    }
}

// Texts are compared whole: while the banner is wanted, "LOADED" sets is_ApLovinbaner to true and
// "LOADFAILED" sets it to false, and either one ends a rewarded preload. A longer text that merely
// contains LOADED matches neither.
void ApplovinMainMenu::onAppLovinEventReceived(std::string e) {
    engine::log(e);
    const bool loaded = e == "LOADED";
    const bool failed = e == "LOADFAILED";
    // The banner's readiness follows only the answers that come while a banner is asked for.
    if (m_bannershow && (loaded || failed)) {
        if (AdsMainManagerController* dispatcher = dispatcher_for("the AppLovin banner flag"))
            dispatcher->set_is_ApLovinbaner(loaded);
    }
    // Rewarded ad events credit nothing here.
    if (e.find("REWARD") != std::string::npos) return;
    if (IsPreloadingRewardedVideo && (loaded || failed)) IsPreloadingRewardedVideo = false;
}

void ApplovinMainMenu::Back() { world().load_scene(2); }

const engine::MethodTable& ApplovinMainMenu::methods() const {
    static const auto table = engine::MethodTable::of<ApplovinMainMenu>({
        {"ShowInterstitial", &ApplovinMainMenu::ShowInterstitial},
        {"ShowBanner", &ApplovinMainMenu::ShowBanner},
        {"hideBanner", &ApplovinMainMenu::hideBanner},
        {"ShowRewardedInterstitial", &ApplovinMainMenu::ShowRewardedInterstitial},
        {"LoadRewardedInterstitial", &ApplovinMainMenu::LoadRewardedInterstitial},
        {"PreloadOrShowRewardedInterstitial", &ApplovinMainMenu::PreloadOrShowRewardedInterstitial},
        {"onAppLovinEventReceived", &ApplovinMainMenu::onAppLovinEventReceived},
        {"Back", &ApplovinMainMenu::Back},
    });
    return table;
}

}  // namespace ad_networks
