/*
 * Gives the simulated ad networks their shared machinery in each world: queues of scripted
 * outcomes, shows held open, callbacks waiting for their time, and trace entries. A network takes
 * an outcome with next_load() or next_show(), then schedules closures with after_frames() or
 * after_real_seconds(). Scheduling only appends to the pending list; deliver_due(), hooked in
 * ahead of the world's routines, runs what has come due.
 */
#include "standins/ads_sdk/sdk_stand_in.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

namespace standins::ads_sdk {

namespace {

// Indexed by the enum value, and parse_network() casts the index back, so the order must follow
// Network: index 2 is both "chartboost" and Network::Chartboost. The same holds for kind_names and
// AdKind.
constexpr std::array<const char*, 5> network_names = {"audience", "applovin", "chartboost", "ironsource", "vanta"};
constexpr std::array<const char*, 3> kind_names = {"interstitial", "rewarded", "banner"};

}  // namespace

const char* network_name(Network network) { return network_names[static_cast<std::size_t>(network)]; }
const char* ad_kind_name(AdKind kind) { return kind_names[static_cast<std::size_t>(kind)]; }

std::optional<Network> parse_network(std::string_view text) {
    for (std::size_t i = 0; i < network_names.size(); ++i)
        if (text == network_names[i]) return static_cast<Network>(i);
    return std::nullopt;
}

std::optional<AdKind> parse_ad_kind(std::string_view text) {
    // An extra spelling for input only: ad_kind_name() turns the result back into "rewarded".
    if (text == "video") return AdKind::RewardedVideo;
    for (std::size_t i = 0; i < kind_names.size(); ++i)
        if (text == kind_names[i]) return static_cast<AdKind>(i);
    return std::nullopt;
}

const char* load_outcome_name(LoadOutcome::Kind kind) {
    switch (kind) {
        case LoadOutcome::Kind::Succeed: return "succeed";
        case LoadOutcome::Kind::Fail: return "fail";
        case LoadOutcome::Kind::NeverAnswer: return "never";
    }
    return "?";
}

const char* show_outcome_name(ShowOutcome::Kind kind) {
    switch (kind) {
        case ShowOutcome::Kind::Complete: return "complete";
        case ShowOutcome::Kind::Skip: return "skip";
        case ShowOutcome::Kind::Close: return "close";
        case ShowOutcome::Kind::Click: return "click";
        case ShowOutcome::Kind::Hold: return "hold";
    }
    return "?";
}

std::string number_text(double value) {
    char buffer[32];
    // to_chars writes the shortest text that reads back as the same double and adds no terminating
    // null, so the length comes from result.ptr. 32 characters hold any double in this form.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

SdkStandIn& SdkStandIn::of(engine::World& world) {
    if (SdkStandIn* existing = world.services().find<SdkStandIn>()) return *existing;
    SdkStandIn& made = world.services().add(std::make_unique<SdkStandIn>(world));
    // Registered only when the instance is made, so repeated of() calls add no second hook. The
    // closure holds a reference, so the instance must stay at its address as long as the hook can
    // run.
    world.services().call_before_routines([&made] { made.deliver_due(); });
    return made;
}

SdkStandIn& SdkStandIn::current() { return of(engine::current_world()); }

SdkStandIn::SdkStandIn(engine::World& world) : m_world(world) {}

void SdkStandIn::queue_load(Network network, AdKind kind, LoadOutcome outcome) {
    outcome.frames = std::max(outcome.frames, 1);
    m_loads[{network, kind}].push_back(std::move(outcome));
}

void SdkStandIn::queue_show(Network network, AdKind kind, ShowOutcome outcome) {
    outcome.seconds = std::max(outcome.seconds, 0.0);
    m_shows[{network, kind}].push_back(outcome);
}

LoadOutcome SdkStandIn::next_load(Network network, AdKind kind) {
    auto it = m_loads.find({network, kind});
    // A used-up queue stays in the map as an empty deque, so both checks are needed before
    // front().
    if (it == m_loads.end() || it->second.empty()) return LoadOutcome::succeed();
    LoadOutcome outcome = std::move(it->second.front());
    it->second.pop_front();
    return outcome;
}

ShowOutcome SdkStandIn::next_show(Network network, AdKind kind) {
    auto it = m_shows.find({network, kind});
    if (it == m_shows.end() || it->second.empty()) return ShowOutcome::complete();
    const ShowOutcome outcome = it->second.front();
    it->second.pop_front();
    return outcome;
}

std::size_t SdkStandIn::queued_loads(Network network, AdKind kind) const {
    auto it = m_loads.find({network, kind});
    return it == m_loads.end() ? 0 : it->second.size();
}

std::size_t SdkStandIn::queued_shows(Network network, AdKind kind) const {
    auto it = m_shows.find({network, kind});
    return it == m_shows.end() ? 0 : it->second.size();
}

void SdkStandIn::hold_show(Network network, std::function<void(ShowOutcome)> finish) {
    m_held[network].push_back(std::move(finish));
}

bool SdkStandIn::finish_held_show(Network network, ShowOutcome outcome) {
    auto it = m_held.find(network);
    if (it == m_held.end() || it->second.empty()) return false;
    // Taken out of the queue before it runs, so a show cannot be finished twice, even if the
    // closure throws.
    std::function<void(ShowOutcome)> finish = std::move(it->second.front());
    it->second.pop_front();
    // The Chartboost and Vanta end closures count only Complete and Click as watched to the end,
    // so a Hold passed on would end the ad without completion.
    if (outcome.kind == ShowOutcome::Kind::Hold) outcome.kind = ShowOutcome::Kind::Complete;
    // Any delay in the given outcome is dropped: after complete(5.0) the end callbacks are due
    // from the next frame, not 5 seconds later.
    outcome.seconds = 0;
    finish(outcome);
    return true;
}

std::size_t SdkStandIn::held_shows(Network network) const {
    auto it = m_held.find(network);
    return it == m_held.end() ? 0 : it->second.size();
}

void SdkStandIn::record_call(Network network, std::string operation, std::vector<std::string> args) {
    // The network goes first, so Chartboost's {"Default"} is traced as {"chartboost", "Default"}.
    args.insert(args.begin(), network_name(network));
    m_world.trace().record(engine::TraceKind::Sdk, std::move(operation), std::move(args), "call");
}

void SdkStandIn::record_callback(Network network, std::string callback, std::vector<std::string> args) {
    args.insert(args.begin(), network_name(network));
    m_world.trace().record(engine::TraceKind::Sdk, std::move(callback), std::move(args), "callback");
}

void SdkStandIn::after_frames(int frames, std::function<void()> callback) {
    Pending p;
    p.sequence = m_next_sequence++;
    // due_real_time stays 0, so the frame alone decides. Asked in frame 10, 3 frames means frame
    // 13, and 0 is raised to 1 and means frame 11.
    p.due_frame = m_world.time().frame_count() + static_cast<std::uint64_t>(std::max(frames, 1));
    p.callback = std::move(callback);
    m_pending.push_back(std::move(p));
}

void SdkStandIn::after_real_seconds(double seconds, std::function<void()> callback) {
    Pending p;
    p.sequence = m_next_sequence++;
    // At least the next frame: a callback never runs in the frame of its cause.
    p.due_frame = m_world.time().frame_count() + 1;
    p.due_real_time = m_world.time().realtime_since_startup() + std::max(seconds, 0.0);
    p.callback = std::move(callback);
    m_pending.push_back(std::move(p));
}

void SdkStandIn::deliver_due() {
    // The flag turns away a nested call made from inside a callback.
    if (m_delivering || m_pending.empty()) return;
    const std::uint64_t frame = m_world.time().frame_count();
    // The clocks are simulated in fixed steps; a tiny margin keeps a due time that the steps reach
    // exactly from slipping a frame through rounding.
    const double now = m_world.time().realtime_since_startup() + 1e-9;
    std::vector<Pending> due, waiting;
    // A callback is due only when both its frame and its real time have been reached; otherwise it
    // waits.
    for (Pending& p : m_pending) (p.due_frame > frame || p.due_real_time > now ? waiting : due).push_back(std::move(p));
    // Stored before any callback runs, because callbacks may schedule more. Those are added to
    // m_pending while the loop walks the separate due list.
    m_pending = std::move(waiting);
    // The scheduling order decides, not the due time: if one frame finds both due, a 1.5 s
    // callback scheduled before a 1.2 s one runs first.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.sequence < b.sequence; });
    m_delivering = true;
    for (Pending& p : due) {
        // An exception must not escape: it would skip the remaining callbacks and leave
        // m_delivering set, which would stop all later deliveries.
        try {
            p.callback();
        } catch (const std::exception& e) {
            engine::log_error(std::string("an ad SDK callback threw: ") + e.what());
        } catch (...) {
            engine::log_error("an ad SDK callback threw");
        }
    }
    m_delivering = false;
}

}  // namespace standins::ads_sdk
