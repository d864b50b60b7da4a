#pragma once
// ApplovinMainMenu is the AppLovin controller: it preloads an interstitial and a rewarded ad when
// its scene starts, shows the banner at the configured position, and follows the SDK's event
// texts to track the banner's readiness in the dispatcher (`is_ApLovinbaner`) and the end of a
// rewarded preload. Rewarded events credit nothing here. It lives and dies with its scene.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace ad_networks {

class ApplovinMainMenu : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "ApplovinMainMenu";

    // The current controller, set at its first frame.
    static engine::Ref<ApplovinMainMenu> ApplovinMainMenu_ins;

    engine::Ref<engine::Text> RewardedVideoButtonTitle;  // scene-configured, not written
    engine::Ref<engine::Text> StatusText;                // scene-configured, not written
    bool IsPreloadingRewardedVideo = false;

    bool bannershow() const { return m_bannershow; }
    void set_bannershow(bool value) { m_bannershow = value; }

    void awake() override;
    void start() override;

    void ShowInterstitial();
    void ShowBanner();
    void hideBanner();
    void ShowRewardedInterstitial();
    void LoadRewardedInterstitial();
    void PreloadOrShowRewardedInterstitial();
    // One event text of the SDK.
    void onAppLovinEventReceived(std::string e);
    // Loads scene build index 2.
    void Back();

    const engine::MethodTable& methods() const override;

private:
    bool m_bannershow = false;
};

}  // namespace ad_networks
