#pragma once
// The placement call of the ad layer: every placement of kind AdType that the scene-triggered ad
// warning passes on arrives at `AdCalling::showAd`, which reports it to analytics and hands it to
// the current `AdCallingHelper`. The helper waits one frame in its placement routine, reports it
// again and logs it; it shows nothing itself (the ads the player sees come from the channel
// framework and the network controllers).
//
//     ad_networks::AdCalling::showAd(ad_networks::AdType::GP);     // "Direct Ad Calling Without Mopub" twice
//     if (auto* h = AdCallingHelper::AdCallingHelper_ins.get()) h->HideBigBanner();
//
// The helper publishes itself at its first frame, so its object must have had one before the
// first placement; a placement without a helper is logged as an error and dropped.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/launch_local.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/ad_networks/ads_main_manager_controller.h"

namespace ad_networks {

class AdCallingHelper : public engine::Behaviour {
public:
    // Set by nothing in the game; read by the house full screen when it closes.
    static engine::LaunchLocal<bool> PanelActivate;
    // The current helper, set at its first frame.
    static engine::Ref<AdCallingHelper> AdCallingHelper_ins;

    void start() override;

    // Logs "*************ShowAd**************" and starts the placement routine.
    void ShowAd(AdType order);
    // No effect.
    void HideBigBanner();

    const engine::MethodTable& methods() const override;

private:
    engine::Routine AdCalled(int order);
    void ShowAd_message(int order) { ShowAd(static_cast<AdType>(order)); }
};

struct AdCalling {
    // Raises "Direct Ad Calling Without Mopub", then calls ShowAd of the current helper.
    static void showAd(AdType order);
};

// The current helper's HideBigBanner; nothing (with an error line) when there is no helper.
void hide_big_banner();

}  // namespace ad_networks
