/*
 * Turns a finished session into the JSON the report writer takes, and drives that writer through a
 * run. script_report_data walks the steps once, copying the events into one flat trace with the
 * runner's remarks in between. Along the way it fills two lookups, event number to trace position
 * and command to step, which failures and ad dumps then use to point into the trace and the steps.
 * RunReport hands over each script's data and then the run's; once a write fails it stays failed
 * and writes nothing more. Call prepare before a session, add after it, and forget_report_data
 * after add, since it drops what add reads.
 */
#include "runner/report/run_report.h"

#include <cmath>
#include <ctime>
#include <map>
#include <ostream>
#include <stdexcept>

#include "runner/report/build_commit/build_commit.h"
#include "runner/report/report_data.h"

namespace runner {

namespace {

using nlohmann::json;

// Seconds to the microsecond: 1.23456789 becomes 1.234568.
double rounded(double seconds) { return std::round(seconds * 1e6) / 1e6; }

// Whether a result is an expectation's: the rest are commands' (failed, or noticed).
bool is_expectation(const ExpectationResult& r) { return r.kind == StepKind::Expectation; }

// Each line of a message without the indentation the terminal's text gives it.
std::string unindented(const std::string& text) {
    // Lines with nothing but spaces are dropped as well, so "  a\n\n    b" becomes "a\nb". Tabs
    // are kept.
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        // find gives npos when no line break is left, and min turns that into the end of the text.
        // The last round then sets start to size() + 1, which ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        const std::size_t from = line.find_first_not_of(' ');
        if (from != std::string::npos) out += (out.empty() ? "" : "\n") + line.substr(from);
        start = end + 1;
    }
    return out;
}

// A fact that is not known leaves its key out, so a reader can tell it from a real zero.
json level_json(const LevelFacts& level) {
    json j = json::object();
    if (level.time_left) j["time_left"] = rounded(*level.time_left);
    if (level.health) j["health"] = *level.health;
    if (level.max_health) j["max_health"] = *level.max_health;
    // Counts below zero are no counts the format takes.
    const auto count = [&j](const char* name, const std::optional<std::int32_t>& v) {
        if (v && *v >= 0) j[name] = *v;
    };
    count("rivals", level.rivals);
    count("rivals_total", level.rivals_total);
    count("checkpoints", level.checkpoints);
    count("checkpoints_total", level.checkpoints_total);
    return j;
}

// Empty parts are left out; with none of them known the result is an empty object, not null.
json state_json(const ResultFacts& facts) {
    json state = json::object();
    if (!facts.scene.empty()) state["scene"] = facts.scene;
    if (facts.level) state["level"] = level_json(*facts.level);
    if (!facts.values.empty()) {
        json values = json::array();
        // Each inner pair begins with a string, which makes the library build an object here and
        // not an array of arrays.
        for (const NamedValue& v : facts.values) values.push_back({{"name", v.name}, {"value", v.value}});
        state["values"] = std::move(values);
    }
    return state;
}

// Rows and fields stay arrays of named entries: an object keyed by name would sort them and lose
// repeated names.
json rows_json(const std::vector<AdRow>& rows) {
    json out = json::array();
    for (const AdRow& row : rows) {
        json fields = json::array();
        for (const AdField& f : row.fields) fields.push_back({{"name", f.name}, {"value", f.value}});
        out.push_back({{"name", row.name}, {"fields", std::move(fields)}});
    }
    return out;
}

// The order of the tests decides: a script error comes before a crash, and a crash before whatever
// passed() says.
const char* status_of(const SessionReport& report) {
    if (!report.script_error.empty()) return "script_error";
    if (report.result.crashed) return "crashed";
    return report.result.passed() ? "passed" : "failed";
}

}  // namespace

json script_report_data(const SessionReport& report) {
    const SessionResult& result = report.result;
    json script = {{"file", report.name},
                   {"status", status_of(report)},
                   {"duration", rounded(std::max(0.0, report.wall_seconds))},
                   {"launches", std::max(0, result.launches)}};
    // A script that did not parse has no session to tell of, so its counts are 0 and the steps,
    // trace, failures, film and ads keys are absent.
    if (!report.script_error.empty()) {
        script["expectations"] = {{"held", 0}, {"total", 0}};
        script["failed_commands"] = 0;
        script["script_error"] = report.script_error;
        return script;
    }
    if (result.crashed) script["crash"] = result.crash_report.empty() ? "the launch died" : result.crash_report;

    // The trace: the session's events in order, and after each step's own the runner's remarks
    // during it. `at[i]` is where the session's event i went (at[size]: the end).
    const std::vector<engine::TraceEvent>& events = result.trace;
    json trace = json::array();
    std::vector<std::size_t> at(events.size() + 1, 0);
    std::size_t next = 0;
    // Copies events from `next` up to `end` and notes where each one lands; with an owner, the
    // positions are also listed as that step's. `next` never goes back and `end` is cut to the
    // number of events, so no event is copied twice and a range that overlaps or runs too far does
    // no harm.
    const auto emit_until = [&](std::size_t end, json* owner) {
        for (end = std::min(end, events.size()); next < end; ++next) {
            at[next] = trace.size();
            if (owner) owner->push_back(trace.size());
            trace.push_back(report_event(events[next]));
        }
    };
    std::map<std::int32_t, std::size_t> step_of_command;
    json steps = json::array();
    for (const StepRecord& s : result.steps) {
        // Events from before the step began go into the trace but belong to no step.
        emit_until(s.events_begin, nullptr);
        json owned = json::array();
        emit_until(s.events_end, &owned);
        for (const std::string& remark : s.remarks) {
            // The size before the push is the remark's own position. With three events and a step
            // that has events 0 and 1 and one remark, the trace is event 0, event 1, remark, event
            // 2; `at` ends as 0, 1, 3, 4 and the step owns positions 0, 1 and 2.
            owned.push_back(trace.size());
            trace.push_back({{"frame", s.frame},
                             {"game_time", rounded(s.game_time)},
                             {"real_time", rounded(s.real_time)},
                             {"kind", "runner"},
                             {"name", remark}});
        }
        json step = {{"line", std::max(0, s.line)},
                     {"command", s.text},
                     {"launch", std::max(1, s.launch)},
                     {"frame", s.frame},
                     {"game_time", rounded(s.game_time)},
                     {"real_time", rounded(s.real_time)},
                     {"result", "ok"},
                     {"events", std::move(owned)}};
        std::string message;
        // A failure outranks remarks: the step is then "failed" and its message has the failure
        // first and the remarks below it. Remarks alone make it a "note".
        if (s.outcome == StepOutcome::Failed) {
            step["result"] = "failed";
            message = unindented(s.failure);
        } else if (!s.remarks.empty()) {
            step["result"] = "note";
        }
        for (const std::string& remark : s.remarks) message += (message.empty() ? "" : "\n") + remark;
        // A step whose result is not "ok" gets a message even when there is no text for it.
        if (!message.empty() || step["result"] != "ok") step["message"] = message.empty() ? "failed" : message;
        if (!s.shot.empty()) step["shot"] = s.shot;
        if (!s.dump.empty()) step["dump"] = s.dump;
        // Taken before the push, so it is the index the step is about to get. If a command number
        // comes twice, the later step wins.
        step_of_command[s.command] = steps.size();
        steps.push_back(std::move(step));
    }
    // Events after the last step have no owner. They must be in before the end slot is set below,
    // or that slot would point short of the trace's end.
    emit_until(events.size(), nullptr);
    at[events.size()] = trace.size();
    // Turns a count of session events into an end position in the trace. Remarks put in before the
    // next event fall inside it: in the example above an end of 2 gives 3. A count beyond the
    // events gives the whole trace.
    const auto trace_end = [&](std::uint64_t end) { return at[std::min<std::uint64_t>(end, events.size())]; };

    int held = 0, total = 0, failed_commands = 0;
    json failures = json::array();
    for (const ExpectationResult& r : result.expectations) {
        const bool expectation = is_expectation(r);
        // Held and total count expectations alone; a command's result is counted only when it
        // failed.
        if (expectation) {
            ++total;
            if (r.passed) ++held;
        } else if (!r.passed) {
            ++failed_commands;
        }
        if (r.passed) continue;
        json failure = {
            {"kind", expectation ? "expectation" : "command"},
            {"line", std::max(0, r.line)},
            {"source", r.source},
            {"report", "FAILED " + r.file + ":" + std::to_string(r.line) + ": " + r.source + "\n  " + r.report}};
        // Without facts a failure keeps just its kind, line, source and report text, with no link
        // to a step or the trace.
        if (r.facts) {
            const ResultFacts& f = *r.facts;
            if (!f.expected.empty()) failure["expected"] = f.expected;
            if (!f.found.empty()) failure["found"] = expectation ? f.found : unindented(f.found);
            failure["state"] = state_json(f);
            if (!f.shot.empty()) failure["shot"] = f.shot;
            failure["trace_end"] = trace_end(f.trace_end);
            if (const auto s = step_of_command.find(f.command); s != step_of_command.end()) {
                failure["step"] = s->second;
                // A failure reported after its step was over (the film at the launch's end) fails it too.
                json& step = steps[s->second];
                // A step that already failed keeps its own message. Otherwise this one replaces
                // what was there, remarks included, cut before the screenshot line; when there is
                // no such line, find gives npos and substr takes the whole report.
                if (step["result"] != "failed") {
                    step["result"] = "failed";
                    step["message"] = unindented(r.report.substr(0, r.report.find("\n  screenshot")));
                }
            }
        }
        failures.push_back(std::move(failure));
    }

    json film = json::array();
    for (const FilmPicture& p : result.film)
        film.push_back({{"file", p.file},
                        {"launch", std::max(1, p.launch)},
                        {"frame", p.frame},
                        {"game_time", rounded(p.game_time)}});

    json ads = json::array();
    for (const AdSnapshot& a : result.ad_dumps) {
        json dump = {{"label", a.label},
                     {"launch", std::max(1, a.launch)},
                     {"frame", a.frame},
                     {"game_time", rounded(a.game_time)},
                     {"trace_end", trace_end(a.trace_end)},
                     {"rows", rows_json(a.rows)}};
        // A negative command stands for no step, so such a dump gets no "step" key whatever the
        // map holds.
        if (const auto s = step_of_command.find(a.command); a.command >= 0 && s != step_of_command.end())
            dump["step"] = s->second;
        ads.push_back(std::move(dump));
    }

    script["expectations"] = {{"held", held}, {"total", total}};
    script["failed_commands"] = failed_commands;
    // Moved in only now, because the failures loop above may still change a step's result and
    // message.
    script["steps"] = std::move(steps);
    script["trace"] = std::move(trace);
    script["failures"] = std::move(failures);
    script["film"] = std::move(film);
    script["ads"] = std::move(ads);
    return script;
}

// An unknown commit is written as null, so the key is there either way. The duration is held at
// zero or above and rounded to the millisecond: 1.23456 becomes 1.235.
json run_report_data(const RunFacts& run) {
    json j = {{"command", run.command},
              {"arguments", run.arguments},
              {"seed", run.seed},
              {"flavor", run.flavor},
              {"platform", run.platform},
              {"build_commit", run.build_commit ? json(*run.build_commit) : json(nullptr)},
              {"started", iso8601(run.started)},
              {"duration", std::round(std::max(0.0, run.duration) * 1000) / 1000},
              {"options", run.options}};
    return j;
}

std::string iso8601(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm utc{};
    // gmtime_r fills the local struct, where gmtime would use a buffer shared by the whole
    // process. The text is 20 characters for a four-digit year, so 32 bytes hold it.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::optional<std::string> build_commit() {
    const std::string commit = build_commit_text();
    if (commit.empty()) return std::nullopt;
    return commit;
}

const char* report_shots_name(ReportShots shots) {
    switch (shots) {
        case ReportShots::Full: return "full";
        case ReportShots::Small: return "small";
        case ReportShots::Off: return "off";
    }
    // Reached only by a value outside the enumerators.
    return "small";
}

std::optional<ReportShots> report_shots_named(const std::string& name) {
    // Compares with report_shots_name, so the spellings are kept in one place; the match is exact,
    // case included.
    for (ReportShots s : {ReportShots::Full, ReportShots::Small, ReportShots::Off})
        if (name == report_shots_name(s)) return s;
    return std::nullopt;
}

json session_report_options(const SessionOptions& session) {
    // Without a film file the interval listed is the report's own, not the film's.
    json options = {{"frame_rate", session.frame_rate},
                    {"film_interval", session.film_file.empty() ? session.report_film_interval : session.film_interval},
                    {"report_shots", report_shots_name(session.report_shots)}};
    // The width alone decides whether a size was set: 1280 and 720 give "1280x720", a width of 0
    // gives "1920x1080".
    options["screen"] = session.screen_width > 0
                            ? json(std::to_string(session.screen_width) + "x" + std::to_string(session.screen_height))
                            : json("1920x1080");
    return options;
}

// Members are built in the order they are declared, so the writer comes first: if it throws there
// is no RunReport, and the clock starts only once it exists.
RunReport::RunReport(const std::filesystem::path& dir, RunFacts facts)
    : m_writer(dir), m_facts(std::move(facts)), m_clock(std::chrono::steady_clock::now()) {}

void RunReport::prepare(SessionOptions& session, std::size_t index) const {
    session.report_folder = m_writer.dir();
    session.report_pictures = clear_script_pictures(m_writer.dir(), index);
}

bool RunReport::add(const SessionReport& report, std::ostream& err) {
    if (m_failed) return false;
    // Two levels are needed: the inner handler writes again, and an exception from that second
    // write can only be caught by a try around it.
    try {
        try {
            m_writer.add_script(script_report_data(report));
        } catch (const std::invalid_argument& refused) {
            // Data the runner made and the format does not take: the script still has its line.
            SessionReport lost;
            // Carries over only the name, the time and the launches, so none of the refused steps,
            // trace or results go in again; the reason shows as the crash text.
            lost.name = report.name;
            lost.wall_seconds = report.wall_seconds;
            lost.result.launches = report.result.launches;
            lost.result.crashed = true;
            lost.result.crash_report = std::string("the report of this script could not be kept: ") + refused.what();
            m_writer.add_script(script_report_data(lost));
        }
    } catch (const std::exception& e) {
        err << "the report " << m_writer.dir().string() << " is not written: " << e.what() << '\n';
        m_failed = true;
    }
    return !m_failed;
}

bool RunReport::finish(std::ostream& err) {
    if (m_failed) return false;
    // The steady clock keeps the duration right even if the system time is changed during the run.
    m_facts.duration = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_clock).count();
    try {
        m_writer.finish(run_report_data(m_facts));
    } catch (const std::exception& e) {
        err << "the report " << m_writer.dir().string() << " is not written: " << e.what() << '\n';
        m_failed = true;
    }
    return !m_failed;
}

void forget_report_data(SessionReport& report, std::size_t trace_tail) {
    SessionResult& r = report.result;
    r.steps = {};
    r.film = {};
    r.ad_dumps = {};
    for (ExpectationResult& x : r.expectations) x.facts.reset();
    // With 500 events and a tail of 200 the first 300 go. The size test is needed because a tail
    // longer than the trace would put the end of the range before its beginning.
    if (r.trace.size() > trace_tail) r.trace.erase(r.trace.begin(), r.trace.end() - std::ptrdiff_t(trace_tail));
}

}  // namespace runner
