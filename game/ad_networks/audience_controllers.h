#pragma once
// The three audience network controllers, persistent singletons by their static `instance`:
//   AdsFBInterstitialController   keeps one interstitial loaded and loads a fresh one after every
//                                 show;
//   AdsFB_RewardVideoController   loads a rewarded video; a completed one pays out through the
//                                 dispatcher's reward fan-out (give_Reward);
//   AdsFB_BannerController        places the banner view at the top or bottom of the screen.
// A failed load is retried at once, at most twice per load cycle (three attempts in all); only an
// explicit load (the load operations, the show operations when they reload, start-up) and the
// interstitial's loaded callback open a new cycle. After the third failure a controller stays idle
// without telling anyone. None of them pauses the game around an ad or passes consent to the SDK.
// Placement ids (`interID`) are configuration, empty by default, and passed to the SDK unchanged.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "standins/ads_sdk/audience.h"

namespace ad_networks {

class AdsFBInterstitialController : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "AdsFBInterstitialController";
    static engine::Ref<AdsFBInterstitialController> instance;

    std::unique_ptr<standins::ads_sdk::audience::InterstitialAd> interstitialAd;
    bool check1 = false;  // first retry of the current load cycle used
    bool check2 = false;  // second retry used
    std::string interID;  // placement id (configuration)

    bool isLoaded() const { return m_isLoaded; }
    void set_isLoaded(bool value) { m_isLoaded = value; }
    // Set by the scene placements (0 menu and level player, 2 gameplay); nothing reads it.
    int fb_idSelector() const { return m_fb_idSelector; }
    void set_fb_idSelector(int value) { m_fb_idSelector = value; }

    void awake() override;
    void start() override;
    void on_destroy() override;

    // Clears both retry flags, then loads.
    void LoadInterstitial();
    // Shows the interstitial if one is loaded, and in every case starts a new load.
    void ShowInterstitial();

    const engine::MethodTable& methods() const override;

private:
    void loadinterstitial();
    void retry();

    bool m_isLoaded = false;
    int m_fb_idSelector = 0;
};

class AdsFB_RewardVideoController : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "AdsFB_RewardVideoController";
    static engine::Ref<AdsFB_RewardVideoController> instance;

    std::unique_ptr<standins::ads_sdk::audience::RewardedVideoAd> rewardedVideoAd;
    bool check1 = false;
    bool check2 = false;
    std::string interID;

    bool isLoaded() const { return m_isLoaded; }
    void set_isLoaded(bool value) { m_isLoaded = value; }

    void awake() override;
    void start() override;
    void on_destroy() override;

    // Clears both retry flags, then loads.
    void LoadRewardedVideo();
    // Shows the video if one is loaded (no new load follows); otherwise clears the flags and loads.
    void ShowRewardedVideo();
    // ShowRewardedVideo of the live controller, for a button of any scene; nothing without one.
    static void RequestRewardedVideo();

    const engine::MethodTable& methods() const override;

private:
    void loadrewardedvideo();
    void retry();

    bool m_isLoaded = false;
    // Video objects a newer load replaced while their callbacks were still on their way (a video
    // being watched): they are not disposed, so a completion still pays, as the SDK delivers it.
    std::vector<std::unique_ptr<standins::ads_sdk::audience::RewardedVideoAd>> m_replaced;
};

class AdsFB_BannerController : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "AdsFB_BannerController";
    static engine::Ref<AdsFB_BannerController> instance;

    // The banner view; the controller makes none of its own (an integration sets it).
    std::unique_ptr<standins::ads_sdk::audience::AdView> adView;

    bool is_fb_bannershow() const { return m_is_fb_bannershow; }
    void set_is_fb_bannershow(bool value) { m_is_fb_bannershow = value; }

    void awake() override;
    void start() override;

    // Shows the banner at the configured position, if the dispatcher lets it.
    void showBanner();
    // Hides and releases the banner.
    void DestroyBanner();
    // No effect.
    void LoadBanner();
    void loadbanner();

    const engine::MethodTable& methods() const override;

private:
    bool m_is_fb_bannershow = false;
};

}  // namespace ad_networks
