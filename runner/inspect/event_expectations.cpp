/*
 * Turns one trace event into a script line that is true of the session at this moment, or into a
 * reason why there is none. The counted kinds look at the events since the launch began, before
 * and after the chosen one, so the number is the launch's total and not the event's rank. Settings
 * and scenes speak of present state instead, so an event that later ones have overtaken gets a
 * reason.
 */
#include "runner/inspect/event_expectations.h"

#include <functional>

#include "runner/inspect/script_words.h"

namespace runner::inspector {

namespace {

int count_since(const std::vector<engine::TraceEvent>& trace, std::size_t from,
                const std::function<bool(const engine::TraceEvent&)>& same) {
    int n = 0;
    for (std::size_t i = from; i < trace.size(); ++i) n += same(trace[i]) ? 1 : 0;
    return n;
}

// Events can carry differing numbers of arguments; a missing one reads as empty text instead of
// running past the end.
std::string arg(const engine::TraceEvent& e, std::size_t i) { return i < e.args.size() ? e.args[i] : std::string(); }

}  // namespace

EventExpectation expectation_for_event(const std::vector<engine::TraceEvent>& trace, std::size_t index,
                                       std::size_t launch_start, const std::string& active_scene) {
    if (index >= trace.size()) return {"", "there is no trace event " + std::to_string(index)};
    const engine::TraceEvent& e = trace[index];
    if (index < launch_start)
        return {"", "the event is of an earlier launch, and expectations look at the launch they run in"};
    switch (e.kind) {
        case engine::TraceKind::HostCall: {
            const int n = count_since(trace, launch_start, [&](const engine::TraceEvent& x) {
                return x.kind == engine::TraceKind::HostCall && x.name == e.name;
            });
            return {"expect calls count " + word_token(e.name) + " == " + std::to_string(n), ""};
        }
        case engine::TraceKind::Sdk: {
            const std::string network = arg(e, 0);
            const bool callback = e.detail == "callback";
            // Kind, detail, network and name must all agree. Two calls of one method and one
            // callback of the same name thus give a calls count of 2, the callback being counted
            // apart.
            const int n = count_since(trace, launch_start, [&](const engine::TraceEvent& x) {
                return x.kind == engine::TraceKind::Sdk && x.detail == e.detail && arg(x, 0) == network &&
                       x.name == e.name;
            });
            return {std::string("expect sdk ") + (callback ? "callbacks" : "calls") + " count " +
                        word_token(network + "." + e.name) + " == " + std::to_string(n),
                    ""};
        }
        case engine::TraceKind::Analytics: {
            const std::string service = arg(e, 0);
            const int n = count_since(trace, launch_start, [&](const engine::TraceEvent& x) {
                return x.kind == engine::TraceKind::Analytics && arg(x, 0) == service && x.name == e.name;
            });
            return {"expect analytics count " + word_token(service + ":" + e.name) + " == " + std::to_string(n), ""};
        }
        case engine::TraceKind::Log: return {"expect log has " + quoted_token(e.name), ""};
        case engine::TraceKind::SettingsWrite: {
            if (!e.ok) return {"", "the store lost this write"};
            // Only a later successful write takes this one's place. After writes of 1, 2 and a
            // lost 3 to one key, the 2 is the one that gets a line.
            for (std::size_t i = index + 1; i < trace.size(); ++i)
                if (trace[i].kind == engine::TraceKind::SettingsWrite && trace[i].ok && trace[i].name == e.name)
                    return {"", e.name + " was written again later: its last write says what the store holds"};
            const std::string type = arg(e, 0);
            // Only strings are quoted; values of other types go into the line as traced.
            const std::string value = type == "string" ? quoted_token(arg(e, 1)) : arg(e, 1);
            return {"expect prefs " + word_token(e.name) + " == " + type + " " + value, ""};
        }
        case engine::TraceKind::SceneLoad:
            if (e.name != active_scene) return {"", e.name + " is not the active scene now"};
            return {"expect scene " + word_token(e.name), ""};
        default: return {"", "no expectation reads events of this kind"};
    }
}

}  // namespace runner::inspector
