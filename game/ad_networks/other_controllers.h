#pragma once
// The controllers of the other networks besides AppLovin (applovin_main_menu.h):
//   AdsChartboostController  persistent; turns on automatic caching, caches a rewarded video and
//                            an interstitial at start-up, and pays every completed rewarded video
//                            through the dispatcher's give_Reward (amount and location ignored);
//   AdsVantaAdsController    persistent; the engine maker's network: its rewarded "show" pays at
//                            once without showing anything;
//   IronSourceStart          lives with its scene; tells the SDK the app started, logs what the SDK
//                            reports and forwards the application's pause state; no init call;
//   Banners                  a component for the scenes that does nothing.
// All Chartboost operations use the SDK's default location. No account key goes to any SDK.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace ad_networks {

class AdsChartboostController : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "AdsChartboostController";
    static engine::Ref<AdsChartboostController> instance;

    void awake() override;
    void start() override;
    void on_disable() override;

    void casheinstertital();
    void cacherewardedvideo();
    void showinstertitial();
    void showrewardedvideo();
    bool is_Chartboost_interestAvailable();
    bool is_Chartboost_VideoAvailable();

    // Whether the SDK's rewarded-video-completed callback reaches this controller.
    bool reward_subscribed() const { return m_reward.connected(); }

    const engine::MethodTable& methods() const override;

private:
    void on_rewarded_video_completed(std::string location, int reward);
    engine::Connection m_reward;
};

class AdsVantaAdsController : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "AdsVantaAdsController";
    static engine::Ref<AdsVantaAdsController> instance;

    void awake() override;

    // Logs one line; shows nothing.
    void show_interestAd();
    // Pays at once through the dispatcher's give_Reward, without showing an ad.
    void ShowRewardedAd();

    const engine::MethodTable& methods() const override;
};

class IronSourceStart : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "IronSourceStart";

    void start() override;
    void on_application_pause(bool paused) override;
    // Loads scene build index 2.
    void Back();

    const engine::MethodTable& methods() const override;
};

class Banners : public engine::Behaviour {};

}  // namespace ad_networks
