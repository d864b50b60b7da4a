#pragma once
// AdsMainManagerController is the dispatcher of the game's own ad layer, the one persistent object
// that the network controllers, the scene placements and the reward prompts meet at. It owns the
// placement kind `AdType`, the two static events (`crossbtn`: a cross-promotion full screen was
// closed with its cross button; `videocomplete`: a rewarded video was watched to the end), the
// reward fan-out `give_Reward` that every network's completed video calls, one banner flag per
// network, and four routes that send an interstitial, a splash, a video or a banner to the network
// a configuration string names ("admob", "applovin", "startapp").
//
//     AdsMainManagerController::videocomplete.sink().connect(pay, &pay_tag).release();  // arm a reward
//     if (auto* d = AdsMainManagerController::instance.get()) d->give_Reward();         // a video completed
//
// The dispatcher credits nothing itself: whoever armed a reward subscribed beforehand, and stays
// subscribed until it unsubscribes or someone drops every handler (`removeall_rewardevent`).
// Limit: the routes' AdMob steps only gate on flags and log; no AdMob SDK is called anywhere.

#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/ad_networks/ad_event.h"

namespace ad_networks {

struct AdsMainManagerControllerAccess;

class AdsMainManagerController : public engine::Behaviour {
public:
    // What a scene placement asks for; the values travel as integers (scene-configured fields).
    enum class AdType : std::int32_t { SELECTION = 0, GP = 1, EXIT = 2 };

    static constexpr const char* ObjectName = "AdsMainManagerController";

    // The current dispatcher, set at creation; a later one replaces it.
    static engine::Ref<AdsMainManagerController> instance;
    static AdEvent crossbtn;
    static AdEvent videocomplete;

    void awake() override;
    void start() override;

    // ---- banner flags (properties) --------------------------------------------------------
    bool is_banner() const { return m_is_banner; }
    void set_is_banner(bool value) { m_is_banner = value; }
    bool is_admobbaner() const { return m_is_admobbaner; }
    void set_is_admobbaner(bool value) { m_is_admobbaner = value; }
    bool is_ApLovinbaner() const { return m_is_ApLovinbaner; }
    void set_is_ApLovinbaner(bool value) { m_is_ApLovinbaner = value; }
    bool is_vantabanner() const { return m_is_vantabanner; }
    void set_is_vantabanner(bool value) { m_is_vantabanner = value; }
    bool is_facebookbaner() const { return m_is_facebookbaner; }
    void set_is_facebookbaner(bool value) { m_is_facebookbaner = value; }
    bool is_mpbaner() const { return m_is_mpbaner; }
    void set_is_mpbaner(bool value) { m_is_mpbaner = value; }
    bool is_nativebanercheck() const { return m_is_nativebanercheck; }
    void set_is_nativebanercheck(bool value) { m_is_nativebanercheck = value; }

    // ---- events and the reward fan-out ----------------------------------------------------
    // Invokes every `crossbtn` handler with a null sender and null arguments.
    void raise_fullinster_crossbtn_Event();
    // Logs "Manager Controller Give Reward.", raises the analytics event "Video Reward", then
    // invokes every `videocomplete` handler in subscription order.
    void give_Reward();
    // Drops every `videocomplete` handler at once.
    void removeall_rewardevent();

    const engine::MethodTable& methods() const override;

private:
    friend struct AdsMainManagerControllerAccess;

    // The routes, by network name (exact, case-sensitive); any other name returns false and does
    // nothing. Nothing in the game calls them: object messages (the host's form) reach them by name.
    bool show_ADnetworks(const std::string& network);
    bool show_SplashADnetworks(const std::string& network);
    bool show_VideoNetworks(const std::string& network);
    bool show_bannerNetworks(const std::string& network);

    // The routes' steps.
    bool show_netowrkAdmob();
    bool show_netowrkApplovin();
    bool show_netowrk_video_Admob();
    bool show_netowrk_banner_Admob();
    bool show_netowrk_banner_ApLovin();

    // The routes as the method table reaches them (the result goes nowhere).
    void route_interstitial(std::string network) { show_ADnetworks(network); }
    void route_splash(std::string network) { show_SplashADnetworks(network); }
    void route_video(std::string network) { show_VideoNetworks(network); }
    void route_banner(std::string network) { show_bannerNetworks(network); }

    bool m_is_banner = false;
    bool m_is_admobbaner = false;
    bool m_is_ApLovinbaner = false;
    bool m_is_vantabanner = false;
    bool m_is_facebookbaner = false;
    bool m_is_mpbaner = false;
    bool m_is_nativebanercheck = false;
};

using AdType = AdsMainManagerController::AdType;

// "SELECTION", "GP", "EXIT"; any other value as its number, as the enumeration prints it.
std::string AdType_name(AdType type);

// The dispatcher, or nullptr with an error line naming what could not be done without it: every
// operation that other parts reach through `instance` needs one.
AdsMainManagerController* dispatcher_for(const char* what);

}  // namespace ad_networks
