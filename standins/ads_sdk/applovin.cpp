/*
 * Plays the AppLovin SDK's part within one launch: each request is recorded, its scripted outcome
 * is taken from SdkStandIn, and the answer comes back later as an event text. Loads go through
 * start_load, which sets the flags that the show methods test and clear. Shows go through
 * play_shown and end_shown, which only schedule texts and leave the flags alone. Flags and event
 * stream live together in one service of the current world, so they start afresh with a new world.
 */
#include "standins/ads_sdk/applovin.h"

#include <memory>

#include "engine/core/world.h"
#include "standins/ads_sdk/sdk_stand_in.h"

namespace standins::ads_sdk {

namespace {

// The launch's AppLovin: its state and its event stream, a service of the world.
struct AppLovinService {
    AppLovin::State state;
    engine::Event<std::string> events{"AppLovin.events"};
};

// Made on first use: whichever call comes first, a request or events(), creates the service that
// later calls in the same world find.
AppLovinService& service() {
    engine::World& world = engine::current_world();
    if (AppLovinService* s = world.services().find<AppLovinService>()) return *s;
    return world.services().add(std::make_unique<AppLovinService>());
}

SdkStandIn& sdk() { return SdkStandIn::current(); }

void call(std::string operation, std::vector<std::string> args = {}) {
    sdk().record_call(Network::AppLovin, std::move(operation), std::move(args));
}

void raise_event(const std::string& text) {
    // Recorded before the listeners run, so the callback stands ahead of any calls they make in
    // answer.
    sdk().record_callback(Network::AppLovin, "onAppLovinEventReceived", {text});
    service().events.raise(text);
}

// Schedules the event `text` for the delivery point `frames` frames from now.
void event_after_frames(int frames, std::string text) {
    sdk().after_frames(frames, [text = std::move(text)] { raise_event(text); });
}

void event_after_seconds(double seconds, std::string text) {
    sdk().after_real_seconds(seconds, [text = std::move(text)] { raise_event(text); });
}

// One load of `kind`: sets `loading`, then on the answer `ready` and the event of the outcome.
void start_load(AdKind kind, bool AppLovin::State::*loading, bool AppLovin::State::*ready, const char* loaded_text,
                const char* failed_text) {
    // Stays set when the outcome is NeverAnswer: later preloads and rewarded loads then return
    // early, and show_ad starts no further load.
    service().state.*loading = true;
    const LoadOutcome outcome = sdk().next_load(Network::AppLovin, kind);
    if (outcome.kind == LoadOutcome::Kind::NeverAnswer) return;
    const bool ok = outcome.kind == LoadOutcome::Kind::Succeed;
    // Captures member pointers and its own copy of the text, not a reference to the state, which
    // is looked up again at delivery.
    sdk().after_frames(outcome.frames, [loading, ready, ok, text = std::string(ok ? loaded_text : failed_text)] {
        AppLovin::State& state = service().state;
        // Both flags change before the event is raised, so a listener that answers "LOADEDINTER"
        // with show_interstitial finds the ad ready, and one that retries after a failure is not
        // turned away as still loading.
        state.*loading = false;
        state.*ready = ok;
        raise_event(text);
    });
}

// The end of a shown ad by its outcome.
void end_shown(const ShowOutcome& outcome, const char* hidden, const char* rewarded) {
    // A null `rewarded` means an ad without a reward, as show_interstitial passes. For a rewarded
    // ad with seconds = 5, Skip schedules only "HIDDENREWARDED", while Click schedules
    // "REWARDAPPROVEDINFO" and then "HIDDENREWARDED", both for 5 seconds on.
    if (rewarded && outcome.kind != ShowOutcome::Kind::Skip && outcome.kind != ShowOutcome::Kind::Close)
        event_after_seconds(outcome.seconds, rewarded);
    event_after_seconds(outcome.seconds, hidden);
}

// The events of a shown ad: displayed at once, then by the outcome.
void play_shown(AdKind kind, const char* displayed, const char* hidden, const char* rewarded) {
    const ShowOutcome outcome = sdk().next_show(Network::AppLovin, kind);
    // A closed ad reports only its hidden text, one frame on: no displayed text, no reward, and
    // outcome.seconds is not used.
    if (outcome.kind == ShowOutcome::Kind::Close) {
        event_after_frames(1, hidden);
        return;
    }
    event_after_frames(1, displayed);
    if (outcome.kind == ShowOutcome::Kind::Click) event_after_frames(1, "CLICKED");
    if (outcome.kind == ShowOutcome::Kind::Hold) {
        // Nothing more is scheduled until the hold ends; the outcome given then, not the Hold one,
        // decides the reward and the delay.
        sdk().hold_show(Network::AppLovin, [hidden, rewarded](ShowOutcome end) { end_shown(end, hidden, rewarded); });
        return;
    }
    end_shown(outcome, hidden, rewarded);
}

}  // namespace

const char* AppLovin::position_name(Position position) {
    switch (position) {
        case Position::Left: return "LEFT";
        case Position::Center: return "CENTER";
        case Position::Right: return "RIGHT";
        case Position::Top: return "TOP";
        case Position::Bottom: return "BOTTOM";
    }
    // Reached only by a value outside the enum.
    return "?";
}

void AppLovin::preload_interstitial() {
    call("PreloadInterstitial");
    State& state = service().state;
    if (state.interstitial_loading || state.interstitial_ready) return;
    start_load(AdKind::Interstitial, &State::interstitial_loading, &State::interstitial_ready, "LOADEDINTER",
               "LOADINTERFAILED");
}

bool AppLovin::has_preloaded_interstitial() {
    call("HasPreloadedInterstitial");
    return service().state.interstitial_ready;
}

void AppLovin::show_interstitial() {
    call("ShowInterstitial");
    State& state = service().state;
    if (!state.interstitial_ready) return;
    // Cleared at the start of the show, so a second show does nothing and the next preload may
    // begin while this ad is still up.
    state.interstitial_ready = false;
    play_shown(AdKind::Interstitial, "DISPLAYEDINTER", "HIDDENINTER", nullptr);
}

void AppLovin::load_rewarded_interstitial() {
    call("LoadRewardedInterstitial");
    State& state = service().state;
    if (state.rewarded_loading || state.rewarded_ready) return;
    start_load(AdKind::RewardedVideo, &State::rewarded_loading, &State::rewarded_ready, "LOADED", "LOADFAILED");
}

bool AppLovin::is_incent_interstitial_ready() {
    call("IsIncentInterstitialReady");
    return service().state.rewarded_ready;
}

void AppLovin::show_rewarded_interstitial() {
    call("ShowRewardedInterstitial");
    State& state = service().state;
    if (!state.rewarded_ready) return;
    state.rewarded_ready = false;
    play_shown(AdKind::RewardedVideo, "DISPLAYEDREWARDED", "HIDDENREWARDED", "REWARDAPPROVEDINFO");
}

void AppLovin::show_ad(Position horizontal, Position vertical) {
    call("ShowAd", {position_name(horizontal), position_name(vertical)});
    State& state = service().state;
    state.banner_showing = true;
    state.banner_horizontal = horizontal;
    state.banner_vertical = vertical;
    // Position and visibility are already updated here, so a call during a load moves the banner
    // without a second request. A banner that has loaded does not stop a new load.
    if (state.banner_loading) return;
    start_load(AdKind::Banner, &State::banner_loading, &State::banner_loaded, "LOADED", "LOADFAILED");
}

void AppLovin::hide_ad() {
    call("HideAd");
    // A load on its way is not cancelled: its event still comes and banner_loaded may turn true
    // while the banner is hidden.
    service().state.banner_showing = false;
}

engine::EventSink<std::string> AppLovin::events() { return service().events.sink(); }

// Raises the text only; a delivered "LOADED" sets no ready flag, so it makes no ad showable.
void AppLovin::deliver_event(std::string text) { event_after_frames(1, std::move(text)); }

AppLovin::State AppLovin::state() { return service().state; }

}  // namespace standins::ads_sdk
