/*
 * Carries a placement from the static showAd to the helper component through the
 * AdCallingHelper_ins handle, which start() fills. The first half runs inside the caller's frame;
 * the second is a routine on the helper that resumes a frame later. Both halves raise the same
 * event name, so a delivered placement shows up twice in analytics.
 */
#include "game/ad_networks/ad_calling.h"

#include "engine/core/log.h"
#include "game/ad_networks/analytics_event.h"

namespace ad_networks {

engine::LaunchLocal<bool> AdCallingHelper::PanelActivate{false};
engine::Ref<AdCallingHelper> AdCallingHelper::AdCallingHelper_ins;

namespace {
constexpr const char* kPlacementEvent = "Direct Ad Calling Without Mopub";
}

// Assigned unconditionally: with several helpers, the one whose start() ran last gets the
// placements.
void AdCallingHelper::start() { AdCallingHelper_ins = this; }

void AdCallingHelper::ShowAd(AdType order) {
    engine::log("*************ShowAd**************");
    // The order travels as a plain integer and is cast back only to be named in the log.
    start_routine(AdCalled(static_cast<int>(order)));
}

void AdCallingHelper::HideBigBanner() {}

engine::Routine AdCallingHelper::AdCalled(int order) {
    engine::log("*************AdCalled**************");
    co_await engine::next_frame();
    engine::log("*************WaitForSecondsRealtime Completed for ad**************");
    raise_analytics_event(kPlacementEvent);
    engine::log("*************Load_Instertitial from Helper  " + AdType_name(static_cast<AdType>(order)) +
                "  **************");
}

const engine::MethodTable& AdCallingHelper::methods() const {
    static const auto table = engine::MethodTable::of<AdCallingHelper>({
        {"ShowAd", &AdCallingHelper::ShowAd_message},
        {"HideBigBanner", &AdCallingHelper::HideBigBanner},
        {"AdCalled", &AdCallingHelper::AdCalled},
    });
    return table;
}

void AdCalling::showAd(AdType order) {
    // Raised before the helper check, so a dropped placement still counts once.
    raise_analytics_event(kPlacementEvent);
    AdCallingHelper* helper = AdCallingHelper::AdCallingHelper_ins.get();
    if (!helper) {
        engine::log_error("AdCallingHelper.AdCallingHelper_ins is missing: the placement " + AdType_name(order) +
                          " is dropped");
        return;
    }
    helper->ShowAd(order);
}

void hide_big_banner() {
    if (AdCallingHelper* helper = AdCallingHelper::AdCallingHelper_ins.get()) {
        helper->HideBigBanner();
        return;
    }
    engine::log_error("AdCallingHelper.AdCallingHelper_ins is missing: HideBigBanner is not done");
}

}  // namespace ad_networks
