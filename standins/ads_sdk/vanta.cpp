/*
 * Simulates an ad network whose loading is driven by polling: is_ready() starts a load when a
 * placement has none, and later calls see its result. show() uses up a ready placement and reports
 * exactly one result through the caller's function, in a later frame. State is kept per world, and
 * initialize() must come first, since before it is_ready() stays false and show() reports Failed.
 */
#include "standins/ads_sdk/vanta.h"

#include <map>
#include <memory>

#include "engine/core/world.h"
#include "standins/ads_sdk/sdk_stand_in.h"

namespace standins::ads_sdk {

namespace {

// A placement missing from the map has not been requested yet or has been used up by a show.
enum class Placement { Loading, Ready, Failed };

struct VantaService {
    bool initialized = false;
    std::map<std::string, Placement, std::less<>> placements;
};

VantaService& service() {
    engine::World& world = engine::current_world();
    if (VantaService* s = world.services().find<VantaService>()) return *s;
    return world.services().add(std::make_unique<VantaService>());
}

SdkStandIn& sdk() { return SdkStandIn::current(); }

// Rewarded placements carry "rewarded" or "video" in their name, as the network's defaults do.
AdKind kind_of(const std::string& placement) {
    // The search is case-sensitive. "rewardedVideo" draws from the rewarded queue, while a name
    // with neither word draws from the interstitial one.
    return placement.find("rewarded") != std::string::npos || placement.find("video") != std::string::npos
               ? AdKind::RewardedVideo
               : AdKind::Interstitial;
}

void load(const std::string& placement) {
    service().placements[placement] = Placement::Loading;
    const LoadOutcome outcome = sdk().next_load(Network::Vanta, kind_of(placement));
    // The placement stays Loading, so is_ready() keeps returning false and starts no new load for
    // it.
    if (outcome.kind == LoadOutcome::Kind::NeverAnswer) return;
    const bool ok = outcome.kind == LoadOutcome::Kind::Succeed;
    sdk().after_frames(outcome.frames, [placement, ok] {
        service().placements[placement] = ok ? Placement::Ready : Placement::Failed;
        sdk().record_callback(Network::Vanta, ok ? "onAdLoaded" : "onAdFailedToLoad", {placement});
    });
}

}  // namespace

const char* VantaAds::show_result_name(ShowResult result) {
    switch (result) {
        case ShowResult::Finished: return "Finished";
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Failed: return "Failed";
    }
    return "?";
}

void VantaAds::initialize(const std::string& game_id, bool test_mode) {
    sdk().record_call(Network::Vanta, "Initialize", {game_id, test_mode ? "true" : "false"});
    service().initialized = true;
}

bool VantaAds::is_initialized() { return service().initialized; }

bool VantaAds::is_ready(const std::string& placement) {
    sdk().record_call(Network::Vanta, "IsReady", {placement});
    VantaService& s = service();
    if (!s.initialized) return false;
    auto it = s.placements.find(placement);
    // Polling also retries: a failed load is requested again by the next call. By default, a first
    // call in frame 10 returns false, and the placement is Ready once frame 11 has delivered its
    // callbacks.
    if (it == s.placements.end() || it->second == Placement::Failed) {
        load(placement);
        return false;
    }
    return it->second == Placement::Ready;
}

void VantaAds::show(const std::string& placement, std::function<void(ShowResult)> result) {
    sdk().record_call(Network::Vanta, "Show", {placement});
    // Every path ends here, so the trace entry precedes the caller's function. That function may
    // be empty, in which case only the trace is written.
    auto finish = [placement, result = std::move(result)](ShowResult r) {
        sdk().record_callback(Network::Vanta, "onShowResult", {placement, show_result_name(r)});
        if (result) result(r);
    };
    VantaService& s = service();
    auto it = s.placements.find(placement);
    if (!s.initialized || it == s.placements.end() || it->second != Placement::Ready) {
        // Even an immediate failure waits one frame, so the caller's function never runs inside
        // show(). No scripted show outcome is used, and a load in progress goes on.
        sdk().after_frames(1, [finish] { finish(ShowResult::Failed); });
        return;
    }
    // One load serves one show: with the entry gone, the next is_ready() requests a new ad.
    s.placements.erase(it);
    const ShowOutcome outcome = sdk().next_show(Network::Vanta, kind_of(placement));
    auto end = [finish](const ShowOutcome& o) {
        // A click counts as finished. Skip and Close both give Skipped, Close without any delay
        // beyond the next frame.
        const bool finished = o.kind == ShowOutcome::Kind::Complete || o.kind == ShowOutcome::Kind::Click;
        const double seconds = o.kind == ShowOutcome::Kind::Close ? 0 : o.seconds;
        sdk().after_real_seconds(seconds,
                                 [finish, finished] { finish(finished ? ShowResult::Finished : ShowResult::Skipped); });
    };
    if (outcome.kind == ShowOutcome::Kind::Hold)
        sdk().hold_show(Network::Vanta, end);
    else
        end(outcome);
}

}  // namespace standins::ads_sdk
