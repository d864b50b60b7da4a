#pragma once
// AdsManagerMainMenu, the main-menu ad manager, holds the AdMob-related flags that gate the
// dispatcher's AdMob steps and the big banner's state. Nothing in the game sets the AdMob flags to
// true: only their public setters can (an integration, a script). The big banner is shown again by
// the house full screen when it closes over it (`show_Big_banner`); the scene placements clear
// `IsBigBannerShowing` as their scenes start.

#include "engine/core/behaviour.h"
#include "engine/core/launch_local.h"
#include "engine/core/object.h"

namespace ad_networks {

class AdsManagerMainMenu : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "AdsManagerMainMenu";

    // The current manager, set at creation; a later one replaces it.
    static engine::Ref<AdsManagerMainMenu> instance;
    // A big banner is showing. Process-wide: it belongs to the launch.
    static engine::LaunchLocal<bool> IsBigBannerShowing;

    void awake() override;
    void start() override;

    bool is_admobban_show() const { return m_is_admobban_show; }
    void set_is_admobban_show(bool value) { m_is_admobban_show = value; }
    bool check_interestitialAdmob() const { return m_check_interestitialAdmob; }
    void set_check_interestitialAdmob(bool value) { m_check_interestitialAdmob = value; }
    bool check_VideoAdmob() const { return m_check_VideoAdmob; }
    void set_check_VideoAdmob(bool value) { m_check_VideoAdmob = value; }

    // Marks the big banner as showing.
    void show_Big_banner();
    // No effect.
    void watchvideomopub();

    const engine::MethodTable& methods() const override;

private:
    bool m_is_admobban_show = false;
    bool m_check_interestitialAdmob = false;
    bool m_check_VideoAdmob = false;
};

}  // namespace ad_networks
