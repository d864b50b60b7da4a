/*
 * Simulates interstitials and rewarded videos as two parallel caches of location names, held in
 * one service per world. The calls that mimic the SDK write a trace entry, and the cache and show
 * calls then go to the shared cache() and show() helpers, with a flag choosing the ad kind. Those
 * helpers take a scripted outcome from SdkStandIn and schedule closures that later trace the
 * callback and raise the matching event. A show has an effect only for a location already cached,
 * either by a delivered load or by set_cached().
 */
#include "standins/ads_sdk/chartboost.h"

#include <memory>
#include <set>

#include "engine/core/world.h"
#include "standins/ads_sdk/sdk_stand_in.h"

namespace standins::ads_sdk {

namespace {

// One ad kind's cache and events.
struct KindState {
    std::set<std::string> cached;
    // Locations whose request has no answer yet. An entry leaves only when the answer is
    // delivered, so a request with the outcome NeverAnswer stays here and blocks later requests
    // for that location.
    std::set<std::string> caching;
    engine::Event<std::string> did_cache{"Chartboost.didCache"};
    engine::Event<std::string, std::string> did_fail{"Chartboost.didFailToLoad"};
    engine::Event<std::string> did_dismiss{"Chartboost.didDismiss"};
};

struct ChartboostService {
    bool auto_cache = false;
    KindState interstitial;
    KindState video;
    // Kept outside KindState because only rewarded videos report completion.
    engine::Event<std::string, int> did_complete{"Chartboost.didCompleteRewardedVideo"};
};

// Looks the service up in the current world and adds it on first use, so each world has its own
// caches, setting and events.
ChartboostService& service() {
    engine::World& world = engine::current_world();
    if (ChartboostService* s = world.services().find<ChartboostService>()) return *s;
    return world.services().add(std::make_unique<ChartboostService>());
}

SdkStandIn& sdk() { return SdkStandIn::current(); }

KindState& kind_state(bool video) { return video ? service().video : service().interstitial; }
const char* kind_word(bool video) { return video ? "RewardedVideo" : "Interstitial"; }

void call(const std::string& operation, const std::string& location) {
    sdk().record_call(Network::Chartboost, operation, {location});
}

void callback(const std::string& name, std::vector<std::string> args) {
    sdk().record_callback(Network::Chartboost, name, std::move(args));
}

void cache(bool video, const std::string& location) {
    KindState& kind = kind_state(video);
    // Returns before next_load(), so a repeated request uses up no scripted outcome and gets no
    // second answer.
    if (kind.cached.count(location) || kind.caching.count(location)) return;
    const LoadOutcome outcome =
        sdk().next_load(Network::Chartboost, video ? AdKind::RewardedVideo : AdKind::Interstitial);
    kind.caching.insert(location);
    if (outcome.kind == LoadOutcome::Kind::NeverAnswer) return;
    const bool ok = outcome.kind == LoadOutcome::Kind::Succeed;
    // The location and error text are copied into the closure because it runs in a later frame,
    // when the caller's string may be gone.
    sdk().after_frames(outcome.frames, [video, location, ok, error = outcome.message] {
        KindState& kind = kind_state(video);
        // The sets are updated before the event is raised, so a handler that shows the ad at once
        // finds it cached, and one that retries after a failure is not turned away as still
        // loading.
        kind.caching.erase(location);
        if (ok) {
            kind.cached.insert(location);
            callback(std::string("didCache") + kind_word(video), {location});
            kind.did_cache.raise(location);
        } else {
            callback(std::string("didFailToLoad") + kind_word(video), {location, error});
            kind.did_fail.raise(location, error);
        }
    });
}

void show(bool video, const std::string& location) {
    KindState& kind = kind_state(video);
    // For a location that is not cached nothing more happens: no callback, no event, and no
    // scripted outcome used.
    if (!kind.cached.count(location)) return;
    // Must come before the automatic request at the end, which would otherwise find the location
    // still cached and return at once.
    kind.cached.erase(location);
    const ShowOutcome outcome =
        sdk().next_show(Network::Chartboost, video ? AdKind::RewardedVideo : AdKind::Interstitial);
    // Schedules the end of the ad, now or when a held show is finished. For a rewarded video,
    // skip(2.0) gives only the dismissal after 2 seconds, while click(2.0) gives the completion
    // and then the dismissal, both after 2 seconds.
    auto end = [video, location](const ShowOutcome& o) {
        const double seconds = o.kind == ShowOutcome::Kind::Close ? 0 : o.seconds;
        if (video && (o.kind == ShowOutcome::Kind::Complete || o.kind == ShowOutcome::Kind::Click)) {
            // Scheduled ahead of the dismissal with the same delay. Callbacks due in the same
            // frame run in scheduling order, so the reward is reported first.
            sdk().after_real_seconds(seconds, [location] {
                callback("didCompleteRewardedVideo", {location, std::to_string(Chartboost::kRewardAmount)});
                service().did_complete.raise(location, Chartboost::kRewardAmount);
            });
        }
        sdk().after_real_seconds(seconds, [video, location] {
            callback(std::string("didDismiss") + kind_word(video), {location});
            kind_state(video).did_dismiss.raise(location);
        });
    };
    // A held ad keeps its closure in SdkStandIn until finish_held_show(). Automatic caching does
    // not wait for that, since it follows the show call and not the ad's end.
    if (outcome.kind == ShowOutcome::Kind::Hold)
        sdk().hold_show(Network::Chartboost, end);
    else
        end(outcome);
    // With automatic caching the SDK asks for the next ad of this kind and location itself.
    if (service().auto_cache) cache(video, location);
}

}  // namespace

void Chartboost::set_auto_cache_ads(bool on) {
    sdk().record_call(Network::Chartboost, "setAutoCacheAds", {on ? "true" : "false"});
    // Affects later shows only; switching it on requests nothing by itself.
    service().auto_cache = on;
}

bool Chartboost::auto_cache_ads() { return service().auto_cache; }

void Chartboost::cache_interstitial(const std::string& location) {
    call("cacheInterstitial", location);
    cache(false, location);
}

bool Chartboost::has_interstitial(const std::string& location) {
    call("hasInterstitial", location);
    // A location that is still loading counts as not available.
    return service().interstitial.cached.count(location) > 0;
}

void Chartboost::show_interstitial(const std::string& location) {
    call("showInterstitial", location);
    show(false, location);
}

void Chartboost::cache_rewarded_video(const std::string& location) {
    call("cacheRewardedVideo", location);
    cache(true, location);
}

bool Chartboost::has_rewarded_video(const std::string& location) {
    call("hasRewardedVideo", location);
    return service().video.cached.count(location) > 0;
}

void Chartboost::show_rewarded_video(const std::string& location) {
    call("showRewardedVideo", location);
    show(true, location);
}

engine::EventSink<std::string> Chartboost::did_cache_interstitial() { return service().interstitial.did_cache.sink(); }
engine::EventSink<std::string, std::string> Chartboost::did_fail_to_load_interstitial() {
    return service().interstitial.did_fail.sink();
}
engine::EventSink<std::string> Chartboost::did_dismiss_interstitial() {
    return service().interstitial.did_dismiss.sink();
}
engine::EventSink<std::string> Chartboost::did_cache_rewarded_video() { return service().video.did_cache.sink(); }
engine::EventSink<std::string, std::string> Chartboost::did_fail_to_load_rewarded_video() {
    return service().video.did_fail.sink();
}
engine::EventSink<std::string, int> Chartboost::did_complete_rewarded_video() { return service().did_complete.sink(); }
engine::EventSink<std::string> Chartboost::did_dismiss_rewarded_video() { return service().video.did_dismiss.sink(); }

void Chartboost::set_cached(bool rewarded_video, const std::string& location, bool cached) {
    // Touches the cached set alone: no event, no trace entry, and a pending request still delivers
    // its answer.
    KindState& kind = kind_state(rewarded_video);
    if (cached)
        kind.cached.insert(location);
    else
        kind.cached.erase(location);
}

Chartboost::State Chartboost::state() {
    const ChartboostService& s = service();
    // The last figure adds both kinds and includes requests that will never be answered. With
    // "Default" loading as an interstitial and as a video, it is 2.
    return {s.auto_cache, static_cast<int>(s.interstitial.cached.size()), static_cast<int>(s.video.cached.size()),
            static_cast<int>(s.interstitial.caching.size() + s.video.caching.size())};
}

}  // namespace standins::ads_sdk
