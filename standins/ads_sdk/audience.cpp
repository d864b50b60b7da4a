/*
 * Plays the audience network SDK's part: ad objects whose loads and shows take scripted outcomes
 * from SdkStandIn and answer through scheduled callbacks. AdObject holds what both ad kinds share,
 * and calls the virtual schedule_end and deliver_own where an interstitial and a rewarded video
 * differ. Its state sits in a shared block that scheduled callbacks reach through weak pointers,
 * so a callback that comes due after its ad was disposed or destroyed does nothing but count
 * itself off. The banner view and the pixel conversion stand apart from this.
 */
#include "standins/ads_sdk/audience.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/launch_local.h"
#include "standins/ads_sdk/sdk_stand_in.h"

namespace standins::ads_sdk::audience {

namespace detail {
// What pending callbacks hold: they reach the object only while it is neither disposed nor gone.
struct AdObjectState {
    // Also the prefix of the recorded names, as in "interstitial.load".
    std::string kind;  // "interstitial" or "rewarded"
    AdKind ad_kind = AdKind::Interstitial;
    std::string placement_id;
    // Set by the constructor and cleared by the destructor. AdObject cannot be copied or moved, so
    // the pointer stays right in between.
    AdObject* owner = nullptr;
    bool loading = false;
    bool loaded = false;
    // Never goes back to false: a disposed object cannot be loaded or shown again.
    bool disposed = false;
    int pending = 0;  // callbacks scheduled and not delivered yet
};
}  // namespace detail

namespace {

engine::LaunchLocal<double> g_dpi{160.0};

SdkStandIn& sdk() { return SdkStandIn::current(); }

void call(const std::string& operation, std::vector<std::string> args = {}) {
    sdk().record_call(Network::Audience, operation, std::move(args));
}

// Runs a copy: the handler may replace or destroy the object it belongs to (a retry makes a new ad).
void run(std::function<void()> callback) {
    // Calling an empty std::function throws, so a handler the game left unset is skipped.
    if (callback) callback();
}

}  // namespace

// ---- AdObject -------------------------------------------------------------------------------

AdObject::AdObject(const char* kind, std::string placement_id) : m_state(std::make_shared<detail::AdObjectState>()) {
    m_state->kind = kind;
    // Compares the text, not the pointer; anything but "interstitial" takes rewarded video
    // outcomes.
    m_state->ad_kind = std::string_view(kind) == "interstitial" ? AdKind::Interstitial : AdKind::RewardedVideo;
    m_state->placement_id = std::move(placement_id);
    m_state->owner = this;
    call(m_state->kind + ".create", {m_state->placement_id});
}

AdObject::~AdObject() {
    // Callbacks hold only weak pointers, so the block usually dies with the ad. These two writes
    // matter when a handler destroys its own ad: the running callback still holds the block.
    m_state->owner = nullptr;
    m_state->disposed = true;
}

const std::string& AdObject::placement_id() const { return m_state->placement_id; }

void AdObject::register_for_impression(engine::GameObject& object) {
    call(m_state->kind + ".register", {object.name()});
}

void AdObject::load_ad() {
    call(m_state->kind + ".load");
    // The call is recorded even when it is ignored. After a NeverAnswer outcome `loading` stays
    // true, so further loads of this object end here.
    if (m_state->disposed || m_state->loading) return;
    m_state->loading = true;
    // Loading again gives up an ad that was ready: is_valid() is false until the new answer
    // arrives.
    m_state->loaded = false;
    const LoadOutcome outcome = sdk().next_load(Network::Audience, m_state->ad_kind);
    if (outcome.kind == LoadOutcome::Kind::NeverAnswer) return;
    if (outcome.kind == LoadOutcome::Kind::Succeed) {
        callback_after_frames(outcome.frames, "loaded", [](AdObject& ad) {
            // The flags are set before the handler runs, because the handler may show the ad, load
            // again or destroy it. Nothing may touch `ad` after run().
            ad.m_state->loading = false;
            ad.m_state->loaded = true;
            run(ad.on_loaded);
        });
    } else {
        const std::string error = outcome.message;
        callback_after_frames(
            outcome.frames, "failed",
            [error](AdObject& ad) {
                ad.m_state->loading = false;
                const auto handler = ad.on_failed_to_load;  // a copy, as run() makes
                if (handler) handler(error);
            },
            error);
    }
}

bool AdObject::is_valid() const { return m_state->loaded && !m_state->disposed; }

bool AdObject::show() {
    call(m_state->kind + ".show");
    if (!is_valid()) return false;
    m_state->loaded = false;  // an ad object shows once
    const ShowOutcome outcome = sdk().next_show(Network::Audience, m_state->ad_kind);
    // An ad that is closed from outside logs no impression; its end comes from schedule_end alone.
    if (outcome.kind != ShowOutcome::Kind::Close)
        callback_after_frames(1, "impression", [](AdObject& ad) { run(ad.on_impression); });
    if (outcome.kind == ShowOutcome::Kind::Click)
        callback_after_frames(1, "clicked", [](AdObject& ad) { run(ad.on_clicked); });
    if (outcome.kind == ShowOutcome::Kind::Hold) {
        // On screen until the script ends it; an object gone by then ends nothing.
        std::weak_ptr<detail::AdObjectState> weak = m_state;
        sdk().hold_show(Network::Audience, [weak](ShowOutcome end) {
            auto state = weak.lock();
            // The outcome is checked against the object as it is when the hold ends, which may be
            // long after show() returned true.
            if (state && !state->disposed && state->owner)
                state->owner->schedule_end(static_cast<int>(end.kind), end.seconds);
        });
        return true;
    }
    schedule_end(static_cast<int>(outcome.kind), outcome.seconds);
    return true;
}

void AdObject::dispose() {
    call(m_state->kind + ".dispose");
    // `pending` is left alone, since callbacks already scheduled still count themselves off when
    // they come due.
    m_state->disposed = true;
    m_state->loading = false;
    m_state->loaded = false;
}

bool AdObject::disposed() const { return m_state->disposed; }

bool AdObject::busy() const { return !m_state->disposed && m_state->pending > 0; }

// Does not ask whether the ad was loaded or shown. True means the callback was scheduled; it is
// still dropped if the object is disposed before the next frame.
bool AdObject::deliver(const std::string& callback) {
    if (m_state->disposed) return false;
    if (callback == "impression") {
        callback_after_frames(1, "impression", [](AdObject& ad) { run(ad.on_impression); });
        return true;
    }
    if (callback == "clicked") {
        callback_after_frames(1, "clicked", [](AdObject& ad) { run(ad.on_clicked); });
        return true;
    }
    return deliver_own(callback);
}

// `name` is kept as a bare pointer until delivery, so pass a string literal.
void AdObject::callback_after_frames(int frames, const char* name, std::function<void(AdObject&)> callback,
                                     std::string argument) {
    std::weak_ptr<detail::AdObjectState> weak = m_state;
    ++m_state->pending;
    sdk().after_frames(frames, [weak, name, callback = std::move(callback), argument = std::move(argument)] {
        auto state = weak.lock();
        // Counted off before the checks below, so a dropped callback lowers the count as well.
        if (state) --state->pending;
        if (!state || state->disposed || !state->owner) return;
        std::vector<std::string> args;
        // A load that fails with an empty message is therefore recorded without an argument,
        // though the handler still gets the empty text.
        if (!argument.empty()) args.push_back(argument);
        sdk().record_callback(Network::Audience, state->kind + "." + name, std::move(args));
        // `state` keeps the block alive through this call even if the handler destroys the ad.
        callback(*state->owner);
    });
}

// Works as callback_after_frames does, but waits in real seconds and records no argument.
void AdObject::callback_after_seconds(double seconds, const char* name, std::function<void(AdObject&)> callback) {
    std::weak_ptr<detail::AdObjectState> weak = m_state;
    ++m_state->pending;
    sdk().after_real_seconds(seconds, [weak, name, callback = std::move(callback)] {
        auto state = weak.lock();
        if (state) --state->pending;
        if (!state || state->disposed || !state->owner) return;
        sdk().record_callback(Network::Audience, state->kind + "." + name);
        callback(*state->owner);
    });
}

// ---- the two ad kinds -----------------------------------------------------------------------

InterstitialAd::InterstitialAd(std::string placement_id) : AdObject("interstitial", std::move(placement_id)) {}

// The seconds are ignored: with any outcome but Close, an interstitial schedules nothing here.
void InterstitialAd::schedule_end(int kind_of_outcome, double) {
    // The callbacks the game uses end with the impression; only an activity closed from outside
    // reports anything more.
    if (static_cast<ShowOutcome::Kind>(kind_of_outcome) != ShowOutcome::Kind::Close) return;
    // The cast holds because a callback is only handed its own object, here an InterstitialAd.
    callback_after_frames(1, "activity_destroyed",
                          [](AdObject& ad) { run(static_cast<InterstitialAd&>(ad).on_activity_destroyed); });
}

bool InterstitialAd::deliver_own(const std::string& callback) {
    if (callback != "activity_destroyed") return false;
    callback_after_frames(1, "activity_destroyed",
                          [](AdObject& ad) { run(static_cast<InterstitialAd&>(ad).on_activity_destroyed); });
    return true;
}

RewardedVideoAd::RewardedVideoAd(std::string placement_id) : AdObject("rewarded", std::move(placement_id)) {}

bool RewardedVideoAd::deliver_own(const std::string& callback) {
    // Schedules this one callback alone: "completed" does not bring "closed" with it, so a script
    // that wants both delivers both.
    if (callback == "completed") {
        callback_after_frames(1, "completed",
                              [](AdObject& ad) { run(static_cast<RewardedVideoAd&>(ad).on_completed); });
        return true;
    }
    if (callback == "closed") {
        callback_after_frames(1, "closed", [](AdObject& ad) { run(static_cast<RewardedVideoAd&>(ad).on_closed); });
        return true;
    }
    return false;
}

void RewardedVideoAd::schedule_end(int kind_of_outcome, double seconds) {
    const auto kind = static_cast<ShowOutcome::Kind>(kind_of_outcome);
    // Closed from outside: reported one frame on, without completion and whatever `seconds` says.
    if (kind == ShowOutcome::Kind::Close) {
        callback_after_frames(1, "closed", [](AdObject& ad) { run(static_cast<RewardedVideoAd&>(ad).on_closed); });
        return;
    }
    // With seconds = 10, Skip schedules only "closed" for 10 seconds on; the outcomes left
    // schedule "completed" first and "closed" second, both for that time.
    if (kind != ShowOutcome::Kind::Skip)
        callback_after_seconds(seconds, "completed",
                               [](AdObject& ad) { run(static_cast<RewardedVideoAd&>(ad).on_completed); });
    callback_after_seconds(seconds, "closed", [](AdObject& ad) { run(static_cast<RewardedVideoAd&>(ad).on_closed); });
}

// ---- the banner view ------------------------------------------------------------------------

AdView::AdView(std::string placement_id, int height_points) : m_placement_id(std::move(placement_id)) {
    call("banner.create", {m_placement_id, std::to_string(height_points)});
}

AdView::~AdView() = default;

void AdView::show(double x, double y) {
    call("banner.show", {number_text(x), number_text(y)});
    // Showing a disposed view is recorded but changes nothing. A second show of a live one only
    // records the new position, which the view does not keep.
    if (!m_disposed) m_showing = true;
}

void AdView::dispose() {
    call("banner.dispose");
    m_disposed = true;
    m_showing = false;
}

// At 320 dpi, 480 pixels give 480 × 160 / 320 = 240 points.
double convert_pixels_to_dp(double pixels) { return pixels * 160.0 / *g_dpi; }
// Zero, negative or NaN falls back to 160, which keeps the division above away from zero.
void set_screen_dpi(double dpi) { g_dpi = dpi > 0 ? dpi : 160.0; }
double screen_dpi() { return *g_dpi; }

}  // namespace standins::ads_sdk::audience
