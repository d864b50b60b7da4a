/*
 * Holds an inspected session and drives its launches, each a forked process reached over two
 * pipes. A line goes through run(), which checks it against the script so far, sends it with ask()
 * and files the messages that come back before the answer. The answer becomes the state shown, and
 * the line goes into the recording in a form that suits how it went. The launch process is forked
 * with copies of the script and the trace, so this side must append the same commands and events
 * for the next launch to start from them. When a launch ends or dies, finish_launch() empties its
 * pipe and reaps it.
 */
#include "runner/inspect/live_session.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runner/inspect/event_expectations.h"
#include "runner/inspect/launch_driver.h"
#include "runner/report/ad_table.h"
#include "runner/report/report_data.h"
#include "runner/script/command_registry.h"
#include "runner/script/commands/state.h"
#include "runner/script/commands/time.h"
#include "runner/script/launch_settings.h"
#include "runner/script/script_reader.h"
#include "runner/session/child_process.h"

namespace runner::inspector {

namespace {

// The name the inspector's lines carry in messages ("inspect:12: ..."): its recording, line by line.
constexpr const char* kFile = "inspect";

// Gives both the recording's first command and the script's, so the two start from the same
// flavor, platform and seed.
std::string launch_line(const SessionOptions& s) {
    return std::string("launch flavor=") + game::flavor_name(s.flavor) +
           " platform=" + engine::platform_kind_name(s.platform) + " seed=" + std::to_string(s.seed);
}

std::vector<std::string> header(const LiveOptions& o) {
    std::string replay = "wreckfield check FILE";
    for (const std::string& option : o.replay_options) replay += " " + option;
    std::vector<std::string> lines = {"Recorded with wreckfield inspect; replay it with `" + replay + "`."};
    if (o.fresh_phone)
        lines.push_back("It began on a new phone, as check gives each script: a replay's trace is the one seen live.");
    else
        lines.push_back(
            "It began on a phone used before (the inspector ran without --fresh): on the new phone check gives it, "
            "the game may go otherwise.");
    return lines;
}

// Keeps fd as a number of 1000 or more; every other descriptor above the standard three is closed
// by the caller once both are kept.
int keep(int fd) {
    // The copy gets the lowest free number from 1000 up, so two calls give, say, 1000 and 1001.
    // When the copy fails the descriptor stays where it is, and close_others() works with that
    // number as well.
    const int kept = ::fcntl(fd, F_DUPFD, 1000);
    return kept < 0 ? fd : kept;
}

// In the launch's process: closes every descriptor the inspector had open (the server's sockets,
// the pipes of other ends) but the two the launch talks on.
void close_others(int a, int b) {
    // For 1000 and 1001 this closes 3 to 999, nothing between the two, and 1002 upwards. The tests
    // keep a range from being asked for with its end before its start.
    const unsigned lo = unsigned(std::min(a, b)), hi = unsigned(std::max(a, b));
    if (lo > 3) ::close_range(3, lo - 1, 0);
    if (hi > lo + 1) ::close_range(lo + 1, hi - 1, 0);
    ::close_range(hi + 1, ~0U, 0);
}

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

nlohmann::json LineOutcome::to_json() const {
    return {{"ran", ran},     {"line", line},     {"error", error},      {"failures", failures},
            {"notes", notes}, {"frames", frames}, {"recorded", recorded}};
}

// The recording is built from m_options, as the parameter has been moved from by then; this needs
// m_options to be declared before m_recording.
LiveSession::LiveSession(LiveOptions options)
    : m_options(std::move(options)), m_recording(header(m_options), launch_line(m_options.session)) {
    const SessionOptions& s = m_options.session;
    m_launch_options = commands::Launch{s.flavor, s.platform, s.seed};
    m_script.file = kFile;
    // The launch line is in the recording already, so its number is one less than the next line's.
    m_script.commands.push_back(parse_command(launch_line(s), kFile, m_recording.next_line(false) - 1));
}

// Ends a launch that still runs by force, without its teardown; stop() is the normal way. The wait
// reaps the process, so none is left as a zombie.
LiveSession::~LiveSession() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
    }
    if (m_requests >= 0) ::close(m_requests);
    if (m_answers >= 0) ::close(m_answers);
}

// Entries are only ever appended, so a page can ask for those after the ones it has by their
// index.
void LiveSession::console(const std::string& kind, const std::string& text) {
    m_console.push_back({{"kind", kind}, {"text", text}, {"launch", m_launches}});
}

bool LiveSession::start() { return launch(); }

// Starts a launch and waits for its "ready" answer; true means that a launch runs and its first
// state has been taken. No launch may be running when this is called, since the pid and the pipes
// are overwritten.
bool LiveSession::launch() {
    int requests[2], answers[2];
    if (::pipe(requests) != 0) {
        m_launch_failure = "cannot make a pipe for the launch";
        return false;
    }
    if (::pipe(answers) != 0) {
        ::close(requests[0]);
        ::close(requests[1]);
        m_launch_failure = "cannot make a pipe for the launch";
        return false;
    }
    ++m_launches;
    // The index of this launch's first event in the trace of the whole session: after 40 events
    // from earlier launches it is 40.
    m_launch_start = m_trace.size();
    m_crash_sent = false;
    m_killed = false;
    m_launch_failure.clear();
    // A new stream, so that neither unread bytes nor an error of the last launch reach this one.
    m_stream = LaunchStream();
    // Forked from the session's one thread (runner/inspect/session_process.h): the launch starts
    // with no lock held by anyone, and with nothing open but its two pipes and the standard three.
    const pid_t pid = fork_child(4);
    if (pid == 0) {
        // The launch: a process group of its own, so a Ctrl-C in the terminal reaches the inspector
        // alone, which ends the launch as a launch ends.
        ::setpgid(0, 0);
        // The child inherits the inspector's signal handling, so each of the three is set anew
        // here. With SIGPIPE at its default, a write to a pipe the inspector has closed ends the
        // launch.
        std::signal(SIGINT, SIG_IGN);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGPIPE, SIG_DFL);
        ::close(requests[1]);
        ::close(answers[0]);
        const int in = keep(requests[0]), out = keep(answers[1]);
        close_others(in, out);
        // The status stays 4 when drive_launch throws. The child leaves by _exit below, so it
        // neither returns into the session's code nor runs the exit handlers it inherited.
        int status = 4;
        try {
            status = drive_launch(m_script, m_launch_options, m_trace, m_options.session, in, out);
        } catch (const std::exception& e) {
            send_message(out, LaunchFailedMessage{std::string("the launch stopped on an error: ") + e.what()});
        }
        ::_exit(status);
    }
    ::close(requests[0]);
    ::close(answers[1]);
    if (pid < 0) {
        ::close(requests[1]);
        ::close(answers[0]);
        m_launch_failure = "cannot start a launch process";
        console("crash", m_launch_failure);
        return false;
    }
    // This side has closed its copy of the end the launch writes to. While that copy was open, the
    // launch's death would not show as the end of the pipe, and ask() would go on waiting.
    m_pid = pid;
    m_requests = requests[1];
    m_answers = answers[0];
    console("launch", "launch " + std::to_string(m_launches));
    // The launch sends "ready" by itself, so nothing is asked, only read.
    std::optional<LaunchAnswer> ready = ask(nullptr, nullptr);
    if (!ready) {
        finish_launch(false);
        return false;
    }
    take_state(*ready);
    return true;
}

// Sends the request, unless it is null, and reads until an answer comes. Messages met on the way
// are filed in the session, and notes and failures also in the outcome when one is given. No value
// means that the launch is gone or cannot be read; the caller then calls finish_launch() to learn
// why.
std::optional<LaunchAnswer> LiveSession::ask(const nlohmann::json& request, LineOutcome* outcome) {
    if (!request.is_null() && !write_all(m_requests, encode_request(request))) return std::nullopt;
    // std::visit needs a call for each type a message can have, so those of no use here are empty.
    struct Handle {
        LiveSession& s;
        LineOutcome* outcome;
        void operator()(engine::TraceEvent&& e) {
            // The event is converted before it is moved away. Both lists grow together, so an
            // index the page has from the one finds the same event in the other.
            nlohmann::json event = report_event(e);
            event["launch"] = s.m_launches;
            s.m_report_trace.push_back(std::move(event));
            s.m_trace.push_back(std::move(e));
        }
        void operator()(NoteMessage&& m) {
            s.console("note", m.text);
            if (outcome) outcome->notes.push_back(m.text);
        }
        void operator()(ExpectationResult&& r) {
            // Expectations that hold leave no mark; a failed one goes to the console and into the
            // outcome.
            if (r.passed) return;
            const std::string text =
                "FAILED " + r.file + ":" + std::to_string(r.line) + ": " + r.source + "\n  " + r.report;
            s.console("failure", text);
            if (outcome) outcome->failures.push_back(text);
        }
        // Tells a kill by the crash command from any other SIGKILL when the launch is reaped.
        void operator()(CrashMessage&&) { s.m_crash_sent = true; }
        void operator()(LaunchFailedMessage&& m) {
            s.m_launch_failure = m.reason;
            s.console("crash", m.reason);
        }
        void operator()(ScriptEndMessage&&) {}
        // What a launch keeps for an HTML report; the inspector's launches keep none.
        void operator()(StepRecord&&) {}
        void operator()(FilmPicture&&) {}
        void operator()(AdSnapshot&&) {}
        // A balance job's messages, which a launch never sends.
        void operator()(PlayOrderMessage&&) {}
        void operator()(PlayDoneMessage&&) {}
        void operator()(PlayFailedMessage&&) {}
    };
    Handle handle{*this, outcome};
    char chunk[65536];
    while (true) {
        // Frames already in the buffer come before the wait: poll() knows only of bytes still in
        // the pipe, and one read may have brought several frames.
        while (std::optional<LaunchFrame> frame = m_stream.next()) {
            if (LaunchAnswer* answer = std::get_if<LaunchAnswer>(&*frame)) return std::move(*answer);
            std::visit(handle, std::move(std::get<ChildMessage>(*frame)));
        }
        // The error lasts until launch() replaces the stream, so finish_launch() does not read on
        // from it.
        if (!m_stream.error().empty()) {
            // A launch that sends what cannot be read is not listened to any more.
            m_launch_failure = "launch " + std::to_string(m_launches) + " sent " + m_stream.error();
            ::kill(m_pid, SIGKILL);
            return std::nullopt;
        }
        pollfd p{m_answers, POLLIN, 0};
        // Waits 100 ms at most, so the count of interrupts is looked at about ten times a second
        // even while a long step sends nothing.
        const int ready = ::poll(&p, 1, 100);
        if (m_options.interrupts && *m_options.interrupts >= 2 && m_pid > 0 && !m_killed) {
            // Asked twice to stop: the launch is not waited for.
            m_launch_failure =
                "launch " + std::to_string(m_launches) + " was killed: the inspector was asked twice to stop";
            ::kill(m_pid, SIGKILL);
            // Marks the kill as done so it is not repeated in the next rounds. The loop goes on,
            // to read what the launch wrote before it died, up to the end of the pipe.
            m_killed = true;
        }
        // A timeout and a poll() broken off by a signal both lead to another round.
        if (ready <= 0) continue;
        const ssize_t n = ::read(m_answers, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // 0 is the end of the pipe: the launch has closed its end, normally by exiting.
        if (n <= 0) return std::nullopt;
        m_stream.feed(std::string_view(chunk, std::size_t(n)));
    }
}

// The launch must be ending already, or this waits for it to do so. The pipe is emptied before
// waitpid(), because a launch blocked on a full pipe would not exit. Does nothing when no launch
// runs, so a second call does no harm.
void LiveSession::finish_launch(bool crash_asked) {
    if (m_pid < 0) return;
    // What the launch still says as it ends, to the end of its pipe: its teardown's notes and results.
    while (m_stream.error().empty() && ask(nullptr, nullptr)) {}
    ::close(m_requests);
    ::close(m_answers);
    m_requests = m_answers = -1;
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
    m_pid = -1;
    // All three must hold: a crash was asked for, the launch said it was about to crash, and
    // SIGKILL ended it. If the same signal comes during another command, it counts as a death.
    const bool killed_as_asked = crash_asked && m_crash_sent && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (killed_as_asked) {
        console("launch", "launch " + std::to_string(m_launches) + " was killed, as crash asks");
        return;
    }
    if (m_launch_failure.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        console("launch", "launch " + std::to_string(m_launches) + " ended");
        return;
    }
    // A reason found earlier, such as one the launch sent itself, says more than the exit status
    // and is kept. Without one the text is, for example, "launch 2 exited with status 4".
    if (m_launch_failure.empty()) {
        m_launch_failure =
            WIFSIGNALED(status)
                ? "launch " + std::to_string(m_launches) + " died on signal " + std::to_string(WTERMSIG(status)) +
                      " (" + strsignal(WTERMSIG(status)) + ")"
                : "launch " + std::to_string(m_launches) + " exited with status " + std::to_string(WEXITSTATUS(status));
        console("crash", m_launch_failure);
    }
}

// The step's events came before its answer and are in the trace by now, which the ad placements
// are worked out from. A field absent from the answer becomes an empty value, not what the last
// step left.
void LiveSession::take_state(const LaunchAnswer& answer) {
    const nlohmann::json& d = answer.data;
    m_clock = d.value("clock", nlohmann::json::object());
    m_tree = d.value("tree", nlohmann::json::array());
    m_picture = d.value("picture", nlohmann::json::object());
    m_level = d.value("level", nlohmann::json(nullptr));
    const nlohmann::json rows = d.value("ads", nlohmann::json::array());
    m_ads = {{"rows", rows},
             {"placements", ad_placements(rows, m_report_trace, m_launches, m_trace.size())},
             {"launch", m_launches},
             {"frame", m_clock.value("frame", 0)}};
    m_screen = answer.screen;
    m_view = answer.view;
    // Goes up with each state taken, even if the picture is the same, so a page can tell when to
    // fetch it again.
    ++m_screen_version;
}

// Says why the command cannot come next in the session, or gives an empty text when it can. The
// check covers the whole script with the command added, on a copy, so a refused command leaves the
// session's script as it was.
std::string LiveSession::script_error(const Command& c) const {
    if (c.is<commands::Launch>()) return "a session launches once, at its start: `relaunch` launches again";
    if (c.desc && c.desc->prepare)
        return c.name() + " sets the session up before its first launch, so a session under way cannot take it";
    Script probe = m_script;
    probe.commands.push_back(c);
    try {
        check_script(probe, LaunchSettings{m_options.session.platform, m_options.session.flavor});
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "";
}

// Runs one line as if it stood next in the script. A line refused before it is sent, or answered
// as an error, leaves ran false and is not recorded. One that ran may still have failures, and
// recorded then says whether a command for it went into the recording.
LineOutcome LiveSession::run(const std::string& raw) {
    LineOutcome out;
    const std::string text = trim(strip_comment(raw));
    out.line = text;
    if (m_stopped) {
        out.error = "the inspector has stopped";
        return out;
    }
    if (text.empty()) {
        out.error = "an empty line runs nothing";
        return out;
    }
    Command c;
    try {
        // Whether this is a frames command is not known before it is parsed, so the number given
        // here is provisional and is set again before the line is sent.
        c = parse_command(text, kFile, m_recording.next_line(false));
    } catch (const ScriptError& e) {
        out.error = e.what();
    }
    if (out.error.empty()) out.error = script_error(c);
    if (!out.error.empty()) {
        console("error", out.error);
        return out;
    }
    // After a launch has died, the next line that passes the checks starts a new one. If that
    // fails, the line has not run and is not added to the script.
    if (m_pid < 0 && !launch()) {
        out.error = "no launch runs: " + m_launch_failure;
        return out;
    }
    const auto* frames = c.get<commands::Frames>();
    c.line = m_recording.next_line(frames != nullptr);
    const nlohmann::json request = {{"op", "run"}, {"text", text}, {"file", kFile}, {"line", c.line}};
    const std::size_t events_before = m_trace.size();
    const bool ends_launch = c.is<commands::Relaunch>() || c.is<commands::Crash>();
    std::optional<LaunchAnswer> answer;
    // A relaunch or a crash has no answer, so what the launch still sends is read to the end of
    // its pipe. A failed write needs no care here: finish_launch() finds the same dead launch.
    if (ends_launch) {
        write_all(m_requests, encode_request(request));
        finish_launch(c.is<commands::Crash>());
    } else {
        answer = ask(request, &out);
    }
    out.ran = true;
    // The launch added the command to its own copy of the script; this adds it to the copy that
    // the next launch is forked with. It must come before launch() below, so that the new launch
    // counts the command as an earlier one's.
    m_script.commands.push_back(c);
    if (ends_launch) {
        m_recording.add(text);
        out.recorded = true;
        // The line itself has run and is recorded; an error here speaks of the new launch only.
        // The next line tries to start one again.
        if (!launch()) out.error = "the next launch did not start: " + m_launch_failure;
        return out;
    }
    if (!answer) {
        // The launch died in the step: the line is what killed it, so it stays, and the next line
        // runs in a new launch.
        finish_launch(false);
        m_recording.add(text);
        m_recording.add_comment("(the launch died on the line above: " + first_line(m_launch_failure) +
                                "; a replay stops there)");
        m_failing_lines.push_back(c.line);
        // The crash goes into the session's script but not into the recording: in the script, the
        // launch that died then ends before the commands of the next one.
        Command crash = parse_command("crash", kFile, c.line);
        m_script.commands.push_back(std::move(crash));
        out.recorded = true;
        out.failures.push_back(m_launch_failure);
        return out;
    }
    // The launch ran nothing, so the command added above is taken out again. The state stays as it
    // was, as an error answer carries none.
    if (answer->data.value("op", "") == "error") {
        out.ran = false;
        m_script.commands.pop_back();
        out.error = answer->data.value("message", "the launch refused the line");
        console("error", out.error);
        return out;
    }
    take_state(*answer);
    out.frames = answer->data.value("frames", 0LL);
    // Trace events count as an effect even when the step ran no frames.
    const bool traced = m_trace.size() > events_before;
    // How a line is recorded depends on what a replay needs. A line that held goes in as it is,
    // while a failed one must not take its effects out of the replay, or the lines after it would
    // meet another state.
    if (out.failures.empty()) {
        if (frames)
            m_recording.add_frames(frames->count);
        else
            m_recording.add(text);
        out.recorded = true;
    } else if (c.is<commands::Expect>()) {
        // An expectation that failed becomes a comment, so the replay does not fail on a guess
        // tried out here.
        m_recording.add_comment("did not hold here: " + text);
    } else if (c.is<commands::WaitFor>()) {
        // What a failed wait did is run frames: the replay runs the same ones and passes.
        m_recording.add_comment("did not hold within its time here: " + text + " (the frames it ran:)");
        // If the wait gave up after 300 frames, for instance, the recording gets 300 frames in its
        // place.
        m_recording.add_frames(out.frames);
        out.recorded = true;
    } else if (out.frames == 0 && !traced) {
        m_recording.add_comment("failed here before it did anything, left out: " + text);
    } else {
        // The line failed after it had run frames or traced events, so it stays with its effects,
        // and its number is listed as one that will fail.
        m_recording.add(text);
        m_recording.add_comment(
            "(the line above failed here, as it will in a replay: " + first_line(out.failures.front()) + ")");
        m_failing_lines.push_back(c.line);
        out.recorded = true;
    }
    return out;
}

// Takes two trips: the launch first names the script line that a click at this point makes, then
// run() runs it like a typed one. The click is thus recorded as a line. When there is no such
// line, the launch's note says why and nothing runs.
LineOutcome LiveSession::click(double x, double y) {
    LineOutcome out;
    // With no launch running a click is refused, where run() would start a new launch: the point
    // was chosen on the picture of one that is gone.
    if (m_stopped || m_pid < 0) {
        out.error = m_stopped ? "the inspector has stopped" : "no launch runs: " + m_launch_failure;
        return out;
    }
    std::optional<LaunchAnswer> answer = ask({{"op", "click"}, {"x", x}, {"y", y}}, &out);
    if (!answer) {
        finish_launch(false);
        out.error = "the launch died: " + m_launch_failure;
        return out;
    }
    const std::string line = answer->data.value("line", "");
    if (line.empty()) {
        const std::string note = answer->data.value("note", "");
        console("note", "click: " + note);
        out.notes.push_back(note);
        return out;
    }
    return run(line);
}

LineOutcome LiveSession::expect_event(std::size_t index) {
    // The index counts from the start of the session's trace; the start of the current launch is
    // passed along with it.
    const EventExpectation e = expectation_for_event(m_trace, index, m_launch_start, m_clock.value("scene", ""));
    if (e.line.empty()) {
        LineOutcome out;
        out.error = e.why;
        return out;
    }
    return run(e.line);
}

// Lets the launch end with its teardown and reads all it still sends, so the trace is complete
// when this returns. A second call does nothing, and lines and clicks are refused from then on.
void LiveSession::stop() {
    if (m_stopped) return;
    if (m_pid > 0) {
        write_all(m_requests, encode_request({{"op", "end"}}));
        finish_launch(false);
    }
    m_stopped = true;
    console("launch", "the inspector stopped");
}

// Events and console entries are sent from the given index on: with 42 events and a trace_from of
// 40, the last two go out. An index at or past the end gives an empty list, and the totals tell
// the page where to go on from. The recording is sent whole each time.
nlohmann::json LiveSession::state(std::size_t trace_from, std::size_t console_from) const {
    const SessionOptions& s = m_options.session;
    nlohmann::json events = nlohmann::json::array();
    for (std::size_t i = trace_from; i < m_report_trace.size(); ++i) events.push_back(m_report_trace[i]);
    nlohmann::json console = nlohmann::json::array();
    for (std::size_t i = console_from; i < m_console.size(); ++i) console.push_back(m_console[i]);
    nlohmann::json lines = nlohmann::json::array();
    for (const RecordedLine& l : m_recording.lines())
        lines.push_back({{"text", l.text}, {"comment", l.comment}, {"line", l.line}});
    return {
        {"session",
         {{"flavor", game::flavor_name(s.flavor)},
          {"platform", engine::platform_kind_name(s.platform)},
          {"seed", s.seed},
          {"frame_rate", s.frame_rate},
          {"data_folder", s.data_folder.string()},
          {"fresh", m_options.fresh_phone},
          {"launch", m_launches},
          {"running", m_pid > 0},
          {"stopped", m_stopped},
          {"failure",
           m_pid > 0 || m_launch_failure.empty() ? nlohmann::json(nullptr) : nlohmann::json(m_launch_failure)}}},
        {"clock", m_clock},
        {"picture", m_picture},
        {"screen", {{"version", m_screen_version}, {"view", !m_view.empty()}}},
        {"tree", m_tree},
        {"level", m_level},
        {"ads", m_ads},
        {"trace",
         {{"from", trace_from},
          {"total", m_report_trace.size()},
          {"launch_start", m_launch_start},
          {"events", std::move(events)}}},
        {"console", {{"from", console_from}, {"total", m_console.size()}, {"entries", std::move(console)}}},
        {"recording",
         {{"lines", std::move(lines)}, {"commands", m_recording.commands()}, {"failing", m_failing_lines}}},
    };
}

// Covers all launches of the session, one event to a line, each line with its line break; with no
// events the text is empty.
std::string LiveSession::trace_lines() const {
    std::string out;
    for (const engine::TraceEvent& e : m_trace) out += engine::format_trace_json(e) + "\n";
    return out;
}

}  // namespace runner::inspector
