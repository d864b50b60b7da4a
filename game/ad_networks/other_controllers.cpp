/*
 * Drives the Chartboost, vanta and ironSource parts of the ad layer. The Chartboost and vanta
 * controllers publish themselves on awake, while the ironSource behaviour keeps no handle and does
 * its work on start. Rewards take one path: a completed Chartboost video, or the vanta rewarded
 * call itself, looks up the dispatcher and has it pay. Chartboost videos and interstitials must be
 * cached before they can be shown, so start requests both, and the show operations do nothing
 * while the cache is empty.
 */
#include "game/ad_networks/other_controllers.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/ad_networks/persistent_instance.h"
#include "standins/ads_sdk/chartboost.h"
#include "standins/ads_sdk/ironsource.h"

namespace ad_networks {

using standins::ads_sdk::Chartboost;
using standins::ads_sdk::IronSource;

// Both handles stay empty until the awake of a controller fills them, so callers have to check the
// result of get().
engine::Ref<AdsChartboostController> AdsChartboostController::instance;
engine::Ref<AdsVantaAdsController> AdsVantaAdsController::instance;

// ---- Chartboost ---------------------------------------------------------------------------------

void AdsChartboostController::awake() { publish_persistent(instance, *this); }

// The reward handler is connected before the first video is requested, so no completion can arrive
// without a listener.
void AdsChartboostController::start() {
    Chartboost::set_auto_cache_ads(true);
    m_reward =
        Chartboost::did_complete_rewarded_video().connect(this, &AdsChartboostController::on_rewarded_video_completed);
    cacherewardedvideo();
    casheinstertital();
}

// Ends the subscription made in start, so completed videos no longer call into this controller
// once it is disabled.
void AdsChartboostController::on_disable() { m_reward.disconnect(); }

// Pays once per callback, and only if a dispatcher is found; otherwise the reward is dropped, not
// kept for later. The text passed to the lookup names what needed the dispatcher.
void AdsChartboostController::on_rewarded_video_completed(std::string, int) {
    if (AdsMainManagerController* dispatcher = dispatcher_for("the Chartboost video's reward"))
        dispatcher->give_Reward();
}

void AdsChartboostController::casheinstertital() {
    engine::log(" cache chartboost Called");
    // An interstitial already in the cache is kept, so repeated calls request nothing more until
    // it is gone.
    if (Chartboost::has_interstitial(Chartboost::kDefaultLocation)) {
        engine::log(" NO CACHE");
        return;
    }
    engine::log(" cache chartboost CBLocation Default");
    Chartboost::cache_interstitial(Chartboost::kDefaultLocation);
}

void AdsChartboostController::cacherewardedvideo() {
    if (!Chartboost::has_rewarded_video(Chartboost::kDefaultLocation))
        Chartboost::cache_rewarded_video(Chartboost::kDefaultLocation);
}

// With nothing cached this only logs: it neither requests an interstitial nor tells the caller.
// Callers that need to know ask is_Chartboost_interestAvailable first.
void AdsChartboostController::showinstertitial() {
    engine::log("show chartboost interestitial");
    if (Chartboost::has_interstitial(Chartboost::kDefaultLocation))
        Chartboost::show_interstitial(Chartboost::kDefaultLocation);
}

void AdsChartboostController::showrewardedvideo() {
    if (Chartboost::has_rewarded_video(Chartboost::kDefaultLocation))
        Chartboost::show_rewarded_video(Chartboost::kDefaultLocation);
}

bool AdsChartboostController::is_Chartboost_interestAvailable() {
    return Chartboost::has_interstitial(Chartboost::kDefaultLocation);
}

bool AdsChartboostController::is_Chartboost_VideoAvailable() {
    return Chartboost::has_rewarded_video(Chartboost::kDefaultLocation);
}

// The table is built on the first call and shared by all instances. Its text keys are separate
// from the C++ names, so renaming a method leaves the key as it was. The two availability queries
// are not in it.
const engine::MethodTable& AdsChartboostController::methods() const {
    static const auto table = engine::MethodTable::of<AdsChartboostController>({
        {"casheinstertital", &AdsChartboostController::casheinstertital},
        {"cacherewardedvideo", &AdsChartboostController::cacherewardedvideo},
        {"showinstertitial", &AdsChartboostController::showinstertitial},
        {"showrewardedvideo", &AdsChartboostController::showrewardedvideo},
    });
    return table;
}

// ---- the engine maker's network -----------------------------------------------------------------

void AdsVantaAdsController::awake() { publish_persistent(instance, *this); }

void AdsVantaAdsController::show_interestAd() { engine::log("show vanta interestitial: nothing to show"); }

// The reward follows from the call alone, so calling this twice pays twice as long as a dispatcher
// exists.
void AdsVantaAdsController::ShowRewardedAd() {
    if (AdsMainManagerController* dispatcher = dispatcher_for("the vanta video's reward")) dispatcher->give_Reward();
}

const engine::MethodTable& AdsVantaAdsController::methods() const {
    static const auto table = engine::MethodTable::of<AdsVantaAdsController>({
        {"show_interestAd", &AdsVantaAdsController::show_interestAd},
        {"ShowRewardedAd", &AdsVantaAdsController::ShowRewardedAd},
    });
    return table;
}

// ---- ironSource ---------------------------------------------------------------------------------

void IronSourceStart::start() {
    IronSource::on_app_started();
    IronSource::set_client_side_callbacks(true);
    engine::log("IronSource advertiser id: " + IronSource::get_advertiser_id());
    engine::log("IronSource: validating the integration");
    IronSource::validate_integration();
    engine::log("IronSource plugin version: " + IronSource::plugin_version());
    engine::log("IronSource start-up done: no init call with an app key");
}

// Passes both changes on, pausing and resuming, with the flag unchanged.
void IronSourceStart::on_application_pause(bool paused) {
    engine::log(std::string("IronSource application paused: ") + (paused ? "true" : "false"));
    IronSource::on_application_pause(paused);
}

void IronSourceStart::Back() { world().load_scene(2); }

const engine::MethodTable& IronSourceStart::methods() const {
    static const auto table = engine::MethodTable::of<IronSourceStart>({
        {"Back", &IronSourceStart::Back},
    });
    return table;
}

}  // namespace ad_networks
