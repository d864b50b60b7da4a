#pragma once
// AdLoadWarning is the ad-loading overlay: a screen asks it for a placement of kind AdType (the
// main menu's exit, the result screens, the level's start), and it shows itself and hands the
// placement to the developer's ad layer (ad_networks::AdCalling::showAd). Its one instance is made
// on first use from the object template "AdLoading", whose look is a data asset of the same name
// in the app's resources; the copy lives with the scene it was made in, so the first use after a
// scene change makes a new one.
//
//     channel_ads::AdLoadWarning* warning = channel_ads::AdLoadWarning::Instance();
//     if (warning) warning->CallAdWarning(2);       // EXIT: overlay shown, placement passed on
//
// What hides the overlay again is part of the template: it carries an AdLoadingTimer that calls
// LoadIT after the asset's "hide_after_seconds" of real time, 0 to 60 (placements come while the
// game is frozen). Limit: with no "AdLoading" asset there is no overlay, and the request is logged and
// dropped. In the trace the overlay is the `ui` panel ad_loading with the placement's kind ("GP"),
// shown by each request (a request of another kind while it is up shows it again) and hidden when
// its object goes off or away.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/shared/ui_trace.h"

namespace channel_ads {

class AdLoadWarning : public engine::Behaviour {
public:
    static constexpr const char* TemplateName = "AdLoading";

    static engine::Ref<AdLoadWarning> _instance;
    int LoadType = 0;  // a value of ad_networks::AdType

    // The overlay, made from the template on first use (logs "Null" then); nullptr when the
    // template cannot be made.
    static AdLoadWarning* Instance();

    void awake() override;
    void on_disable() override;

    // Logs "Activing", keeps the kind, shows the overlay and passes the placement on.
    void CallAdWarning(int _type);
    void CallAdWarning(ad_networks::AdType type) { CallAdWarning(static_cast<int>(type)); }
    // Hides the overlay.
    void LoadIT();

    // Fills the ad layer's entry to the warning (ad_networks::request_ad_warning) for this launch.
    static void install_entry();

    const engine::MethodTable& methods() const override;

private:
    shared::UiShowing m_showing;
};

// The overlay's own way out: while its object is shown, it hides the warning after `seconds` of
// real time.
class AdLoadingTimer : public engine::Behaviour {
public:
    double seconds = 1.5;

    void on_enable() override;
    const engine::MethodTable& methods() const override;

private:
    engine::Routine HideLater();
};

// Registers the template "AdLoading" with the running world from the resource of that name;
// false (logged) when the resource is missing.
bool register_ad_loading_template(engine::World& world);

}  // namespace channel_ads
