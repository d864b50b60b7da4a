/*
 * Runs the audience network's interstitial, rewarded video and banner through three persistent
 * controllers. The two full-screen ones share one load cycle: clearing both retry flags starts it,
 * loadinterstitial or loadrewardedvideo builds a fresh ad object, sets its callbacks and requests
 * it, and a failure callback asks take_retry whether to load again. m_isLoaded carries the outcome
 * from the callbacks to the show operation. A completed video goes to the dispatcher's
 * give_Reward, and the banner controller obeys the dispatcher's is_facebookbaner flag.
 */
#include "game/ad_networks/audience_controllers.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/ad_networks/ads_utils.h"
#include "game/ad_networks/persistent_instance.h"

namespace ad_networks {

namespace audience = standins::ads_sdk::audience;

engine::Ref<AdsFBInterstitialController> AdsFBInterstitialController::instance;
engine::Ref<AdsFB_RewardVideoController> AdsFB_RewardVideoController::instance;
engine::Ref<AdsFB_BannerController> AdsFB_BannerController::instance;

namespace {

// The retry rule of a load cycle: the first retry, then the second, then none. True when a retry
// is taken (its flag is now set); the caller then loads again at once.
bool take_retry(bool& check1, bool& check2) {
    // The returns assign, they do not compare. Starting from false and false, successive calls
    // give true, true, then false, so one cycle makes at most three loads: the first and two
    // retries.
    if (!check1) return check1 = true;
    if (!check2) return check2 = true;
    return false;
}

}  // namespace

// ---- interstitial -------------------------------------------------------------------------------

void AdsFBInterstitialController::awake() { publish_persistent(instance, *this); }

void AdsFBInterstitialController::start() {
    m_isLoaded = false;
    check1 = false;
    check2 = false;
    loadinterstitial();
}

// The pointer is still null when the controller is destroyed before its first load.
void AdsFBInterstitialController::on_destroy() {
    if (interstitialAd) interstitialAd->dispose();
    engine::log("InterstitialAdTest was destroyed!");
}

// Clearing the flags first starts a new cycle; calling loadinterstitial directly would go on with
// whatever retries are left.
void AdsFBInterstitialController::LoadInterstitial() {
    check1 = false;
    check2 = false;
    loadinterstitial();
}

void AdsFBInterstitialController::loadinterstitial() {
    if (interstitialAd) {
        engine::log("DISPOSE");
        interstitialAd->dispose();
    }
    interstitialAd = std::make_unique<audience::InterstitialAd>(interID);
    interstitialAd->register_for_impression(game_object());
    // The callbacks reach this controller through a handle: the ad goes with the controller, and
    // a handle makes that plain should anything keep one longer.
    const engine::Ref<AdsFBInterstitialController> self = this;
    interstitialAd->on_loaded = [self] {
        if (!self) return;
        engine::log("Interstitial ad loaded.");
        self->m_isLoaded = true;
        self->check1 = false;
        self->check2 = false;
    };
    // The first and second failures in a row load again at once, with no delay; after the third,
    // m_isLoaded stays false until LoadInterstitial or ShowInterstitial starts a new cycle.
    interstitialAd->on_failed_to_load = [self](const std::string& error) {
        if (!self) return;
        self->m_isLoaded = false;
        engine::log("Interstitial ad failed to load with error:-" + self->interID + "-:" + error);
        self->retry();
    };
    interstitialAd->on_impression = [] { engine::log("Interstitial ad logged impression."); };
    interstitialAd->on_clicked = [] { engine::log("Interstitial ad clicked."); };
    interstitialAd->on_activity_destroyed = [] {
        engine::log("Interstitial activity destroyed without being closed first.");
        engine::log("Game should resume.");
    };
    // Requested last, so the callbacks are in place before an answer can arrive.
    interstitialAd->load_ad();
}

void AdsFBInterstitialController::retry() {
    if (take_retry(check1, check2)) loadinterstitial();
}

void AdsFBInterstitialController::ShowInterstitial() {
    if (m_isLoaded) {
        engine::log("show fb interestitial");
        m_isLoaded = false;
        check1 = false;
        check2 = false;
        interstitialAd->show();
    }
    // With nothing loaded, the call shows nothing and just starts a new load cycle.
    check1 = false;
    check2 = false;
    loadinterstitial();
}

const engine::MethodTable& AdsFBInterstitialController::methods() const {
    static const auto table = engine::MethodTable::of<AdsFBInterstitialController>({
        {"LoadInterstitial", &AdsFBInterstitialController::LoadInterstitial},
        {"ShowInterstitial", &AdsFBInterstitialController::ShowInterstitial},
        {"set_fb_idSelector", &AdsFBInterstitialController::set_fb_idSelector},
    });
    return table;
}

// ---- rewarded video -----------------------------------------------------------------------------

void AdsFB_RewardVideoController::awake() { publish_persistent(instance, *this); }

void AdsFB_RewardVideoController::start() {
    m_isLoaded = false;
    check1 = false;
    check2 = false;
    loadrewardedvideo();
}

// Replaced videos that were still busy are owned by m_replaced, so they must be disposed here
// along with the current one.
void AdsFB_RewardVideoController::on_destroy() {
    if (rewardedVideoAd) rewardedVideoAd->dispose();
    for (auto& old : m_replaced) old->dispose();
    m_replaced.clear();
}

void AdsFB_RewardVideoController::LoadRewardedVideo() {
    check1 = false;
    check2 = false;
    loadrewardedvideo();
}

void AdsFB_RewardVideoController::loadrewardedvideo() {
    // The object a new one replaces is not disposed: one that still has callbacks on their way
    // (a video being watched) keeps them, the others are let go.
    std::erase_if(m_replaced, [](const auto& old) { return !old->busy(); });
    // The push moves a busy object out, callbacks and all, before the assignment below, which
    // would otherwise destroy it in the middle of its video. An idle one is destroyed by that
    // assignment.
    if (rewardedVideoAd && rewardedVideoAd->busy()) m_replaced.push_back(std::move(rewardedVideoAd));
    rewardedVideoAd = std::make_unique<audience::RewardedVideoAd>(interID);
    rewardedVideoAd->register_for_impression(game_object());
    const engine::Ref<AdsFB_RewardVideoController> self = this;
    // Unlike the interstitial, success leaves the retry flags as they are: after one failure and
    // then a load, check1 stays true until a new cycle clears it.
    rewardedVideoAd->on_loaded = [self] {
        if (!self) return;
        engine::log("RewardedVideo ad loaded.");
        self->m_isLoaded = true;
    };
    rewardedVideoAd->on_failed_to_load = [self](const std::string& error) {
        if (!self) return;
        engine::log("RewardedVideo ad failed to load with error: " + error);
        self->m_isLoaded = false;
        self->retry();
    };
    rewardedVideoAd->on_impression = [] { engine::log("RewardedVideo ad logged impression."); };
    rewardedVideoAd->on_clicked = [] { engine::log("RewardedVideo ad clicked."); };
    // Captures no controller handle: the reward goes through the dispatcher alone, and without one
    // only the error line and the log remain.
    rewardedVideoAd->on_completed = [] {
        if (AdsMainManagerController* dispatcher = dispatcher_for("the audience video's reward"))
            dispatcher->give_Reward();
        engine::log("RewardedVideo ad complete");
    };
    rewardedVideoAd->on_closed = [] { engine::log("RewardedVideo ad Close"); };
    rewardedVideoAd->load_ad();
}

void AdsFB_RewardVideoController::retry() {
    if (take_retry(check1, check2)) loadrewardedvideo();
}

// One loaded video serves one show. After a load, the first call plays it and requests nothing;
// the second finds m_isLoaded false and starts a load; a third can play once on_loaded has come.
void AdsFB_RewardVideoController::ShowRewardedVideo() {
    if (m_isLoaded) {
        rewardedVideoAd->show();
        m_isLoaded = false;
        return;
    }
    check1 = false;
    check2 = false;
    loadrewardedvideo();
}

// Goes to the published instance, which need not be the object that received the message.
void AdsFB_RewardVideoController::RequestRewardedVideo() {
    if (AdsFB_RewardVideoController* video = instance.get()) video->ShowRewardedVideo();
}

const engine::MethodTable& AdsFB_RewardVideoController::methods() const {
    static const auto table = engine::MethodTable::of<AdsFB_RewardVideoController>({
        {"LoadRewardedVideo", &AdsFB_RewardVideoController::LoadRewardedVideo},
        {"ShowRewardedVideo", &AdsFB_RewardVideoController::ShowRewardedVideo},
        {"RequestRewardedVideo", &AdsFB_RewardVideoController::RequestRewardedVideo},
    });
    return table;
}

// ---- banner -------------------------------------------------------------------------------------

void AdsFB_BannerController::awake() { publish_persistent(instance, *this); }

void AdsFB_BannerController::start() { m_is_fb_bannershow = false; }

// Needs set_is_facebookbaner(true) beforehand; without the dispatcher or that flag nothing
// changes, m_is_fb_bannershow included.
void AdsFB_BannerController::showBanner() {
    AdsMainManagerController* dispatcher = dispatcher_for("the audience banner");
    if (!dispatcher || !dispatcher->is_facebookbaner()) return;
    engine::log("Showing facebook banner ad");
    m_is_fb_bannershow = true;
    // Only a view that exists is placed: the controller makes none of its own.
    if (!adView) return;
    AdsUtils* utils = AdsUtils::instance.get();
    if (!utils) {
        engine::log_error("AdsUtils.instance is missing: the audience banner has no position and is not placed");
        return;
    }
    switch (utils->GameBannerPositionObj) {
        case AdsUtils::BannerPosition::BOTTOM:
            // The offset is in dp: a screen whose height converts to 640 dp puts the banner's y at
            // 590, while the top position uses 0.
            adView->show(0, audience::convert_pixels_to_dp(world().screen().height()) - 50);
            break;
        case AdsUtils::BannerPosition::TOP: adView->show(0, 0); break;
    }
}

// Clearing is_facebookbaner makes a repeated call return early, so the view is not disposed again
// until the flag is set once more; it also blocks showBanner.
void AdsFB_BannerController::DestroyBanner() {
    if (!adView) return;
    AdsMainManagerController* dispatcher = dispatcher_for("the audience banner");
    if (!dispatcher || !dispatcher->is_facebookbaner()) return;
    m_is_fb_bannershow = false;
    dispatcher->set_is_facebookbaner(false);
    adView->dispose();
}

void AdsFB_BannerController::LoadBanner() {}
void AdsFB_BannerController::loadbanner() {}

const engine::MethodTable& AdsFB_BannerController::methods() const {
    static const auto table = engine::MethodTable::of<AdsFB_BannerController>({
        {"showBanner", &AdsFB_BannerController::showBanner},
        {"DestroyBanner", &AdsFB_BannerController::DestroyBanner},
        {"LoadBanner", &AdsFB_BannerController::LoadBanner},
        {"loadbanner", &AdsFB_BannerController::loadbanner},
    });
    return table;
}

}  // namespace ad_networks
