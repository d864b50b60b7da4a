/*
 * Stamps each recorded effect with the launch's clocks, hands it to the sinks, and formats it for
 * the two stream writers. Trace::record() builds one event and calls the sinks in the order they
 * were added; a writer sink then turns it into one text or JSON entry. The text form reads args by
 * position, in the layout the header gives for each kind, so a change to what a caller records
 * must be matched here. The kind names serve both the JSON output and parse_trace_kind().
 */
#include "engine/core/trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include <nlohmann/json.hpp>

namespace engine {

// The switch has no default, so a compiler can warn when a new kind lacks a name. The "?" after it
// is reached only by a value outside the enum's list.
const char* trace_kind_name(TraceKind kind) {
    switch (kind) {
        case TraceKind::Log: return "log";
        case TraceKind::HostCall: return "host_call";
        case TraceKind::ObjectMessage: return "message";
        case TraceKind::Analytics: return "analytics";
        case TraceKind::Sdk: return "sdk";
        case TraceKind::SceneLoad: return "scene_load";
        case TraceKind::SceneUnload: return "scene_unload";
        case TraceKind::SettingsWrite: return "settings";
        case TraceKind::TimeScale: return "time_scale";
        case TraceKind::UrlOpen: return "open_url";
        case TraceKind::VideoPlay: return "video";
        case TraceKind::Quit: return "quit";
        case TraceKind::Mark: return "mark";
        case TraceKind::Launch: return "launch";
        case TraceKind::Call: return "call";
        case TraceKind::Level: return "level";
        case TraceKind::Ui: return "ui";
    }
    return "?";
}

// Inverts trace_kind_name() by trying each number from 0 to kLastTraceKind, so the enum must stay
// without gaps and kLastTraceKind must name its last entry, or later kinds are not found.
bool parse_trace_kind(std::string_view name, TraceKind& out) {
    for (int k = 0; k <= int(kLastTraceKind); ++k) {
        if (name == trace_kind_name(TraceKind(k))) {
            out = TraceKind(k);
            return true;
        }
    }
    return false;
}

namespace {

// Writes a JSON string literal: quotes, backslashes and line breaks come out escaped, so the value
// stays on one line. Text beyond ASCII stays readable, and the replace handler puts a substitute
// character for invalid UTF-8 where dump() would otherwise throw.
std::string quoted(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string clock_prefix(const TraceEvent& e) {
    char buf[96];
    // The widths are minimums: frame 12 is padded to six places, while a frame number of seven
    // digits pushes the columns right. The cast is there because %llu needs exactly unsigned long
    // long, which std::uint64_t need not be.
    std::snprintf(buf, sizeof buf, "[%6llu %9.3f %9.3f] ", static_cast<unsigned long long>(e.frame), e.game_time,
                  e.real_time);
    return buf;
}

std::string arg_list(const std::vector<std::string>& args) {
    std::string out = "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += quoted(args[i]);
    }
    return out + ")";
}

// An index past the end gives an empty string, so an event recorded with fewer args than its kind
// lists still formats.
std::string arg_at(const TraceEvent& e, std::size_t i) { return i < e.args.size() ? e.args[i] : std::string(); }

// "level checkpoint 2 of 5": each milestone with its numbers in words; a milestone this writer
// does not know, or one with other args than its own, as its name and its args.
std::string level_text(const TraceEvent& e) {
    // Each milestone is matched by name and by arg count together, which is what makes the fixed
    // indices below valid. A time_up event has no args and falls through to the last return as its
    // bare name.
    const std::size_t n = e.args.size();
    if (e.name == "started" && n == 4)
        return "started " + e.args[0] + ": " + e.args[1] + " rivals, " + e.args[2] + " checkpoints, " + e.args[3] +
               " s";
    if (e.name == "checkpoint" && n == 2) return "checkpoint " + e.args[0] + " of " + e.args[1];
    if (e.name == "rival_wrecked" && n == 3)
        return "rival_wrecked " + e.args[0] + ": " + e.args[1] + " of " + e.args[2];
    if (e.name == "player_wrecked" && n == 1) return "player_wrecked " + e.args[0];
    if (e.name == "result" && n == 2) return "result " + e.args[0] + ", reward " + e.args[1];
    return e.name + (e.args.empty() ? std::string() : arg_list(e.args));
}

// "ui    tip shown \"提示\"": the panel, shown or hidden, and what its showing carries.
std::string ui_text(const TraceEvent& e) {
    std::string line = e.name + " " + e.detail;
    for (std::size_t i = 0; i < e.args.size(); ++i) line += (i ? ", " : " ") + quoted(e.args[i]);
    return line;
}

}  // namespace

std::string format_trace_text(const TraceEvent& e) {
    std::string line = clock_prefix(e);
    switch (e.kind) {
        case TraceKind::Log:
            // A detail other than "error" or "warning" prints as a plain log line. The labels are
            // padded to six characters so that the messages line up.
            line += (e.detail == "error" ? "error " : e.detail == "warning" ? "warn  " : "log   ") + e.name;
            break;
        case TraceKind::HostCall:
            line += "host  " + e.name + arg_list(e.args) + (e.ok ? "" : "  [host lacks method]");
            break;
        case TraceKind::ObjectMessage:
            line += "msg   " + arg_at(e, 0) + "." + e.name + "(" + quoted(arg_at(e, 1)) + ")" +
                    (e.ok ? "" : "  [no receiver]");
            break;
        case TraceKind::Analytics:
            // An empty value drops the " = " part, so an event with an empty value reads the same
            // as one recorded without a value.
            line += "event " + arg_at(e, 0) + ": " + e.name + (arg_at(e, 1).empty() ? "" : " = " + arg_at(e, 1));
            break;
        case TraceKind::Sdk: {
            // "sdk   applovin.ShowAd(\"BOTTOM\")" for a call, "sdk   applovin -> onEvent(\"LOADED\")" for a
            // callback the SDK delivers.
            const std::vector<std::string> rest(e.args.empty() ? e.args.begin() : e.args.begin() + 1, e.args.end());
            // The network in args[0] moves in front of the name, so only the args after it are
            // listed; with no args at all, rest is empty as well.
            line += "sdk   " + arg_at(e, 0) + (e.detail == "callback" ? " -> " : ".") + e.name + arg_list(rest);
            break;
        }
        case TraceKind::SceneLoad:
            line += "scene load " + e.name + " #" + arg_at(e, 0) + " (" + arg_at(e, 1) + ")";
            break;
        case TraceKind::SceneUnload: line += "scene unload " + e.name; break;
        case TraceKind::SettingsWrite:
            // Only values of type "string" are quoted, and the type follows in brackets, so the
            // text 5 and the number 5 stay distinguishable. The detail is shown only for a failed
            // write.
            line += "prefs " + e.name + " = " + (arg_at(e, 0) == "string" ? quoted(arg_at(e, 1)) : arg_at(e, 1)) +
                    " (" + arg_at(e, 0) + ")" + (e.ok ? "" : "  [write failed: " + e.detail + "]");
            break;
        case TraceKind::TimeScale: line += "timescale " + e.name; break;
        case TraceKind::UrlOpen: line += "open  " + e.name; break;
        case TraceKind::VideoPlay: line += "video " + e.name + arg_list(e.args); break;
        case TraceKind::Quit: line += "quit"; break;
        case TraceKind::Mark: line += "mark  " + e.name; break;
        case TraceKind::Launch: line += "launch " + e.name + arg_list(e.args); break;
        case TraceKind::Call: {
            // The arguments are written as the script wrote them: 5, true, "text", object(Name).
            line += "call  " + e.name + "(";
            // Starts at 1 because args[0] is the object, which is printed after the brackets:
            // {"Car", "5", "true"} gives "(5, true) on Car".
            for (std::size_t i = 1; i < e.args.size(); ++i) line += (i > 1 ? ", " : "") + e.args[i];
            line += ")";
            if (!arg_at(e, 0).empty()) line += " on " + arg_at(e, 0);
            if (!e.detail.empty()) line += " = " + e.detail;
            break;
        }
        case TraceKind::Level: line += "level " + level_text(e); break;
        case TraceKind::Ui: line += "ui    " + ui_text(e); break;
    }
    return line;
}

std::string format_trace_json(const TraceEvent& e) {
    // The ordered type keeps keys as inserted, where plain nlohmann::json would sort them by name;
    // the order of the assignments below is therefore the order in the output.
    nlohmann::ordered_json j;
    j["frame"] = e.frame;
    // Rounding to six decimals hides the residue of summing steps in binary: 0.30000000000000004
    // is written as 0.3.
    j["game_time"] = std::round(e.game_time * 1e6) / 1e6;
    j["real_time"] = std::round(e.real_time * 1e6) / 1e6;
    j["kind"] = trace_kind_name(e.kind);
    j["name"] = e.name;
    // Empty args, an empty detail and a true ok are left out, so a reader must take a missing "ok"
    // as true.
    if (!e.args.empty()) j["args"] = e.args;
    if (!e.detail.empty()) j["detail"] = e.detail;
    if (!e.ok) j["ok"] = false;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void TextTraceWriter::write(const TraceEvent& event) { m_out << format_trace_text(event) << '\n'; }

void JsonTraceWriter::write(const TraceEvent& event) { m_out << format_trace_json(event) << '\n'; }

// Removes every entry equal to this sink, even if it was added twice, and keeps the others in
// order; a sink that was never added changes nothing.
void Trace::remove_sink(const std::shared_ptr<TraceSink>& sink) {
    m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
}

void Trace::record(TraceKind kind, std::string name, std::vector<std::string> args, std::string detail,
                   TraceOutcome outcome) {
    TraceEvent e;
    // Without a clock the frame and both times stay 0. The clock is called once, so the three
    // values belong to the same moment.
    if (m_clock) {
        const Clock c = m_clock();
        e.frame = c.frame;
        e.game_time = c.game_time;
        e.real_time = c.real_time;
    }
    e.kind = kind;
    e.name = std::move(name);
    e.args = std::move(args);
    e.detail = std::move(detail);
    e.ok = outcome == TraceOutcome::Ok;
    // Sinks run synchronously and get a reference to a local event, so one that needs it later
    // must copy it, as MemoryTraceSink does. A sink must not add or remove sinks from write(),
    // since that would change the vector being walked.
    for (const auto& sink : m_sinks) sink->write(e);
}

}  // namespace engine
