/*
 * Simulates the host side of the bridge: call() looks the method up by name, traces the call with
 * its outcome, then either throws or lets schedule_reply() pick an answer. Each answer goes
 * through schedule_answer(), which turns a delay into a due time on the world's real-time clock.
 * The method set and the answer table are separate, so a method needs to be in the set before its
 * scripted answer can matter.
 */
#include "standins/host/host_stand_in.h"

#include "engine/core/world.h"

namespace standins::host {

namespace {

// The Java signature of a method taking `count` strings and returning nothing, as the error of a
// missing method names it.
std::string java_signature(const std::string& method, std::size_t count) {
    // Two arguments to "ShowVideo" give "ShowVideo(Ljava/lang/String;Ljava/lang/String;)V".
    std::string s = method + "(";
    for (std::size_t i = 0; i < count; ++i) s += "Ljava/lang/String;";
    return s + ")V";
}

}  // namespace

const std::vector<std::string>& HostStandIn::default_methods() {
    static const std::vector<std::string> methods = {
        "ShowAD",
        "ShowADOnStart",
        "ShowADOnPause",
        "ShowADOnFinish",
        "ShowADOnPlay",
        "ShowADOnAnyWhere",
        "ShowADOnSetting",
        "ShowADOnBack",
        "ShowOPPO",
        "ShowVIVO",
        "ShowTestNative",
        "ShowTestChaPing",
        "Show233",
        "ShowSanXing",
        "VantaExit",
        "ShowADByNiu",
        "ShowADByFiveTimes",
        "ShowVideo",
        "CleanPackageData",
        "SetEmail",
        "SetPolicy",
        "SetMoreGame",
        "Policy",
        "MoreGame",
        // Button ad classes name their host method directly; these two appear only there.
        "ShowTestTable",
        "ShowOV",
    };
    return methods;
}

// The default names are copied, so adding or removing a method affects this host alone. The world
// is held by reference and has to outlive the host.
HostStandIn::HostStandIn(engine::World& world)
    : m_world(world),
      m_methods(default_methods().begin(), default_methods().end()),
      m_answers{{"SetEmail", "wreckfield_service"}, {"SetPolicy", "1"}, {"SetMoreGame", "1"}} {}

void HostStandIn::call(const std::string& method, const std::vector<std::string>& args) {
    const bool ok = has_method(method);
    // Recorded before the throw, so that a call to a missing method still shows in the trace,
    // marked as failed.
    m_world.trace().record(engine::TraceKind::HostCall, method, args, {},
                           ok ? engine::TraceOutcome::Ok : engine::TraceOutcome::Failed);
    if (!ok)
        throw engine::AndroidBridgeError("java.lang.NoSuchMethodError: no non-static method \"" +
                                         java_signature(method, args.size()) + "\"");
    schedule_reply(method, args);
}

void HostStandIn::remove_method(std::string_view method) {
    if (auto it = m_methods.find(method); it != m_methods.end()) m_methods.erase(it);
}

// Read when "ShowVideo" is called: an answer already queued keeps its old delay and still arrives
// after a switch to Skip.
void HostStandIn::set_video_outcome(VideoOutcome outcome, double delay_seconds) {
    m_video_outcome = outcome;
    m_video_delay = delay_seconds;
}

// Replaces an earlier answer of the same method. An entry for "ShowVideo" or "CleanPackageData"
// has no effect, since schedule_reply() handles those two before it looks in this table.
void HostStandIn::set_answer(std::string method, std::string value) {
    m_answers.insert_or_assign(std::move(method), std::move(value));
}

void HostStandIn::clear_answer(std::string_view method) {
    if (auto it = m_answers.find(method); it != m_answers.end()) m_answers.erase(it);
}

void HostStandIn::schedule_answer(std::string object, std::string method, std::string value, double delay_seconds) {
    const double due = m_world.time().realtime_since_startup() + delay_seconds;
    m_world.send_message_at(due, std::move(object), std::move(method), std::move(value));
}

void HostStandIn::schedule_reply(const std::string& method, const std::vector<std::string>& args) {
    // Comes before the argument count check because this call names no receiver; the object and
    // method are fixed here.
    if (method == "CleanPackageData") {
        schedule_answer("Zelk_LogOutButton", "CleanPackageCallBack", "", m_answer_delay);
        return;
    }
    // Every other answer goes to the object and method the call names.
    if (args.size() < 2) return;
    // With the default delay, a call at real time 10 is answered at 11. The third argument is
    // handed back as the value, or "" when the call has none.
    if (method == "ShowVideo") {
        if (m_video_outcome == VideoOutcome::Complete)
            schedule_answer(args[0], args[1], args.size() > 2 ? args[2] : std::string(), m_video_delay);
        return;
    }
    if (auto it = m_answers.find(method); it != m_answers.end())
        schedule_answer(args[0], args[1], it->second, m_answer_delay);
}

HostStandIn& install_host(engine::World& world) {
    // The local pointer ends with this function, so the returned reference is good for as long as
    // the world's bridge keeps the host.
    auto host = std::make_shared<HostStandIn>(world);
    world.android().set_host(host);
    return *host;
}

}  // namespace standins::host
