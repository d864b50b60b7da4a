/*
 * Runs a script as a series of child processes, one for each launch, and gathers what they send
 * into one SessionResult. run_session cuts the script after each Relaunch or Crash, forks a child
 * for each piece and reaps it before the next starts. read_launch prints a child's messages and
 * stores them, while keep_step, keep_ad_dump and check_facts test that their positions fit the
 * trace received so far. The first launch that fails ends the session, with the results gathered
 * until then kept.
 */
#include "runner/session/session.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ostream>
#include <sys/wait.h>
#include <unistd.h>

#include "runner/report/check_report.h"
#include "runner/report/trace_output.h"
#include "runner/script/command_registry.h"
#include "runner/session/child_messages.h"
#include "runner/session/child_process.h"
#include "runner/session/launch_runner.h"
#include "runner/session/message_channel.h"

namespace runner {

namespace {

// What one launch said about its own end. run_session weighs it against the child's wait status,
// since a request to crash excuses a death by SIGKILL and no other.
struct LaunchOutcome {
    bool crash_requested = false;
    bool failed_to_start = false;
    std::string failure;
    ReadEnd end;
    std::string misfit;  // a record of the report that did not fit the session
};

// Reads the child's messages until its end (or one that is malformed), handling
// each one as it arrives. `first` is the command the launch starts with, its step the launch's.
LaunchOutcome read_launch(MessageChannel& channel, const Script& script, std::size_t first, SessionResult& result,
                          const SessionOptions& options, std::ostream& out) {
    LaunchOutcome outcome;
    // std::visit needs an overload here for each type a ChildMessage can hold, so a new message
    // type has to be given one. The members are references into read_launch's caller and its
    // outcome, and are used only while the channel is read.
    struct Handle {
        LaunchOutcome& outcome;
        const Script& script;
        std::size_t first;
        SessionResult& result;
        const SessionOptions& options;
        std::ostream& out;
        // Keeps the first misfit, as later ones may only follow from it. Reading goes on, and the
        // misfit becomes the outcome's error once the messages end.
        void misfit(const std::string& why) {
            if (outcome.misfit.empty()) outcome.misfit = why;
        }
        void operator()(engine::TraceEvent&& e) {
            print_event(out, options.format, e);
            // Steps, results and ad dumps refer to positions in this trace, so a child has to send
            // its events before the message that points at them.
            result.trace.push_back(std::move(e));
        }
        void operator()(NoteMessage&& m) { print_note(out, options.format, m.text); }
        void operator()(ExpectationResult&& r) {
            if (r.facts) {
                std::string why = check_facts(result, *r.facts);
                // The cast turns a negative number into a huge one, so this one test refuses both
                // ends of the range.
                if (why.empty() && std::size_t(r.facts->command) >= script.commands.size())
                    why =
                        "a result of command " + std::to_string(r.facts->command) + ", which the script does not have";
                if (!why.empty()) return misfit(why);
            }
            OutputOptions shown;
            shown.verbosity = options.verbosity;
            if (const std::string text = step_text(r, shown); !text.empty()) print_note(out, options.format, text);
            // A result is kept even when the verbosity leaves it no text to print.
            result.expectations.push_back(std::move(r));
        }
        void operator()(CrashMessage&&) { outcome.crash_requested = true; }
        void operator()(LaunchFailedMessage&& m) {
            outcome.failed_to_start = true;
            outcome.failure = std::move(m.reason);
        }
        // Sent only by a script's process under check; a launch has no business sending it.
        void operator()(ScriptEndMessage&&) {}
        // Nor a balance job's messages.
        void operator()(PlayOrderMessage&&) { misfit("a message that only a balance run sends"); }
        void operator()(PlayDoneMessage&&) { misfit("a message that only a balance run sends"); }
        void operator()(PlayFailedMessage&&) { misfit("a message that only a balance run sends"); }
        void operator()(StepRecord&& s) {
            // run_session raises `launches` before it reads, so during the reading it is the
            // number of this launch, counted from 1.
            if (s.launch != result.launches)
                return misfit("a step of launch " + std::to_string(s.launch) + " from launch " +
                              std::to_string(result.launches));
            if (std::size_t(s.command) >= script.commands.size())
                return misfit("a step of command " + std::to_string(s.command) + ", which the script does not have");
            // The script says what the line is; the launch's step also holds the end of the launch
            // before it, which its relaunch caused.
            const Command& c = script.commands[std::size_t(s.command)];
            s.line = c.line;
            s.text = c.text;
            // With `first` 5 the launch's step is command 4. If the last kept step ended at event
            // 40 and this one begins at 46, it is moved back to 40 and takes events 40 to 45 as
            // well. A range that begins after its end is left as it is, so that keep_step refuses
            // it; moved back, it could pass for a good one.
            if (std::size_t(s.command) + 1 == first && s.events_begin <= s.events_end)
                s.events_begin = std::min(s.events_begin, result.steps.empty() ? 0 : result.steps.back().events_end);
            if (std::string why = keep_step(result, std::move(s)); !why.empty()) misfit(why);
        }
        void operator()(FilmPicture&& p) {
            if (p.launch != result.launches)
                return misfit("a film picture of launch " + std::to_string(p.launch) + " from launch " +
                              std::to_string(result.launches));
            result.film.push_back(std::move(p));
        }
        void operator()(AdSnapshot&& a) {
            if (a.launch != result.launches)
                return misfit("an ad layer dump of launch " + std::to_string(a.launch) + " from launch " +
                              std::to_string(result.launches));
            // A negative command is accepted here, unlike in a step: only a dump that names a
            // command is held to the script's range.
            if (a.command >= 0 && std::size_t(a.command) >= script.commands.size())
                return misfit("an ad layer dump at command " + std::to_string(a.command) +
                              ", which the script does not have");
            if (std::string why = keep_ad_dump(result, std::move(a)); !why.empty()) misfit(why);
        }
    };
    Handle handle{outcome, script, first, result, options, out};
    outcome.end = channel.read_all([&handle](ChildMessage&& m) { std::visit(handle, std::move(m)); });
    // What does not fit is read as a malformed message: the launch is not listened to any more.
    if (outcome.end.error.empty() && !outcome.misfit.empty()) outcome.end.error = outcome.misfit;
    out.flush();
    return outcome;
}

}  // namespace

// Each comparison adds 0 or 1. Commands are in the same list as expectations, so the kind has to
// be tested too: two passed expectations, one failed and one passed command give 2 held out of 3.
int SessionResult::expectations_held() const {
    int n = 0;
    for (const ExpectationResult& s : expectations) n += s.kind == StepKind::Expectation && s.passed;
    return n;
}

int SessionResult::expectations_total() const {
    int n = 0;
    for (const ExpectationResult& s : expectations) n += s.kind == StepKind::Expectation;
    return n;
}

int SessionResult::failed_commands() const {
    int n = 0;
    for (const ExpectationResult& s : expectations) n += s.kind == StepKind::Command && !s.passed;
    return n;
}

// Adds the step and returns an empty text, or returns the reason and leaves `result` alone. A
// range excludes its end: events 3 to 5 are events 3 and 4, and 3 to 3 is a step with none.
std::string keep_step(SessionResult& result, StepRecord step) {
    if (step.events_begin > step.events_end || step.events_end > result.trace.size())
        return "a step whose events " + std::to_string(step.events_begin) + " to " + std::to_string(step.events_end) +
               " are not in the trace of " + std::to_string(result.trace.size());
    if (!result.steps.empty()) {
        const StepRecord& last = result.steps.back();
        // Command numbers must rise but may leave gaps, while many steps may share a launch. A
        // step may begin exactly where the last one ended.
        if (step.command <= last.command) return "a step of a command that ran before the step before it";
        if (step.launch < last.launch) return "a step of a launch before the step before it";
        if (step.events_begin < last.events_end) return "a step whose events are the step before its";
    }
    result.steps.push_back(std::move(step));
    return "";
}

// A `trace_end` equal to the size of the trace is accepted: it stands just after the last event
// received.
std::string keep_ad_dump(SessionResult& result, AdSnapshot dump) {
    if (dump.trace_end > result.trace.size())
        return "an ad layer dump at event " + std::to_string(dump.trace_end) + " of a trace of " +
               std::to_string(result.trace.size());
    result.ad_dumps.push_back(std::move(dump));
    return "";
}

// Tests the position only; the command number is tested by the caller, which has the script.
std::string check_facts(const SessionResult& result, const ResultFacts& facts) {
    if (facts.trace_end > result.trace.size())
        return "a result at event " + std::to_string(facts.trace_end) + " of a trace of " +
               std::to_string(result.trace.size());
    return "";
}

SessionResult run_session(const Script& script, const SessionOptions& options, std::ostream& out) {
    SessionResult result;
    SessionResources resources;
    // Every command is prepared before the first fork, so a failure here ends the session with no
    // launch made. `resources` lives until this function returns and so outlasts all the launches.
    for (const Command& c : script.commands) {
        if (!c.desc || !c.desc->prepare) continue;
        try {
            c.desc->prepare(resources, c);
        } catch (const std::exception& e) {
            result.crashed = true;
            result.crash_report =
                "the session could not be prepared: " + c.file + ":" + std::to_string(c.line) + ": " + e.what();
            print_note(out, options.format, "CRASH " + result.crash_report);
            return result;
        }
    }
    const commands::Launch* launch =
        script.commands.empty() ? nullptr : script.commands.front().get<commands::Launch>();
    const commands::Launch launch_options = launch ? *launch : commands::Launch{};
    // Command 0 belongs to the launch itself. A script of one command still gets a launch, with an
    // empty range from 1 to 1; an empty script gets none.
    std::size_t first = 1;
    while (first <= script.commands.size()) {
        // In a script of 7 commands with a Relaunch at index 3, the first launch has `first` 1,
        // `last` 3 and `end` 4 and so covers commands 1 to 3. The second has `first` 4 and `end`
        // 7.
        std::size_t last = first;
        while (last < script.commands.size() && !script.commands[last].is<commands::Relaunch>() &&
               !script.commands[last].is<commands::Crash>())
            ++last;
        const std::size_t end =
            last < script.commands.size() ? last + 1 : last;  // the ending command runs in the child

        const std::unique_ptr<MessageChannel> channel = MessageChannel::open();
        if (!channel) {
            result.crashed = true;
            result.crash_report = "cannot create a channel for the launch process";
            return result;
        }
        // Text still in the buffer would be copied into the child by the fork and could come out
        // twice.
        out.flush();
        // A launch dies with the runner: killed or crashed, it leaves no launch spinning.
        const pid_t pid = fork_child(4);
        if (pid < 0) {
            result.crashed = true;
            result.crash_report = "cannot start a launch process";
            return result;
        }
        if (pid == 0) {
            channel->become_sender();
            const int fd = channel->fd();
            // The child works on its own copy of the memory, so the trace it sees is that of the
            // earlier launches. What it adds there does not reach the parent; only messages do.
            LaunchPlan plan{&script, first, end, launch_options, &result.trace};
            int status = 4;
            try {
                status = run_launch(plan, options, fd);
            } catch (const std::exception& e) {
                // The exception has to stop here, or the child would go on into the caller's code
                // as a second runner.
                send_message(fd, LaunchFailedMessage{std::string("the launch stopped on an error: ") + e.what()});
            }
            ::_exit(status);
        }
        channel->become_reader();
        ++result.launches;
        LaunchOutcome outcome = read_launch(*channel, script, first, result, options, out);
        // A child that sent what cannot be read is not listened to any more, nor waited for.
        if (!outcome.end.error.empty()) ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        // Both halves are needed: a SIGKILL that the script did not ask for is a failure, and so
        // is an asked crash that ends on another signal.
        const bool killed_as_asked = outcome.crash_requested && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        // A frame cut short by a death the script asked for, or by any other death, is explained by it.
        const bool cut_short = outcome.end.cut_short && WIFEXITED(status);
        // A read error or a message cut short by a normal exit fails the launch even if a crash
        // was asked for. Otherwise an asked kill or an exit with 0 lets the session go on.
        if (!outcome.end.error.empty() || cut_short ||
            (!killed_as_asked && (outcome.failed_to_start || !WIFEXITED(status) || WEXITSTATUS(status) != 0))) {
            result.crashed = true;
            // The read error comes first because the parent has then killed the child itself, and
            // the wait status may show only that signal.
            if (!outcome.end.error.empty())
                result.crash_report = "launch " + std::to_string(result.launches) + " sent " + outcome.end.error;
            else if (cut_short)
                result.crash_report =
                    "launch " + std::to_string(result.launches) + " ended in the middle of a message to the runner";
            else if (outcome.failed_to_start)
                result.crash_report = outcome.failure;
            else if (WIFSIGNALED(status))
                result.crash_report = "launch " + std::to_string(result.launches) + " died on signal " +
                                      std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
            else
                result.crash_report = "launch " + std::to_string(result.launches) + " exited with status " +
                                      std::to_string(WEXITSTATUS(status));
            print_note(out, options.format, "CRASH " + result.crash_report);
            return result;
        }
        if (last >= script.commands.size()) break;
        // `last` is the Relaunch or Crash that ended this launch. When it is the script's last
        // command, index 6 of 7, `first` becomes 7 and one more launch runs with an empty range.
        first = last + 1;
    }
    return result;
}

}  // namespace runner
