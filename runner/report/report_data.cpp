/*
 * Checks the JSON data of a report against tables of field rules and fills in the fields that
 * follow from the rest. The order of calls matters: complete_script takes one script's raw data,
 * script_summary reads what it returned, and complete_run gathers those summaries and adds up the
 * totals. Only the two complete functions check, through a Checker that throws
 * std::invalid_argument at the first problem; script_summary relies on fields that complete_script
 * has required or filled in. Steps, trace events, failures, pictures and ad snapshots refer to
 * each other by their index from 0, and much of the work is keeping those indexes in agreement.
 */
#include "runner/report/report_data.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <optional>
#include <regex>
#include <stdexcept>
#include <vector>

#include "runner/report/ad_table.h"

namespace runner {

namespace {

using nlohmann::json;

// The kinds a rule can ask for. A new kind needs a case in both wanted and Checker::check: without
// the one in check, every value of that kind is refused, since nothing sets its result to true.
enum class Want {
    Text,      // a string
    Count,     // a whole number, 0 or more
    Place,     // a whole number, 0 or more, or null: an index the completion may fill
    Seconds,   // a finite number, 0 or more
    Number,    // a finite number
    Flag,      // true or false
    List,      // an array
    Object,    // an object
    Picture,   // a string that names a picture inside the report's folder
    Optional,  // a string or null
    Scalar,    // a string, number, true, false or null (an option's value)
};

// One row of a field table. A row without the third value marks an optional field, which may be
// absent but is still checked when present: null passes only for Place, Optional and Scalar.
struct Rule {
    const char* name;
    Want want;
    bool required = false;
};

constexpr bool kRequired = true;

// The words fit into "expected ..., found ..." in Checker::check.
const char* wanted(Want w) {
    switch (w) {
        case Want::Text: return "a text";
        case Want::Count: return "a whole number of 0 or more";
        case Want::Place: return "a whole number of 0 or more, or null";
        case Want::Seconds: return "a number of seconds, 0 or more";
        case Want::Number: return "a number";
        case Want::Flag: return "true or false";
        case Want::List: return "a list";
        case Want::Object: return "an object";
        case Want::Picture: return "a picture's file name";
        case Want::Optional: return "a text or null";
        case Want::Scalar: return "a text, number, true, false or null";
    }
    return "?";
}

// A value as an error message quotes it. Without the replace handler, dump throws its own
// exception on invalid UTF-8, which would hide the refusal being built. The limit counts bytes: a
// dump of 61 becomes 57 plus the dots, 60 in all.
std::string shown(const json& v) {
    std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

// The library stores a parsed 5 as unsigned but a 5 assigned from a C++ int as signed, so both
// forms have to pass. A 5.0 is a floating-point value and does not.
bool is_count(const json& v) { return v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0); }

// Data built in memory can hold NaN or infinity, which JSON has no way to write, so they are
// refused here.
bool is_finite(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// Checks the fields of the objects of one part of the data, naming the owner (the run or a
// script) and the field in what it throws.
class Checker {
public:
    explicit Checker(std::string owner) : m_owner(std::move(owner)) {}

    // Each problem ends here, as in "report data of script 2 (a.txt): steps[3].line: missing". As
    // it never returns, the code after a call may rely on the condition that was just tested.
    [[noreturn]] void refuse(const std::string& where, const std::string& what) const {
        throw std::invalid_argument("report data of " + m_owner + ": " + where + ": " + what);
    }

    // `object` at `where` is an object with no field but the rules', each of its kind, the
    // required ones there.
    void fields(const json& object, const std::string& where, std::initializer_list<Rule> rules) const {
        // Must come first: items() also walks an array, with its indexes as keys, so a list would
        // otherwise be reported as having an unknown field "0".
        if (!object.is_object()) refuse(where, "expected an object, found " + shown(object));
        for (const auto& [key, value] : object.items()) {
            const Rule* rule = nullptr;
            for (const Rule& r : rules)
                if (key == r.name) rule = &r;
            // Unknown names are refused, so a misspelled optional field is reported and not
            // silently lost. It also means that data which already has the completed fields, such
            // as "format", cannot be completed a second time.
            if (!rule) refuse(join(where, key), "not a field of the format");
            check(value, join(where, key), rule->want);
        }
        // Runs after the loop above, so a misspelled required field is reported under the name it
        // was given, not as a missing one.
        for (const Rule& r : rules)
            if (r.required && !object.contains(r.name)) refuse(join(where, r.name), "missing");
    }

    // Tests one value; a kind whose case leaves ok false ends in the common message at the bottom.
    void check(const json& v, const std::string& where, Want want) const {
        bool ok = false;
        switch (want) {
            case Want::Text: ok = v.is_string(); break;
            case Want::Count: ok = is_count(v); break;
            case Want::Place: ok = v.is_null() || is_count(v); break;
            case Want::Seconds: ok = is_finite(v) && v.get<double>() >= 0; break;
            case Want::Number: ok = is_finite(v); break;
            case Want::Flag: ok = v.is_boolean(); break;
            case Want::List: ok = v.is_array(); break;
            case Want::Object: ok = v.is_object(); break;
            case Want::Optional: ok = v.is_string() || v.is_null(); break;
            case Want::Scalar: ok = v.is_string() || v.is_boolean() || v.is_null() || is_finite(v); break;
            case Want::Picture: {
                // A value that is no string leaves with ok still false and gets the common
                // message; a string that is a bad name gets the more exact reason from
                // picture_name_problem.
                if (!v.is_string()) break;
                const std::string problem = picture_name_problem(v.get<std::string>());
                if (!problem.empty()) refuse(where, problem);
                ok = true;
                break;
            }
        }
        if (!ok) refuse(where, std::string("expected ") + wanted(want) + ", found " + shown(v));
    }

    // A value that is not a string equals none of the words and is refused like an unknown word.
    // The list for the message grows as the words are tried, so it is complete when no word
    // matched.
    void one_of(const json& v, const std::string& where, std::initializer_list<const char*> words) const {
        std::string list;
        for (const char* w : words) {
            if (v == w) return;
            list += (list.empty() ? "" : ", ") + std::string(w);
        }
        refuse(where, "expected one of " + list + ", found " + shown(v));
    }

    // At the top level `where` is empty and the key stands alone, "status" and not ".status".
    static std::string join(const std::string& where, const std::string& key) {
        return where.empty() ? key : where + "." + key;
    }
    static std::string at(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }

private:
    std::string m_owner;
};

// The script's steps as the completion needs them.
struct StepPlace {
    // The step's launch and the frame it had reached; film pictures are matched against both.
    long long launch = 1;
    unsigned long long frame = 0;
    // Index into the trace of the step's last event. It is optional because 0 is a real index and
    // a step may have no events.
    std::optional<std::size_t> last_event;
};

// One past the last event tied to a step at or before `step`.
std::size_t trace_end_after(const std::vector<StepPlace>& steps, std::size_t step) {
    // Takes the greatest end over all steps so far, so a step without events inherits an earlier
    // one's. With last events 4, none and 7, step 1 gives 5 and step 2 gives 8; with no events up
    // to the step the result is 0.
    std::size_t end = 0;
    for (std::size_t i = 0; i <= step && i < steps.size(); ++i)
        if (steps[i].last_event) end = std::max(end, *steps[i].last_event + 1);
    return end;
}

void check_event(const Checker& c, json& e, const std::string& where) {
    // Goes before the reads of e["kind"] below: on a non-const object, operator[] would add a
    // missing key as null.
    c.fields(e, where,
             {{"frame", Want::Count},
              {"game_time", Want::Seconds},
              {"real_time", Want::Seconds},
              {"kind", Want::Text, kRequired},
              {"name", Want::Text, kRequired},
              {"args", Want::List},
              {"detail", Want::Text},
              {"ok", Want::Flag},
              {"step", Want::Place},
              {"launch", Want::Count}});
    // Every name that engine::trace_kind_name can give for a recorded event has to be in this
    // list, or a script whose trace holds that event is refused. "runner" marks the runner's own
    // notes.
    c.one_of(e["kind"], where + ".kind",
             {"host_call", "message", "analytics", "sdk", "scene_load", "scene_unload", "settings", "time_scale",
              "open_url", "video", "quit", "mark", "launch", "call", "log", "level", "ui", "runner"});
    // The runner's notes are printed between frames and may come without the clocks.
    if (e["kind"] != "runner")
        for (const char* clock : {"frame", "game_time", "real_time"})
            if (!e.contains(clock)) c.refuse(Checker::join(where, clock), "missing");
    if (e.contains("args"))
        for (std::size_t i = 0; i < e["args"].size(); ++i)
            c.check(e["args"][i], Checker::at(where + ".args", i), Want::Text);
}

// No part of the state is required, so an empty object passes. Time, health and score may be
// negative, while rivals and checkpoints are counts and may not.
void check_state(const Checker& c, const json& state, const std::string& where) {
    c.fields(state, where, {{"scene", Want::Text}, {"level", Want::Object}, {"values", Want::List}});
    if (state.contains("level"))
        c.fields(state["level"], where + ".level",
                 {{"time_left", Want::Number},
                  {"health", Want::Number},
                  {"max_health", Want::Number},
                  {"rivals", Want::Count},
                  {"rivals_total", Want::Count},
                  {"checkpoints", Want::Count},
                  {"checkpoints_total", Want::Count},
                  {"score", Want::Number}});
    if (state.contains("values"))
        for (std::size_t i = 0; i < state["values"].size(); ++i)
            c.fields(state["values"][i], Checker::at(where + ".values", i),
                     {{"name", Want::Text, kRequired}, {"value", Want::Text, kRequired}});
}

std::string first_line(const std::string& text) {
    const std::size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

}  // namespace

json report_event(const engine::TraceEvent& event) {
    json j;
    j["frame"] = event.frame;
    // Both clocks are kept to six decimals: 1.23456789 becomes 1.234568.
    j["game_time"] = std::round(event.game_time * 1e6) / 1e6;
    j["real_time"] = std::round(event.real_time * 1e6) / 1e6;
    j["kind"] = engine::trace_kind_name(event.kind);
    j["name"] = event.name;
    if (!event.args.empty()) j["args"] = event.args;
    if (!event.detail.empty()) j["detail"] = event.detail;
    // Written only for a failed event, so a missing "ok" means true. The event's launch and step
    // are left for complete_script to add.
    if (!event.ok) j["ok"] = false;
    return j;
}

// For a log event the level is in "detail", and a missing detail reads as "", an ordinary line
// that is left out. The overload below must apply the same rule to log levels.
bool event_matters(const json& event) {
    const std::string kind = event.value("kind", "");
    if (kind == "runner") return false;
    if (kind == "log") {
        const std::string level = event.value("detail", "");
        return level == "warning" || level == "error";
    }
    return true;
}

bool event_matters(const engine::TraceEvent& event) {
    if (event.kind != engine::TraceKind::Log) return true;
    return event.detail == "warning" || event.detail == "error";
}

std::string picture_name_problem(const std::string& name) {
    if (name.empty()) return "a picture's name is empty";
    if (name.size() > 400) return "a picture's name is longer than 400 characters";
    std::size_t start = 0;
    // The loop also runs when start equals the length, which is how a trailing '/' is caught: for
    // "a/" the second round starts at 2 and finds an empty part. For "a.png" start becomes 6, past
    // the length of 5, and the loop ends. A leading '/' gives an empty first part, so absolute
    // paths are refused too.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty()) return "'" + name + "' has an empty part (a leading, doubled or trailing '/')";
        if (part[0] == '.') return "'" + name + "' has a part starting with '.' (no '..', no hidden files)";
        // Plain ASCII ranges do not depend on the locale. Backslashes, colons, spaces and all
        // bytes of non-ASCII characters fall outside them.
        for (char ch : part) {
            const bool fine = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                              ch == '_' || ch == '-' || ch == '.';
            if (!fine) return "'" + name + "' holds a character other than letters, digits, '_', '-', '.' and '/'";
        }
        start = end + 1;
    }
    return {};
}

// Works in an order the later parts need: first the fields and lists, then the launch of each
// event, then the steps and the events they own, and last the failures, pictures and ad snapshots,
// which refer to both.
json complete_script(json script, std::size_t index) {
    // The name is needed for messages before anything has been checked, hence the tests on the
    // object and its "file" here.
    const std::string owner_name =
        script.is_object() && script.contains("file") && script["file"].is_string()
            ? "script " + std::to_string(index) + " (" + script["file"].get<std::string>() + ")"
            : "script " + std::to_string(index);
    const Checker c(owner_name);
    c.fields(script, "",
             {{"file", Want::Text, kRequired},
              {"status", Want::Text, kRequired},
              {"duration", Want::Seconds, kRequired},
              {"launches", Want::Count, kRequired},
              {"expectations", Want::Object, kRequired},
              {"failed_commands", Want::Count, kRequired},
              {"script_error", Want::Text},
              {"crash", Want::Text},
              {"steps", Want::List},
              {"trace", Want::List},
              {"failures", Want::List},
              {"film", Want::List},
              {"ads", Want::List}});
    c.one_of(script["status"], "status", {"passed", "failed", "script_error", "crashed"});
    c.fields(script["expectations"], "expectations",
             {{"held", Want::Count, kRequired}, {"total", Want::Count, kRequired}});
    const auto held = script["expectations"]["held"].get<unsigned long long>();
    const auto total = script["expectations"]["total"].get<unsigned long long>();
    if (held > total) c.refuse("expectations", "more held than there are");
    // A missing list becomes an empty one. script_summary reads these lists through a const
    // object, where operator[] requires the key to exist.
    for (const char* list : {"steps", "trace", "failures", "film", "ads"})
        if (!script.contains(list)) script[list] = json::array();
    json& steps = script["steps"];
    json& trace = script["trace"];
    json& failures = script["failures"];
    const std::string status = script["status"];
    // Status and counts must tell the same story: "passed" with 3 of 4 held is refused, and so is
    // "failed" with 4 of 4, no failed command and no failure. A script error or a crash may come
    // with any counts, but needs its text.
    if (status == "passed" && (held != total || script["failed_commands"] != 0 || !failures.empty()))
        c.refuse("status", "passed, but not every expectation held or a step failed");
    if (status == "failed" && held == total && script["failed_commands"] == 0 && failures.empty())
        c.refuse("status", "failed, but every expectation held and no step failed");
    if (status == "script_error" && !script.contains("script_error"))
        c.refuse("script_error", "missing: a script error says what it is");
    if (status == "crashed" && !script.contains("crash")) c.refuse("crash", "missing: a crash says what happened");

    // Each event's launch is the count of launches it follows (the first launch's own event too).
    long long launch = 0;
    // For the kinds launch, call, launch, call the events get the launches 1, 1, 2, 2.
    for (std::size_t i = 0; i < trace.size(); ++i) {
        check_event(c, trace[i], Checker::at("trace", i));
        if (trace[i]["kind"] == "launch") ++launch;
        // An event ahead of the first launch event counts as launch 1, as launches have no 0. A
        // launch given in the data must equal this value.
        const long long derived = std::max<long long>(launch, 1);
        if (trace[i].contains("launch") && trace[i]["launch"] != derived)
            c.refuse(Checker::at("trace", i) + ".launch", "says " + shown(trace[i]["launch"]) + ", but it follows " +
                                                              std::to_string(derived) + " launch events");
        trace[i]["launch"] = derived;
    }

    std::vector<StepPlace> places;
    // The reverse of the steps' "events" lists: for each trace event the step that owns it, or
    // nothing. It is filled while the steps are checked and written into the events afterwards.
    std::vector<std::optional<std::size_t>> event_step(trace.size());
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const std::string where = Checker::at("steps", s);
        json& step = steps[s];
        c.fields(step, where,
                 {{"line", Want::Count, kRequired},
                  {"command", Want::Text, kRequired},
                  {"launch", Want::Count, kRequired},
                  {"frame", Want::Count, kRequired},
                  {"game_time", Want::Seconds, kRequired},
                  {"real_time", Want::Seconds},
                  {"result", Want::Text, kRequired},
                  {"message", Want::Text},
                  {"shot", Want::Picture},
                  {"dump", Want::Text},
                  {"events", Want::List}});
        c.one_of(step["result"], where + ".result", {"ok", "failed", "note"});
        if (step["result"] != "ok" && !step.contains("message"))
            c.refuse(where + ".message", "missing: a failed step or a note says what happened");
        // Count lets 0 through, so this needs its own test.
        if (step["launch"] == 0) c.refuse(where + ".launch", "launches count from 1");
        if (!step.contains("events")) step["events"] = json::array();
        StepPlace place{step["launch"].get<long long>(), step["frame"].get<unsigned long long>(), std::nullopt};
        for (std::size_t k = 0; k < step["events"].size(); ++k) {
            const json& e = step["events"][k];
            const std::string at = Checker::at(where + ".events", k);
            c.check(e, at, Want::Count);
            // Read only after the check for a count, so a negative number cannot turn into a huge
            // index.
            const auto i = e.get<std::size_t>();
            if (i >= trace.size())
                c.refuse(at, "event " + std::to_string(i) + " is not in the trace of " + std::to_string(trace.size()) +
                                 " events");
            // Indexes must rise strictly, so [4, 4] and [7, 4] are refused and last_event ends as
            // the step's greatest index, which trace_end_after relies on.
            if (place.last_event && i <= *place.last_event) c.refuse(at, "a step's events go in the trace's order");
            // Catches an event listed by two different steps; a repeat within one step is stopped
            // by the test above.
            if (event_step[i]) c.refuse(at, "event " + std::to_string(i) + " is a step's already");
            event_step[i] = s;
            place.last_event = i;
        }
        places.push_back(place);
    }
    for (std::size_t i = 0; i < trace.size(); ++i) {
        json& e = trace[i];
        // A "step" already in the event must match the steps' lists. Null there claims that no
        // step owns the event, while an absent field claims nothing and agrees with either.
        const bool agrees = !e.contains("step") || (e["step"].is_null() ? !event_step[i].has_value()
                                                                        : event_step[i] && e["step"] == *event_step[i]);
        if (!agrees)
            c.refuse(Checker::at("trace", i) + ".step",
                     "says " + shown(e["step"]) + ", but " +
                         (event_step[i] ? "step " + std::to_string(*event_step[i]) : std::string("no step")) +
                         " lists the event");
        // Afterwards each event has a "step", null when no step lists it.
        e["step"] = event_step[i] ? json(*event_step[i]) : json(nullptr);
    }

    // Reads the optional step of a failure, picture or ad snapshot. Absent and null both mean no
    // step; with 3 steps the indexes 0 to 2 pass and 3 is refused.
    auto check_step_index = [&](json& holder, const std::string& where) -> std::optional<std::size_t> {
        if (!holder.contains("step") || holder["step"].is_null()) return std::nullopt;
        c.check(holder["step"], where + ".step", Want::Count);
        const auto s = holder["step"].get<std::size_t>();
        if (s >= steps.size())
            c.refuse(where + ".step", "step " + std::to_string(s) + " is not one of the script's " +
                                          std::to_string(steps.size()) + " steps");
        return s;
    };
    // Settles how much of the trace came before a failure or an ad snapshot, and stores it in the
    // holder. The end is one past the last event, so a given value equal to the trace's size is
    // allowed.
    auto trace_end_of = [&](json& holder, const std::string& where, std::optional<std::size_t> step) {
        if (holder.contains("trace_end")) {
            c.check(holder["trace_end"], where + ".trace_end", Want::Count);
            if (holder["trace_end"].get<std::size_t>() > trace.size())
                c.refuse(where + ".trace_end", "beyond the trace of " + std::to_string(trace.size()) + " events");
            return holder["trace_end"].get<std::size_t>();
        }
        // In a trace of 30 events, a step whose last event is 11, with none later in the steps
        // before it, gives 12. With no step to go by, the whole trace counts and the end is 30.
        const std::size_t end = step ? trace_end_after(places, *step) : trace.size();
        holder["trace_end"] = end;
        return end;
    };

    for (std::size_t f = 0; f < failures.size(); ++f) {
        const std::string where = Checker::at("failures", f);
        json& failure = failures[f];
        c.fields(failure, where,
                 {{"kind", Want::Text, kRequired},
                  {"line", Want::Count, kRequired},
                  {"source", Want::Text, kRequired},
                  {"step", Want::Place},
                  {"expected", Want::Text},
                  {"found", Want::Text},
                  {"state", Want::Object},
                  {"shot", Want::Picture},
                  {"report", Want::Text},
                  {"trace_end", Want::Count}});
        c.one_of(failure["kind"], where + ".kind", {"expectation", "command"});
        if (failure.contains("state")) check_state(c, failure["state"], where + ".state");
        const auto step = check_step_index(failure, where);
        const std::size_t end = trace_end_of(failure, where, step);
        // The tail: the last events before the failure of the kinds that matter, oldest first.
        std::vector<std::size_t> tail;
        // Walks back from the end; testing before the decrement keeps the unsigned index from
        // wrapping when the end is 0. Events that do not matter are skipped and do not use up the
        // limit.
        for (std::size_t i = end; i-- > 0 && tail.size() < kFailureTraceTail;)
            if (event_matters(trace[i])) tail.push_back(i);
        // Turned round into trace order and stored as indexes into the trace. With an end of 5 and
        // a runner's note at 3, the walk collects 4, 2, 1, 0 and the field holds [0, 1, 2, 4].
        failure["trace_tail"] = json(std::vector<std::size_t>(tail.rbegin(), tail.rend()));
        if (!failure.contains("step")) failure["step"] = nullptr;
    }

    json& film = script["film"];
    for (std::size_t p = 0; p < film.size(); ++p) {
        const std::string where = Checker::at("film", p);
        json& picture = film[p];
        c.fields(picture, where,
                 {{"file", Want::Picture, kRequired},
                  {"launch", Want::Count, kRequired},
                  {"frame", Want::Count, kRequired},
                  {"game_time", Want::Seconds, kRequired},
                  {"step", Want::Place}});
        // A step given in the data is kept; only an absent or null one is worked out below.
        if (check_step_index(picture, where)) continue;
        // A picture belongs to the step that ran its frame: the first of its launch that ended at
        // or after it, else the launch's last step.
        const auto launch_of = picture["launch"].get<long long>();
        const auto frame = picture["frame"].get<unsigned long long>();
        std::optional<std::size_t> match;
        for (std::size_t s = 0; s < places.size(); ++s) {
            if (places[s].launch != launch_of) continue;
            // Set before the frame test, so it holds the launch's last step when none reached the
            // frame. For steps of one launch at frames 10, 20 and 30, a picture of frame 15 goes
            // to the one at 20 and a picture of frame 35 to the one at 30. A launch without steps
            // leaves null.
            match = s;
            if (places[s].frame >= frame) break;
        }
        picture["step"] = match ? json(*match) : json(nullptr);
    }

    json& ads = script["ads"];
    for (std::size_t a = 0; a < ads.size(); ++a) {
        const std::string where = Checker::at("ads", a);
        json& snapshot = ads[a];
        c.fields(snapshot, where,
                 {{"label", Want::Text, kRequired},
                  {"launch", Want::Count, kRequired},
                  {"frame", Want::Count, kRequired},
                  {"game_time", Want::Seconds},
                  {"step", Want::Place},
                  {"trace_end", Want::Count},
                  {"rows", Want::List, kRequired}});
        json& rows = snapshot["rows"];
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::string at = Checker::at(where + ".rows", r);
            c.fields(rows[r], at, {{"name", Want::Text, kRequired}, {"fields", Want::List, kRequired}});
            for (std::size_t k = 0; k < rows[r]["fields"].size(); ++k)
                c.fields(rows[r]["fields"][k], Checker::at(at + ".fields", k),
                         {{"name", Want::Text, kRequired}, {"value", Want::Text, kRequired}});
        }
        const auto step = check_step_index(snapshot, where);
        const std::size_t end = trace_end_of(snapshot, where, step);
        if (!snapshot.contains("step")) snapshot["step"] = nullptr;
        // Comes last, as it is given the rows checked above, the trace with its launches filled in
        // and the end just settled.
        snapshot["placements"] = ad_placements(rows, trace, snapshot["launch"].get<long long>(), end);
    }

    // The format's own fields are added at the end; the field table at the top does not accept
    // them from the caller.
    script["format"] = kReportFormatName;
    script["version"] = kReportFormatVersion;
    script["index"] = index;
    return script;
}

json script_summary(const json& script, const std::string& data_file) {
    std::string headline;
    if (script.contains("script_error")) {
        headline = first_line(script["script_error"].get<std::string>());
    } else if (script.contains("crash")) {
        headline = first_line(script["crash"].get<std::string>());
    } else if (!script["failures"].empty()) {
        const json& f = script["failures"][0];
        headline = "line " + std::to_string(f["line"].get<long long>()) + ": " + f["source"].get<std::string>();
        if (f.contains("found")) headline += " — found " + first_line(f["found"].get<std::string>());
    }
    // "failures", "steps", "events" and "pictures" are counts here, not the lists the script's own
    // data holds.
    return {{"index", script["index"]},
            {"file", script["file"]},
            {"status", script["status"]},
            {"duration", script["duration"]},
            {"launches", script["launches"]},
            {"expectations", script["expectations"]},
            {"failed_commands", script["failed_commands"]},
            {"failures", script["failures"].size()},
            {"steps", script["steps"].size()},
            {"events", script["trace"].size()},
            {"pictures", script["film"].size()},
            {"headline", headline},
            {"data", data_file}};
}

// The summaries are expected as script_summary made them: only their being a list is checked, and
// their fields are read directly.
json complete_run(json run, json summaries) {
    const Checker c("the run");
    c.fields(run, "",
             {{"command", Want::Text, kRequired},
              {"arguments", Want::List},
              {"seed", Want::Count, kRequired},
              {"flavor", Want::Text, kRequired},
              {"platform", Want::Text, kRequired},
              {"build_commit", Want::Optional},
              {"started", Want::Text, kRequired},
              {"duration", Want::Seconds, kRequired},
              {"options", Want::Object}});
    c.one_of(run["command"], "command", {"check", "play"});
    if (run.contains("arguments"))
        for (std::size_t i = 0; i < run["arguments"].size(); ++i)
            c.check(run["arguments"][i], Checker::at("arguments", i), Want::Text);
    if (run.contains("options"))
        for (const auto& [key, value] : run["options"].items()) c.check(value, "options." + key, Want::Scalar);
    // Compiled once and kept for later calls. The whole text has to match and the zone is
    // required, so a time without "Z" or an offset such as "+02:00" is refused.
    static const std::regex iso8601(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2}))");
    if (!std::regex_match(run["started"].get<std::string>(), iso8601))
        c.refuse("started", "expected a date and time as 2026-01-31T12:00:00Z, found " + shown(run["started"]));
    if (!summaries.is_array()) c.refuse("scripts", "expected a list");
    if (!run.contains("options")) run["options"] = json::object();
    if (!run.contains("build_commit")) run["build_commit"] = nullptr;

    // complete_script admits only these four statuses, so for its scripts the four counts add up
    // to the number of scripts.
    std::map<std::string, long long> by_status{{"passed", 0}, {"failed", 0}, {"script_error", 0}, {"crashed", 0}};
    long long held = 0, expectations = 0, failed_commands = 0, launches = 0;
    for (const json& s : summaries) {
        ++by_status[s["status"].get<std::string>()];
        // Scripts with 3 of 4 and 2 of 2 held give 5 of 6 for the run.
        held += s["expectations"]["held"].get<long long>();
        expectations += s["expectations"]["total"].get<long long>();
        failed_commands += s["failed_commands"].get<long long>();
        launches += s["launches"].get<long long>();
    }
    // Has to be built before the summaries are moved into the run below, since it asks for their
    // size.
    json totals = {{"scripts", summaries.size()},
                   {"passed", by_status["passed"]},
                   {"failed", by_status["failed"]},
                   {"script_error", by_status["script_error"]},
                   {"crashed", by_status["crashed"]},
                   {"expectations_held", held},
                   {"expectations", expectations},
                   {"failed_commands", failed_commands},
                   {"launches", launches}};
    run["format"] = kReportFormatName;
    run["version"] = kReportFormatVersion;
    run["totals"] = std::move(totals);
    run["scripts"] = std::move(summaries);
    return run;
}

}  // namespace runner
