#pragma once
// The ad network SDKs the game drives directly are not on this machine; kit/ads_sdk stands in for
// five of them (audience network, AppLovin, Chartboost, ironSource and the engine maker's
// network), each with the shape of the calls and callbacks the game uses. This header is what they
// share: the launch's stand-in state, which
//   - records every SDK call and every callback an SDK delivers as a trace event of kind `sdk`
//     (network, operation, arguments; detail "call" or "callback");
//   - holds the scripted outcomes, one queue per network and ad kind, of loads (succeed after N
//     frames, fail with a message, never answer) and of shown ads (completed, skipped, closed,
//     clicked after some real seconds), with the defaults when a queue is empty: a load succeeds
//     one frame later, a shown video completes 1 s of real time after the show;
//   - delivers the callbacks that are due, once a frame, at the services' point before the
//     routines resume (a real SDK hands its callbacks to the main thread between frames).
//
// Callbacks never run inside the call that causes them. A callback scheduled while callbacks are
// delivered waits for a later frame. A callback whose ad object has been disposed is dropped, as a
// real SDK drops a disposed ad's callbacks.
//
//     auto& sdk = standins::ads_sdk::SdkStandIn::of(world);
//     sdk.queue_load(Network::Audience, AdKind::Interstitial, LoadOutcome::fail("No fill"));
//     sdk.queue_show(Network::Audience, AdKind::RewardedVideo, ShowOutcome::skip(2.0));
//
// Limit: one stand-in per launch; what a network shows is not drawn, only traced.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace standins::ads_sdk {

enum class Network { Audience, AppLovin, Chartboost, IronSource, Vanta };
enum class AdKind { Interstitial, RewardedVideo, Banner };

// "audience", "applovin", "chartboost", "ironsource", "vanta".
const char* network_name(Network network);
// "interstitial", "rewarded", "banner".
const char* ad_kind_name(AdKind kind);
std::optional<Network> parse_network(std::string_view text);
// Also takes "video" for the rewarded kind.
std::optional<AdKind> parse_ad_kind(std::string_view text);

// How one load request ends.
struct LoadOutcome {
    enum class Kind { Succeed, Fail, NeverAnswer };
    Kind kind = Kind::Succeed;
    int frames = 1;       // frames from the request to the answer (at least 1)
    std::string message;  // the failure's error text

    static LoadOutcome succeed(int frames = 1) { return {Kind::Succeed, frames, {}}; }
    static LoadOutcome fail(std::string message, int frames = 1) { return {Kind::Fail, frames, std::move(message)}; }
    static LoadOutcome never() { return {Kind::NeverAnswer, 1, {}}; }
};

// How one shown ad ends. Completed: watched to the end (a video's completion callback, then its
// close). Skipped: the player leaves before the end (close, no completion). Closed: gone at once
// without being seen (no impression, no completion; an interstitial's activity is destroyed
// without being closed). Clicked: the player taps it, then it ends as completed. Held: it stays on
// screen (its impression comes) until finish_held_show() ends it one of the other ways.
struct ShowOutcome {
    enum class Kind { Complete, Skip, Close, Click, Hold };
    Kind kind = Kind::Complete;
    double seconds = 1.0;  // real seconds from the show to its end

    static ShowOutcome complete(double seconds = 1.0) { return {Kind::Complete, seconds}; }
    static ShowOutcome skip(double seconds = 1.0) { return {Kind::Skip, seconds}; }
    static ShowOutcome close() { return {Kind::Close, 0}; }
    static ShowOutcome click(double seconds = 1.0) { return {Kind::Click, seconds}; }
    static ShowOutcome hold() { return {Kind::Hold, 0}; }
};

const char* load_outcome_name(LoadOutcome::Kind kind);  // "succeed", "fail", "never"
const char* show_outcome_name(ShowOutcome::Kind kind);  // "complete", "skip", "close", "click", "hold"

class SdkStandIn {
public:
    // The launch's stand-in, made on first use.
    static SdkStandIn& of(engine::World& world);
    // The running launch's.
    static SdkStandIn& current();

    explicit SdkStandIn(engine::World& world);
    SdkStandIn(const SdkStandIn&) = delete;
    SdkStandIn& operator=(const SdkStandIn&) = delete;

    // ---- scripted outcomes ----------------------------------------------------------------
    void queue_load(Network network, AdKind kind, LoadOutcome outcome);
    void queue_show(Network network, AdKind kind, ShowOutcome outcome);
    // The next scripted outcome, or the default when none is queued.
    LoadOutcome next_load(Network network, AdKind kind);
    ShowOutcome next_show(Network network, AdKind kind);
    std::size_t queued_loads(Network network, AdKind kind) const;
    std::size_t queued_shows(Network network, AdKind kind) const;

    // ---- shows held open ------------------------------------------------------------------
    // A network's shown ad whose outcome was Hold: `finish` ends it the way it is told.
    void hold_show(Network network, std::function<void(ShowOutcome)> finish);
    // Ends the network's oldest held show (its end callbacks from the next frame on); false when
    // none is held. A Hold outcome here is taken as Complete.
    bool finish_held_show(Network network, ShowOutcome outcome);
    std::size_t held_shows(Network network) const;

    // ---- the trace ------------------------------------------------------------------------
    void record_call(Network network, std::string operation, std::vector<std::string> args = {});
    void record_callback(Network network, std::string callback, std::vector<std::string> args = {});

    // ---- callbacks ------------------------------------------------------------------------
    // Runs `callback` at the delivery point of the frame `frames` (at least 1) after this one.
    void after_frames(int frames, std::function<void()> callback);
    // Runs it at the first delivery point at or after `seconds` of real time from now.
    void after_real_seconds(double seconds, std::function<void()> callback);
    std::size_t pending_callbacks() const { return m_pending.size(); }

    // Delivers what is due; the world calls it once a frame.
    void deliver_due();

private:
    struct Pending {
        std::uint64_t sequence = 0;
        std::uint64_t due_frame = 0;
        double due_real_time = 0;
        std::function<void()> callback;
    };
    using Key = std::pair<Network, AdKind>;

    engine::World& m_world;
    std::map<Key, std::deque<LoadOutcome>> m_loads;
    std::map<Key, std::deque<ShowOutcome>> m_shows;
    std::map<Network, std::deque<std::function<void(ShowOutcome)>>> m_held;
    std::vector<Pending> m_pending;
    std::uint64_t m_next_sequence = 1;
    bool m_delivering = false;
};

// The text of a number for the trace: "1", "0.5", "-10000".
std::string number_text(double value);

}  // namespace standins::ads_sdk
