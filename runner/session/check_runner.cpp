/*
 * Runs a list of scripts, one after the other or several at once in forked processes, and turns
 * their outcomes into printed blocks, kept reports and an exit status. Both ways run a script
 * through run_one and hand its report to `take` in run_checks, which prints, counts and decides
 * whether to go on. In a parallel run the child sends its report as message frames through a pipe;
 * the parent polls the pipes, feeds a ScriptReportReader and holds a report back until those
 * before it are out. encode_report and ScriptReportReader::feed are two halves of one format and
 * must change together.
 */
#include "runner/session/check_runner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runner/pictures/shots.h"
#include "runner/report/check_report.h"
#include "runner/report/html_report.h"
#include "runner/session/child_messages.h"
#include "runner/session/child_process.h"
#include "runner/session/phone_folder.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// ---- one script -------------------------------------------------------------------------------

// Runs script `index` (from 1) on `folder` and keeps the tail of its trace, or all of it for the
// HTML report.
SessionReport run_one(const Script& script, SessionOptions options, const fs::path& folder, std::size_t index) {
    // `options` is this call's own copy, so the folder, format and picture settings changed here
    // do not leak into the next script.
    options.data_folder = folder;
    options.format = TraceFormat::None;
    per_script_pictures(options, script.file);
    // `index` names the script within the report folder. It must be the same number in a serial
    // and a parallel run, so both callers count it from 1.
    if (options.reporting()) options.report_pictures = clear_script_pictures(options.report_folder, index);
    const auto started = std::chrono::steady_clock::now();
    SessionReport report;
    report.name = script.file;
    std::ostringstream quiet;  // nothing is printed without a trace format; the stream takes what is
    report.result = run_session(script, options, quiet);
    report.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::vector<engine::TraceEvent>& trace = report.result.trace;
    // With 100 events and a tail of 40, the first 60 go. The size test comes first because
    // stepping back 40 from the end of a shorter trace would leave the vector.
    if (!options.reporting() && trace.size() > kReportTraceTail)
        trace.erase(trace.begin(), trace.end() - kReportTraceTail);
    return report;
}

// ---- parallel processes ---------------------------------------------------------------------

struct Worker {
    // The child to be waited for; finish_worker, or the stop branch of run_parallel, reaps it.
    pid_t pid = -1;
    // The read end of the child's pipe. It is closed where the child is reaped.
    int fd = -1;
    // The script's position in `scripts`, from 0; it also picks the slot of `finished` that takes
    // the report.
    std::size_t index = 0;
    ScriptReportReader report;
};

// Starts the process that runs script `index` on a new phone and writes its report to a pipe.
bool start_worker(const std::vector<Script>& scripts, std::size_t index, const CheckOptions& options, std::ostream& out,
                  Worker& w) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    // Output still buffered at the fork would exist in both processes and could come out twice, so
    // it is written before.
    out.flush();
    std::fflush(nullptr);
    // A script's process dies with the check that started it, and takes its launches along.
    const pid_t pid = fork_child(4);
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        // Nothing was started, and `w` is untouched; the caller makes a report for the script
        // itself.
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // The exit status is the child's second channel: 5 tells finish_worker that there was no
        // folder to run in, and 0 that a report was written to the pipe.
        int status = 0;
        const fs::path folder = make_temp_folder();
        if (folder.empty()) {
            status = 5;
        } else {
            // run_one counts scripts from 1, while `index` counts from 0.
            const SessionReport report = run_one(scripts[index], options.session, folder, index + 1);
            // With an error code, a folder that cannot be removed does not throw, and the report
            // is still sent.
            std::error_code ec;
            fs::remove_all(folder, ec);
            write_all(fds[1], encode_report(report));
        }
        ::close(fds[1]);
        ::_exit(status);
    }
    ::close(fds[1]);
    // The parent has given up its write end by now. If it kept it, read would never return 0 for
    // this pipe, and the end of the child would go unseen.
    w = Worker{pid, fds[0], index, {}};
    return true;
}

// The report of a script whose process did not deliver one.
SessionReport lost_report(const Script& script, const std::string& why) {
    // Marked as crashed, so a script without a report also makes the whole run end with status 3.
    SessionReport r;
    r.name = script.file;
    r.result.crashed = true;
    r.result.crash_report = why;
    return r;
}

// Reaps one worker and settles its report. The order of the tests matters: a malformed stream is
// named first, since the SIGKILL sent for it would otherwise be reported as the cause. A report
// counts only if the process also exited with 0.
SessionReport finish_worker(const std::vector<Script>& scripts, Worker& w) {
    // A process that sent what cannot be read is not listened to any more, nor waited for.
    if (!w.report.error().empty()) ::kill(w.pid, SIGKILL);
    ::close(w.fd);
    int status = 0;
    // A signal that arrives during the wait must not leave the child unreaped with `status` unset.
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {}
    const Script& script = scripts[w.index];
    if (!w.report.error().empty())
        return lost_report(script, "the process that ran this script sent " + w.report.error());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && w.report.complete()) return w.report.take();
    if (WIFSIGNALED(status))
        return lost_report(script, "the process that ran this script died on signal " +
                                       std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")");
    if (WIFEXITED(status) && WEXITSTATUS(status) == 5)
        return lost_report(script, "cannot make a temporary data folder for this script");
    return lost_report(script, "the process that ran this script ended without its report (status " +
                                   std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
}

// About how many seconds of game time a script asks for: its waits, the longest its `within`
// clauses allow, and its frames at 60 a second. Only the order in which scripts start goes by it.
double game_seconds_asked(const Script& script) {
    // Example: `frames 120`, `wait 3` and an expectation with `within 5` add up to 2 + 3 + 5 = 10
    // seconds.
    double total = 0;
    for (const Command& c : script.commands) {
        std::istringstream words(c.text);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        const auto number = [](const std::string& text) {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // The whole word must be a number above 0 and below a million. Anything else, such as
            // `5s`, counts as 0, so an odd word cannot upset the order.
            return end != text.c_str() && *end == '\0' && v > 0 && v < 1e6 ? v : 0.0;
        };
        if (w.size() >= 2 && w[0] == "frames") total += number(w[1]) / 60;
        if (w.size() >= 2 && (w[0] == "wait" || w[0] == "wait-game")) total += number(w[1]);
        // `within` may stand anywhere in a command, and needs a word after it to count.
        for (std::size_t i = 0; i + 1 < w.size(); ++i)
            if (w[i] == "within") total += number(w[i + 1]);
    }
    return total;
}

// Runs the scripts `jobs` at a time, those that ask for the most game time first, so that a long
// one does not start last and leave the others' processors idle at the end; `done` is called with
// each report in script order, and says whether the run goes on. When it does not, the scripts
// still running are stopped (those after it that had finished are dropped); the number of scripts
// reported is returned.
template <typename Done>
std::size_t run_parallel(const std::vector<Script>& scripts, const CheckOptions& options, std::ostream& out,
                         Done done) {
    // One slot per script, in script order. A slot is filled when its script ends, in whatever
    // order that happens, and emptied when it is reported.
    std::vector<std::optional<SessionReport>> finished(scripts.size());
    std::vector<Worker> running;
    std::vector<std::size_t> order(scripts.size());
    std::vector<double> asked(scripts.size());
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        order[i] = i;
        asked[i] = game_seconds_asked(scripts[i]);
    }
    // Stable, so scripts that ask for the same time start in the order given. With 2, 10 and 5
    // seconds asked, the order becomes 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&asked](std::size_t a, std::size_t b) { return asked[a] > asked[b]; });
    // `started` is a position in `order`, but `reported` is a script index. With that order script
    // 0 starts last, and the reports of 1 and 2 wait for it.
    std::size_t started = 0, reported = 0;
    while (reported < scripts.size()) {
        while (running.size() < options.jobs && started < scripts.size()) {
            const std::size_t next = order[started++];
            Worker w;
            if (start_worker(scripts, next, options, out, w))
                running.push_back(std::move(w));
            else
                finished[next] = lost_report(scripts[next], "cannot start a process for this script");
        }
        // If no process could be started there is nothing to poll, and a poll without descriptors
        // or time limit would not return.
        if (!running.empty()) {
            // Built anew in each round, so that fds[i] belongs to running[i].
            std::vector<pollfd> fds;
            for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) continue;
                // Nothing can be read any more: the running scripts are lost, each with a report.
                for (Worker& w : running) {
                    ::kill(w.pid, SIGKILL);
                    finished[w.index] = finish_worker(scripts, w);
                }
                running.clear();
                continue;
            }
            // Backwards, because erasing entry i shifts those after it; the entries still to be
            // visited keep matching their fds.
            for (std::size_t i = running.size(); i-- > 0;) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char chunk[65536];
                const ssize_t n = ::read(running[i].fd, chunk, sizeof chunk);
                if (n < 0 && errno == EINTR) continue;
                // Bytes without an error mean more may come. The end of the pipe, a failed read or
                // a malformed message all go on to finish_worker.
                if (n > 0) {
                    running[i].report.feed(std::string_view(chunk, std::size_t(n)));
                    if (running[i].report.error().empty()) continue;
                }
                finished[running[i].index] = finish_worker(scripts, running[i]);
                running.erase(running.begin() + std::ptrdiff_t(i));
            }
        }
        // One late script can release several reports at once, hence a loop.
        while (reported < scripts.size() && finished[reported]) {
            const bool go_on = done(std::move(*finished[reported]));
            finished[reported].reset();
            ++reported;
            if (!go_on) {
                // Their reports are dropped, but the processes still have to be killed, closed and
                // reaped, or they would outlive the run or stay as zombies.
                for (Worker& w : running) {
                    ::kill(w.pid, SIGKILL);
                    ::close(w.fd);
                    int status = 0;
                    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {}
                }
                return reported;
            }
        }
    }
    return reported;
}

}  // namespace

// The end message must stay last: feed() refuses whatever follows it. The trace goes first because
// the reader checks facts, steps and ad dumps against the result gathered so far.
std::string encode_report(const SessionReport& r) {
    std::string bytes;
    for (const engine::TraceEvent& e : r.result.trace) bytes += encode_message(e);
    for (const StepRecord& s : r.result.steps) bytes += encode_message(s);
    for (const FilmPicture& p : r.result.film) bytes += encode_message(p);
    for (const AdSnapshot& a : r.result.ad_dumps) bytes += encode_message(a);
    for (const ExpectationResult& x : r.result.expectations) bytes += encode_message(x);
    bytes += encode_message(ScriptEndMessage{r.name, r.wall_seconds, r.result.crashed, r.result.crash_report,
                                             std::int32_t(r.result.launches)});
    return bytes;
}

void ScriptReportReader::feed(std::string_view bytes) {
    if (!m_error.empty()) return;
    m_reader.feed(bytes);
    // One chunk may hold several messages or just part of one; a partial one stays in m_reader
    // until the next feed.
    while (std::optional<ChildMessage> m = m_reader.next()) {
        if (m_ended) {
            m_error = "a message after the script's end";
            return;
        }
        // Stays empty while the message fits the result so far; otherwise it becomes the error.
        std::string misfit;
        if (auto* x = std::get_if<ExpectationResult>(&*m)) {
            if (x->facts) misfit = check_facts(m_report.result, *x->facts);
            if (misfit.empty()) m_report.result.expectations.push_back(std::move(*x));
        } else if (auto* s = std::get_if<StepRecord>(&*m)) {
            misfit = keep_step(m_report.result, std::move(*s));
        } else if (auto* p = std::get_if<FilmPicture>(&*m)) {
            m_report.result.film.push_back(std::move(*p));
        } else if (auto* a = std::get_if<AdSnapshot>(&*m)) {
            misfit = keep_ad_dump(m_report.result, std::move(*a));
        } else if (auto* e = std::get_if<engine::TraceEvent>(&*m)) {
            m_report.result.trace.push_back(std::move(*e));
        } else if (auto* end = std::get_if<ScriptEndMessage>(&*m)) {
            m_report.name = std::move(end->name);
            m_report.wall_seconds = end->wall_seconds;
            m_report.result.crashed = end->crashed;
            m_report.result.crash_report = std::move(end->crash_report);
            m_report.result.launches = end->launches;
            m_ended = true;
        } else {
            m_error = "a message that only a launch sends";
            return;
        }
        if (!misfit.empty()) {
            m_error = misfit;
            return;
        }
    }
    // Comes after the loop because next() also returns nothing when it meets a malformed frame,
    // which looks the same as waiting for more bytes.
    if (!m_reader.error().empty()) m_error = m_reader.error();
}

CheckRun run_checks(const std::vector<Script>& scripts, const CheckOptions& options, std::ostream& out,
                    std::ostream& err) {
    CheckRun run;
    // Whether the run goes on after this report.
    const auto take = [&](SessionReport report) {
        out << script_block(report, options.output);
        out.flush();
        // Read before the callback, which gets the report to change and may strip it.
        const bool passed = report.result.passed();
        if (options.each_report) options.each_report(report);
        (passed ? run.passed : run.failed)++;
        run.crashed = run.crashed || report.result.crashed;
        run.reports.push_back(std::move(report));
        return passed || !options.exit_first;
    };
    // Scripts on a given data folder share one phone, each starting from what the last one left,
    // so they cannot run side by side.
    const bool parallel = options.jobs > 1 && scripts.size() > 1 && options.data_folder.empty();
    std::size_t ran = 0;
    if (parallel) {
        ran = run_parallel(scripts, options, out, take);
    } else {
        for (const Script& script : scripts) {
            fs::path folder = options.data_folder;
            if (!folder.empty()) {
                std::string error;
                // Any status but 0 ends the run at once, without a summary and without entries for
                // the remaining scripts.
                if (const int status = prepare_data_folder(folder, options.fresh, error)) {
                    err << error << '\n';
                    run.status = status;
                    run.stopped = true;
                    return run;
                }
            } else {
                folder = make_temp_folder();  // each script starts on a new phone
                if (folder.empty()) {
                    // Counted before `take` may break the loop, since the scripts from `ran` on
                    // are listed as not run.
                    ++ran;
                    if (!take(lost_report(script, "cannot make a temporary data folder for this script"))) break;
                    continue;
                }
            }
            ++ran;
            // `take` adds one report per script, so the size before the call plus 1 is this
            // script's number, as in a parallel run.
            const bool go_on = take(run_one(script, options.session, folder, run.reports.size() + 1));
            // Only the temporary folder is removed; one the user named is left in place.
            if (options.data_folder.empty()) {
                std::error_code ec;
                fs::remove_all(folder, ec);
            }
            if (!go_on) break;
        }
    }
    // If the second of five scripts fails with exit_first, `ran` is 2 and three entries are added
    // here, so `reports` still has one per script.
    for (std::size_t i = ran; i < scripts.size(); ++i) {
        SessionReport skipped;
        skipped.name = scripts[i].file;
        skipped.not_run = "not run: -x stopped the run at the first script that did not pass";
        run.reports.push_back(std::move(skipped));
        ++run.not_run;
    }
    if (run.not_run > 0 && options.output.verbosity != Verbosity::Quiet)
        out << "stopped at the first script that did not pass (-x): " << run.not_run << " not run\n";
    out << check_summary(run.passed, run.failed);
    // A crash outranks a failure: with both in one run the status is 3.
    run.status = run.crashed ? 3 : run.failed ? 1 : 0;
    return run;
}

// sysconf gives -1 when it cannot tell; the count is then 1, so there is always at least one job.
unsigned processor_count() {
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? unsigned(n) : 1;
}

}  // namespace runner
