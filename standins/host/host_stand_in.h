#pragma once
// The host stand-in: the Android activity the game lives in, simulated. It implements a
// configurable set of host methods, records every call in the trace (method, arguments, whether
// it had the method) and answers some calls later with object messages, as the real host does.
// Limit: it shows no ads and keeps no state of its own beyond the scripted answers below.
//
// Answers never arrive inside the call. A call queues its answer in the world's message queue with
// a due real time (World::send_message_at), and the frame loop delivers it at the message step of
// the first frame that begins at or after that time: the frame after the call when there is no
// delay. Real time, because the host keeps running while the game is frozen at time scale 0.
//
// Scripted answers:
//   "ShowVideo"(object, method, value): after the video delay (default 1 s), `method` of `object`
//       with `value`; never when the outcome is VideoOutcome::Skip.
//   "SetEmail", "SetPolicy", "SetMoreGame"(object, method, value): `method` of `object` with the
//       configured answer (defaults "wreckfield_service" — the mailbox name before the label's domain — "1", "1"); none once the answer is cleared.
//   "CleanPackageData"(): "CleanPackageCallBack" of "Zelk_LogOutButton" with "".
// set_answer() gives any other method an answer of the same shape as the Set* methods. Calls
// without an object and a method name to answer to get no answer.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/android_bridge.h"

namespace engine {
class World;
}

namespace standins::host {

enum class VideoOutcome {
    Complete,  // the player watched to the end: the reward callback is answered
    Skip,      // the player closed the video: no answer, ever
};

class HostStandIn final : public engine::HostActivity {
public:
    // Every method the game calls, plus the names of the button ad classes.
    static const std::vector<std::string>& default_methods();

    explicit HostStandIn(engine::World& world);

    // engine::HostActivity. Records the call; throws engine::AndroidBridgeError (after recording)
    // when the method is missing.
    void call(const std::string& method, const std::vector<std::string>& args) override;

    // ---- the implemented methods ---------------------------------------------------------
    void add_method(std::string method) { m_methods.insert(std::move(method)); }
    // The host lacks `method` from now on: calls to it throw.
    void remove_method(std::string_view method);
    bool has_method(std::string_view method) const { return m_methods.find(method) != m_methods.end(); }

    // ---- scripted answers ----------------------------------------------------------------
    void set_video_outcome(VideoOutcome outcome, double delay_seconds = kDefaultVideoDelay);
    VideoOutcome video_outcome() const { return m_video_outcome; }
    // Calls of `method` (object, method, value) are answered with `value` instead of the call's.
    void set_answer(std::string method, std::string value);
    // Calls of `method` are no longer answered.
    void clear_answer(std::string_view method);
    // Real seconds between a call and its answer, for every answer but the video's (default 0:
    // the answer is queued in the frame of the call and delivered in the next one).
    void set_answer_delay(double seconds) { m_answer_delay = seconds; }

    // An answer of the host's own, as a session script asks for it: `method` of `object` with
    // `value`, due `delay_seconds` of real time from now.
    void schedule_answer(std::string object, std::string method, std::string value, double delay_seconds = 0);

    static constexpr double kDefaultVideoDelay = 1.0;

private:
    void schedule_reply(const std::string& method, const std::vector<std::string>& args);

    engine::World& m_world;
    std::set<std::string, std::less<>> m_methods;
    std::map<std::string, std::string, std::less<>> m_answers;
    VideoOutcome m_video_outcome = VideoOutcome::Complete;
    double m_video_delay = kDefaultVideoDelay;
    double m_answer_delay = 0;
};

// Creates the stand-in and makes it the world's host activity.
HostStandIn& install_host(engine::World& world);

}  // namespace standins::host
