/*
 * Plays one launch of a script and sends what happens to the parent process as messages. run goes
 * through begin, a step per command and then end, or through crash, which does not return. Trace
 * events go to m_events and to the parent at once; launches, steps and lost-write scans are
 * positions in m_events, so earlier events must stay in place. During a step m_command is its
 * command and m_step gathers failures and remarks, which end_step sends and clears.
 */
#include "runner/session/launch_context.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <memory>
#include <sstream>

#include "engine/core/similar_names.h"
#include "engine/platform/screen.h"
#include "runner/pictures/shots.h"
#include "runner/report/report_data.h"
#include "runner/script/commands/launches.h"
#include "runner/script/commands/state.h"
#include "runner/session/ad_dump.h"
#include "runner/session/child_messages.h"
#include "runner/session/level_view.h"
#include "runner/session/screen_dump.h"

namespace runner {

namespace {

// Sends every trace event to the parent as it happens and keeps it for expectations.
class PipeSink final : public engine::TraceSink {
public:
    // The sink refers to the LaunchContext's own event list, so that list has to outlive the
    // world: the teardown in end still traces into it.
    PipeSink(int fd, std::vector<engine::TraceEvent>& events) : m_fd(fd), m_events(events) {}
    void write(const engine::TraceEvent& e) override {
        m_events.push_back(e);
        send_message(m_fd, e);
    }

private:
    int m_fd;
    std::vector<engine::TraceEvent>& m_events;
};

// Compares a slash path with the names of the object and its parents, from the last part upwards.
// The path need not start at the root: 'Panel/Close' fits an object at Root/Panel/Close, but
// 'Root/Close' does not, as no level may be skipped.
bool matches(const engine::GameObject& go, const std::string& name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        parts.push_back(name.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    const engine::Transform* t = &go.transform();
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!t || t->name() != *it) return false;
        t = t->parent();
    }
    return true;
}

std::string trimmed(const std::string& text) {
    const std::size_t from = text.find_first_not_of(' ');
    return from == std::string::npos ? std::string() : text.substr(from);
}

}  // namespace

LaunchContext::LaunchContext(const LaunchPlan& plan, const SessionOptions& options, int fd)
    : m_plan(plan), m_options(options), m_fd(fd) {
    // Earlier launches' events come first, so their marks can still be found and positions count
    // through the whole session. After 120 earlier events this launch starts at 120.
    if (plan.earlier) m_events = *plan.earlier;
    m_launch_start = m_events.size();
    // One more launch after each relaunch or crash before this one.
    for (std::size_t i = 0; i < plan.first && i < plan.script->commands.size(); ++i) {
        const Command& c = plan.script->commands[i];
        if (c.is<commands::Relaunch>() || c.is<commands::Crash>()) ++m_launch_number;
    }
}

int LaunchContext::run() {
    if (!begin()) return 4;
    for (std::size_t i = m_plan.first; i < m_plan.last; ++i) {
        const Command& c = m_plan.script->commands[i];
        if (c.is<commands::Relaunch>()) break;
        if (c.is<commands::Crash>()) crash();
        if (c.desc) step(c);
    }
    // What the teardown lost belongs to the launch's last line, reported without a screen to show.
    const std::size_t last = std::min(m_plan.last, m_plan.script->commands.size());
    // When the plan covers no command there is no line to charge a lost write to, and end gets
    // null.
    end(last > m_plan.first ? &m_plan.script->commands[last - 1] : nullptr);
    return 0;
}

bool LaunchContext::begin() {
    game::LaunchOptions lo;
    lo.flavor = m_plan.launch.flavor.value_or(m_options.flavor);
    lo.platform = m_plan.launch.platform.value_or(m_options.platform);
    m_platform = lo.platform;
    lo.seed = m_plan.launch.seed.value_or(m_options.seed);
    lo.data_folder = m_options.data_folder;
    lo.frame_step = m_options.frame_rate > 0 ? 1.0 / m_options.frame_rate : 1.0 / 60.0;
    lo.privacy_passphrase = m_options.privacy_passphrase;
    lo.assets_folder = m_options.assets_folder;
    try {
        m_launch = game::launch(lo, [this](engine::World& world, standins::host::HostStandIn& host) {
            world.trace().add_sink(std::make_shared<PipeSink>(m_fd, m_events));
            if (m_options.screen_width > 0) world.screen().set_size(m_options.screen_width, m_options.screen_height);
            LaunchSetup setup{world, host};
            // Set-up commands hold for the whole session: earlier launches' ones are applied again,
            // and session-wide ones wherever they stand.
            for (std::size_t i = 0; i < m_plan.script->commands.size(); ++i) {
                const Command& c = m_plan.script->commands[i];
                // With first at 4, a plain set-up at index 2 is applied here, one at index 6 waits
                // for its own step, and a session-wide one at index 6 is applied here too.
                if (c.desc && c.desc->setup && (i < m_plan.first || c.desc->session_wide)) c.desc->setup(setup, c);
            }
        });
    } catch (const std::exception& e) {
        send_message(m_fd, LaunchFailedMessage{std::string("the launch failed: ") + e.what()});
        return false;
    }
    watch_level(world());
    start_film(*this);
    // Starts at the launch's first event, not at the current end, so that the first step reports
    // writes lost while the game launched.
    m_seen = m_launch_start;
    // Comes before the launch's own step is closed, so that with a report the text becomes a
    // remark of that step.
    if (m_platform == engine::PlatformKind::Desktop)
        note(
            "platform desktop: this launch has no host activity. Every host call fails as a missing host method "
            "(the game logs its \"接口：…没有实现\" line) and none is traced as a host call; host set-up (host …) "
            "answers nothing; send and message still deliver their object messages.");
    // The line that started this launch is its first step: the launch's own events.
    if (reporting()) end_step(m_plan.first - 1, m_launch_start);
    // The label of the ad layer's dump at this launch's end.
    const bool last_launch = m_plan.last >= m_plan.script->commands.size() &&
                             !m_plan.script->commands.back().is<commands::Relaunch>() &&
                             !m_plan.script->commands.back().is<commands::Crash>();
    // Both crash and end label their last ad dump with this. A script that finishes with a
    // Relaunch or Crash gets the numbered form, as in 'end of launch 2'.
    m_end_label = last_launch ? "end of the script" : "end of launch " + std::to_string(m_launch_number);
    return true;
}

// A CommandFailure thrown by the command becomes a failed result and does not stop the script: its
// step is still recorded and run goes on with the next command.
void LaunchContext::step(const Command& c) {
    // Writes lost while the game launched, or between commands, belong to the next command.
    report_lost_writes(m_seen, c);
    m_seen = m_events.size();
    m_command = &c;
    m_step = {};
    const std::size_t begin = m_events.size();
    // The script's actions appear in the output where they happen; expectations speak only
    // when they fail.
    if (c.desc->echo) print("> " + c.text);
    try {
        if (c.desc->execute) c.desc->execute(*this, c);
        // begin has already applied session-wide set-up, and without this test it would be applied
        // a second time.
        if (c.desc->setup && !c.desc->session_wide) {
            LaunchSetup here = setup();
            c.desc->setup(here, c);
        }
    } catch (const CommandFailure& f) {
        report(c, false, f.message, f.expected, f.found);
    }
    report_lost_writes(m_seen, c);
    m_seen = m_events.size();
    // The index comes from the command's address, so c has to be the script's own element and not
    // a copy.
    if (reporting()) end_step(std::size_t(&c - m_plan.script->commands.data()), begin);
    m_command = nullptr;
}

void LaunchContext::crash() {
    // Nothing can be sent after SIGKILL, so the film is finished and the last ad dump sent first,
    // with CrashMessage after them.
    finish_film(*this);
    if (reporting()) send_ad_dump(m_end_label, -1);
    send_message(m_fd, CrashMessage{});
    // As the system killing the app: no destroy calls, no clean close of anything.
    std::raise(SIGKILL);
    std::abort();  // SIGKILL cannot be caught; this only tells the compiler so
}

void LaunchContext::end(const Command* last) {
    m_command = nullptr;
    finish_film(*this);
    // The dump reads the world and has to come before the reset. The scan for lost writes comes
    // after it, because the destroy calls can still write settings.
    if (reporting()) send_ad_dump(m_end_label, -1);
    m_launch.world.reset();  // a normal end: every object gets its disable and destroy calls
    if (last) report_lost_writes(m_seen, *last);
}

void LaunchContext::report_lost_writes(std::size_t from, const Command& at) {
    for (std::size_t i = from; i < m_events.size(); ++i) {
        const engine::TraceEvent& e = m_events[i];
        if (e.kind != engine::TraceKind::SettingsWrite || e.ok) continue;
        ExpectationResult result;
        result.file = at.file;
        result.line = at.line;
        result.source = at.text;
        result.kind = StepKind::Command;  // whatever the line is, the loss is no expectation's
        result.report = "a settings write was lost: " + engine::format_trace_text(e);
        if (reporting()) {
            // Once end has reset the world, facts_of and describe_failure have nothing to read, so
            // only the facts that need no world are filled in.
            if (m_launch.world) {
                result.facts = facts_of(at, false, "", result.report);
                // Between commands m_command is null, so a loss found then enters no step's record
                // and is sent only as a result of its own.
                if (&at == m_command) {
                    m_step.failed = true;
                    m_step.failure += (m_step.failure.empty() ? "" : "\n") + result.report;
                }
            } else {
                // Past its world a report knows which line it was and where in the trace.
                ResultFacts& facts = result.facts.emplace();
                facts.command = std::int32_t(&at - m_plan.script->commands.data());
                facts.trace_end = m_events.size();
                facts.found = result.report;
            }
        }
        if (m_launch.world) describe_failure(at, result);
        send_message(m_fd, result);
    }
}

// Unlike print, this also leaves the text among the step's remarks when reporting, which turns the
// outcome of a step without failures from Ok into Note.
void LaunchContext::note(const std::string& text) {
    send_message(m_fd, NoteMessage{text});
    if (reporting()) m_step.remarks.push_back(trimmed(text));
}

void LaunchContext::print(const std::string& text) { send_message(m_fd, NoteMessage{text}); }

void LaunchContext::report(const Command& c, bool passed, const std::string& message, const std::string& expected,
                           const std::string& found) {
    ExpectationResult result;
    result.file = c.file;
    result.line = c.line;
    result.source = c.text;
    result.kind = c.is<commands::Expect>() ? StepKind::Expectation : StepKind::Command;
    result.passed = passed;
    result.report = message;
    if (reporting()) {
        // A failure that names no found value shows its message there, such as the 'no object is
        // named' text from resolve.
        result.facts = facts_of(c, passed, expected, found.empty() && !passed ? message : found);
        if (!passed && &c == m_command) {
            m_step.failed = true;
            m_step.failure += (m_step.failure.empty() ? "" : "\n") + message;
        }
    }
    if (!passed) describe_failure(c, result);
    send_message(m_fd, result);
}

// Speaks for the current command, so it belongs inside a step. The result counts as passed.
void LaunchContext::notice(const std::string& message) {
    ExpectationResult result;
    result.file = command().file;
    result.line = command().line;
    result.source = command().text;
    result.kind = StepKind::Notice;
    result.passed = true;
    result.report = message;
    if (reporting()) {
        result.facts = facts_of(command(), true, "", "");
        m_step.remarks.push_back(command().text + ": " + message);
    }
    send_message(m_fd, result);
}

void LaunchContext::describe_failure(const Command& c, ExpectationResult& result) {
    // A picture that cannot be written must not hide the failure itself, so its error joins the
    // report text and the rest is still gathered.
    try {
        result.shot = failure_shot(*this, c);
    } catch (const std::exception& e) {
        result.report += std::string("\n  screenshot not written: ") + e.what();
    }
    engine::World& w = world();
    result.state = describe_level(w);
    if (result.state.empty()) result.state = describe_panels(w);
    // Walks back from the newest event until enough are picked; inserting at the front leaves them
    // oldest first. An empty trace ends the loop at once.
    for (std::size_t i = m_events.size(); i-- > 0 && result.recent.size() < kFailureRecentEvents;)
        if (event_matters(m_events[i])) result.recent.insert(result.recent.begin(), m_events[i]);
    // Keeps the unsigned subtraction from wrapping in a short trace: were the limit 10, 25 events
    // would start the tail at 15, and 4 events at 0.
    const std::size_t from = m_events.size() > kFailureTailEvents ? m_events.size() - kFailureTailEvents : 0;
    result.tail.assign(m_events.begin() + std::ptrdiff_t(from), m_events.end());
    result.screen = dump_screen(w);
}

void LaunchContext::report_expectation(bool passed, const std::string& expected, const std::string& found) {
    report(command(), passed, passed ? "" : "expected " + expected + "\n  found: " + found, expected, found);
}

// ---- the report ---------------------------------------------------------------------------

ResultFacts LaunchContext::facts_of(const Command& c, bool passed, const std::string& expected,
                                    const std::string& found) {
    ResultFacts facts;
    facts.expectation = c.is<commands::Expect>();
    facts.command = std::int32_t(&c - m_plan.script->commands.data());
    facts.trace_end = m_events.size();
    // A pass needs only its place in the script and the trace; the scene, the level and the
    // picture are gathered for failures alone.
    if (passed) return facts;
    facts.expected = expected;
    facts.found = found;
    if (const engine::Scene* scene = world().active_scene()) facts.scene = scene->name();
    facts.level = level_facts(world());
    facts.values = level_values(world());
    facts.shot = report_failure_shot(*this, std::size_t(facts.command));
    return facts;
}

void LaunchContext::end_step(std::size_t index, std::size_t events_begin) {
    const Command& c = m_plan.script->commands[index];
    StepRecord step;
    step.command = std::int32_t(index);
    step.line = c.line;
    step.text = c.text;
    step.launch = m_launch_number;
    const engine::Time& time = world().time();
    step.frame = time.frame_count();
    step.game_time = time.time();
    step.real_time = time.realtime_since_startup();
    step.shot = report_step_shot(*this, index);
    step.dump = dump_screen(world());
    // A failure outranks remarks. This has to be decided before the two moves below, which take
    // the texts it looks at.
    step.outcome = m_step.failed ? StepOutcome::Failed : m_step.remarks.empty() ? StepOutcome::Ok : StepOutcome::Note;
    step.failure = std::move(m_step.failure);
    step.remarks = std::move(m_step.remarks);
    // The range is half-open: 40 to 43 means events 40, 41 and 42, and equal ends mean the step
    // traced nothing.
    step.events_begin = events_begin;
    step.events_end = m_events.size();
    m_step = {};
    send_message(m_fd, step);
}

void LaunchContext::send_ad_dump(const std::string& label, std::int32_t command) {
    AdSnapshot dump;
    dump.label = label;
    dump.launch = m_launch_number;
    dump.command = command;
    dump.frame = world().time().frame_count();
    dump.game_time = world().time().time();
    dump.trace_end = m_events.size();
    dump.rows = ad_layer_state(world());
    send_message(m_fd, dump);
}

void LaunchContext::keep_film_picture(const std::string& file, std::uint64_t frame, double game_time) {
    send_message(m_fd, FilmPicture{file, std::int32_t(m_launch_number), frame, game_time});
}

void LaunchContext::keep_ad_dump() {
    // No command is current outside a step, so a dump asked for there is dropped.
    if (!reporting() || !m_command) return;
    send_ad_dump("dump ads, line " + std::to_string(m_command->line),
                 std::int32_t(m_command - m_plan.script->commands.data()));
}

// ---- objects ----------------------------------------------------------------------------------

std::string LaunchContext::path_of(const engine::GameObject& go) {
    std::string path = go.name();
    for (const engine::Transform* t = go.transform().parent(); t; t = t->parent()) path = t->name() + "/" + path;
    return path;
}

// Inactive objects count, so a script can name a hidden panel, but objects already waiting to be
// destroyed do not.
std::vector<engine::GameObject*> LaunchContext::find_objects(const std::string& name) {
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* go : world().all_objects(engine::IncludeInactive::Yes))
        if (!go->is_pending_destroy() && matches(*go, name)) found.push_back(go);
    return found;
}

std::string LaunchContext::similar_objects(const std::string& name, bool active_only) {
    // Only the last part of a path is compared: 'Shop/BuyButton' gives 'BuyButton'. Without a
    // slash rfind returns npos, and adding 1 wraps to 0, which keeps the whole name.
    const std::string leaf = name.substr(name.rfind('/') + 1);
    std::vector<engine::GameObject*> objects;
    std::vector<std::string> names;
    for (engine::GameObject* go : world().all_objects(engine::IncludeInactive::Yes)) {
        if (active_only && !go->active_in_hierarchy()) continue;
        objects.push_back(go);
        names.push_back(go->name());
    }
    // Names that hold the leaf or lie inside it, and those a typing mistake most likely came from
    // (the case, a few edits).
    const std::vector<std::string> near = engine::closest_names(leaf, names, 3);
    std::string similar;
    for (engine::GameObject* go : objects) {
        const std::string& n = go->name();
        if (n.find(leaf) != std::string::npos || leaf.find(n) != std::string::npos ||
            std::find(near.begin(), near.end(), n) != near.end())
            similar += "\n    " + path_of(*go);
    }
    return similar;
}

// Returns an object only when the name fits exactly one. Otherwise it throws, and a step turns
// that into a failed result listing the candidates' full paths.
engine::GameObject& LaunchContext::resolve(const std::string& name) {
    const std::vector<engine::GameObject*> found = find_objects(name);
    if (found.size() == 1) return *found.front();
    std::string message;
    if (found.empty()) {
        message = "no object is named '" + name + "'";
        const std::string similar = similar_objects(name);
        message += similar.empty() ? " (and none has a similar name)" : "; candidates:" + similar;
    } else {
        message = "'" + name + "' names " + std::to_string(found.size()) + " objects; use a path:";
        for (engine::GameObject* go : found) message += "\n    " + path_of(*go);
    }
    throw CommandFailure{message};
}

Reach LaunchContext::operate(std::function<Reach()> event) {
    // Holds the answer for an event that did not run in this frame. It is shared with the queued
    // function, so that one run later would still write to live memory after operate has returned.
    auto reach = std::make_shared<Reach>(Reach{false, "the frame ran before the event could"});
    world().queue_input([reach, event = std::move(event)] { *reach = event(); });
    world().step_frame();
    return *reach;
}

// ---- the trace --------------------------------------------------------------------------------

std::size_t LaunchContext::since_index(const std::string& label) const {
    if (label.empty()) return m_launch_start;
    // Searches from the end, so the latest of several marks with one label counts, and marks of
    // earlier launches are found too. A mark at 12 gives 13, the first event after it.
    for (std::size_t i = m_events.size(); i-- > 0;)
        if (m_events[i].kind == engine::TraceKind::Mark && m_events[i].name == label) return i + 1;
    throw CommandFailure{"no mark named '" + label + "' in this session"};
}

bool LaunchContext::holds(const Expectation& x, std::string& found) {
    // An expectation that nothing can check fails with an explanation instead of passing
    // unnoticed.
    if (!x.desc || !x.desc->check) {
        found = "the expectation '" + x.source + "' has nothing to check it";
        return false;
    }
    return x.desc->check(*this, x, found);
}

}  // namespace runner
