#include "runner/session/check_runner.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runner/pictures/shots.h"
#include "runner/session/child_process.h"
#include "runner/session/phone_folder.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// ---- one script -------------------------------------------------------------------------------

// Runs one script on `folder` and keeps the tail of its trace.
SessionReport run_one(const Script& script, SessionOptions options, const fs::path& folder) {
    options.data_folder = folder;
    options.format = TraceFormat::None;
    per_script_pictures(options, script.file);
    const auto started = std::chrono::steady_clock::now();
    SessionReport report;
    report.name = script.file;
    std::ostringstream quiet;  // nothing is printed without a trace format; the stream takes what is
    report.result = run_session(script, options, quiet);
    report.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::vector<engine::TraceEvent>& trace = report.result.trace;
    if (trace.size() > kReportTraceTail) trace.erase(trace.begin(), trace.end() - kReportTraceTail);
    return report;
}

// ---- a report through a pipe, byte for byte -----------------------------------------------------

// Length-prefixed fields: the texts of a report need not be UTF-8 and must arrive unchanged.
class Encoder {
public:
    void text(const std::string& s) { m_out += std::to_string(s.size()) + ':' + s; }
    void number(double v) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        text(buf);
    }
    const std::string& bytes() const { return m_out; }

private:
    std::string m_out;
};

class Decoder {
public:
    explicit Decoder(const std::string& in) : m_in(in) {}
    bool text(std::string& s) {
        const std::size_t colon = m_in.find(':', m_pos);
        if (colon == std::string::npos || colon == m_pos || colon - m_pos > 12) return false;
        std::size_t n = 0;
        for (std::size_t i = m_pos; i < colon; ++i) {
            if (m_in[i] < '0' || m_in[i] > '9') return false;
            n = n * 10 + std::size_t(m_in[i] - '0');
        }
        if (colon + 1 + n > m_in.size()) return false;
        s = m_in.substr(colon + 1, n);
        m_pos = colon + 1 + n;
        return true;
    }
    template <typename N>
    bool number(N& v) {
        std::string s;
        if (!text(s)) return false;
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        if (end != s.c_str() + s.size()) return false;
        v = N(d);
        return true;
    }
    bool at_end() const { return m_pos == m_in.size(); }

private:
    const std::string& m_in;
    std::size_t m_pos = 0;
};

std::string encode(const SessionReport& r) {
    Encoder e;
    e.text(r.name);
    e.number(r.wall_seconds);
    const SessionResult& s = r.result;
    e.number(s.crashed);
    e.text(s.crash_report);
    e.number(s.launches);
    e.number(double(s.expectations.size()));
    for (const ExpectationResult& x : s.expectations) {
        e.text(x.file);
        e.number(x.line);
        e.text(x.source);
        e.number(x.passed);
        e.text(x.report);
    }
    e.number(double(s.trace.size()));
    for (const engine::TraceEvent& t : s.trace) {
        e.number(double(t.frame));
        e.number(t.game_time);
        e.number(t.real_time);
        e.number(int(t.kind));
        e.text(t.name);
        e.number(double(t.args.size()));
        for (const std::string& a : t.args) e.text(a);
        e.text(t.detail);
        e.number(t.ok);
    }
    return e.bytes();
}

bool decode(const std::string& bytes, SessionReport& r) {
    Decoder d(bytes);
    SessionResult& s = r.result;
    std::size_t count = 0;
    int flag = 0;
    if (!d.text(r.name) || !d.number(r.wall_seconds) || !d.number(flag) || !d.text(s.crash_report) ||
        !d.number(s.launches) || !d.number(count))
        return false;
    s.crashed = flag != 0;
    for (std::size_t i = 0; i < count; ++i) {
        ExpectationResult x;
        if (!d.text(x.file) || !d.number(x.line) || !d.text(x.source) || !d.number(flag) || !d.text(x.report))
            return false;
        x.passed = flag != 0;
        s.expectations.push_back(std::move(x));
    }
    if (!d.number(count)) return false;
    for (std::size_t i = 0; i < count; ++i) {
        engine::TraceEvent t;
        int kind = 0;
        std::size_t args = 0;
        if (!d.number(t.frame) || !d.number(t.game_time) || !d.number(t.real_time) || !d.number(kind) ||
            !d.text(t.name) || !d.number(args))
            return false;
        t.kind = engine::TraceKind(kind);
        for (std::size_t a = 0; a < args; ++a) {
            std::string arg;
            if (!d.text(arg)) return false;
            t.args.push_back(std::move(arg));
        }
        if (!d.text(t.detail) || !d.number(flag)) return false;
        t.ok = flag != 0;
        s.trace.push_back(std::move(t));
    }
    return d.at_end();
}

// ---- parallel processes ---------------------------------------------------------------------

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::size_t index = 0;
    std::string bytes;
};

// Starts the process that runs script `index` on a new phone and writes its report to a pipe.
bool start_worker(const std::vector<Script>& scripts, std::size_t index, const CheckOptions& options, std::ostream& out,
                  Worker& w) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    out.flush();
    std::fflush(nullptr);
    // A script's process dies with the check that started it, and takes its launches along.
    const pid_t pid = fork_child(4);
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        int status = 0;
        const fs::path folder = make_temp_folder();
        if (folder.empty()) {
            status = 5;
        } else {
            const std::string bytes = encode(run_one(scripts[index], options.session, folder));
            std::error_code ec;
            fs::remove_all(folder, ec);
            write_all(fds[1], bytes);
        }
        ::close(fds[1]);
        ::_exit(status);
    }
    ::close(fds[1]);
    w = Worker{pid, fds[0], index, {}};
    return true;
}

// The report of a script whose process did not deliver one.
SessionReport lost_report(const Script& script, const std::string& why) {
    SessionReport r;
    r.name = script.file;
    r.result.crashed = true;
    r.result.crash_report = why;
    return r;
}

SessionReport finish_worker(const std::vector<Script>& scripts, Worker& w) {
    ::close(w.fd);
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {}
    SessionReport r;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && decode(w.bytes, r)) return r;
    const Script& script = scripts[w.index];
    if (WIFSIGNALED(status))
        return lost_report(script, "the process that ran this script died on signal " +
                                       std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")");
    if (WIFEXITED(status) && WEXITSTATUS(status) == 5)
        return lost_report(script, "cannot make a temporary data folder for this script");
    return lost_report(script, "the process that ran this script ended without its report (status " +
                                   std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
}

// Runs the scripts `jobs` at a time; `done` is called with each report in script order.
template <typename Done>
void run_parallel(const std::vector<Script>& scripts, const CheckOptions& options, std::ostream& out, Done done) {
    std::vector<std::optional<SessionReport>> finished(scripts.size());
    std::vector<Worker> running;
    std::size_t next = 0, reported = 0;
    while (reported < scripts.size()) {
        while (running.size() < options.jobs && next < scripts.size()) {
            Worker w;
            if (start_worker(scripts, next, options, out, w))
                running.push_back(std::move(w));
            else
                finished[next] = lost_report(scripts[next], "cannot start a process for this script");
            ++next;
        }
        if (!running.empty()) {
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
            for (std::size_t i = running.size(); i-- > 0;) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char chunk[65536];
                const ssize_t n = ::read(running[i].fd, chunk, sizeof chunk);
                if (n < 0 && errno == EINTR) continue;
                if (n > 0) {
                    running[i].bytes.append(chunk, std::size_t(n));
                    continue;
                }
                finished[running[i].index] = finish_worker(scripts, running[i]);
                running.erase(running.begin() + std::ptrdiff_t(i));
            }
        }
        while (reported < scripts.size() && finished[reported]) {
            done(std::move(*finished[reported]));
            finished[reported].reset();
            ++reported;
        }
    }
}

}  // namespace

std::string script_block(const SessionReport& report) {
    std::ostringstream out;
    int ok = 0, bad = 0;
    for (const auto& e : report.result.expectations) (e.passed ? ok : bad)++;
    out << (report.result.passed() ? "PASS " : "FAIL ") << report.name << " (" << ok << " of " << ok + bad
        << " expectations held)\n";
    for (const auto& e : report.result.expectations)
        if (!e.passed) out << "  FAILED " << e.file << ":" << e.line << ": " << e.source << "\n  " << e.report << '\n';
    if (report.result.crashed) out << "  CRASH " << report.result.crash_report << '\n';
    return out.str();
}

CheckRun run_checks(const std::vector<Script>& scripts, const CheckOptions& options, std::ostream& out,
                    std::ostream& err) {
    CheckRun run;
    const auto take = [&](SessionReport report) {
        out << script_block(report);
        out.flush();
        (report.result.passed() ? run.passed : run.failed)++;
        run.crashed = run.crashed || report.result.crashed;
        run.reports.push_back(std::move(report));
    };
    const bool parallel = options.jobs > 1 && scripts.size() > 1 && options.data_folder.empty();
    if (parallel) {
        run_parallel(scripts, options, out, take);
    } else {
        for (const Script& script : scripts) {
            fs::path folder = options.data_folder;
            if (!folder.empty()) {
                std::string error;
                if (const int status = prepare_data_folder(folder, options.fresh, error)) {
                    err << error << '\n';
                    run.status = status;
                    run.stopped = true;
                    return run;
                }
            } else {
                folder = make_temp_folder();  // each script starts on a new phone
                if (folder.empty()) {
                    take(lost_report(script, "cannot make a temporary data folder for this script"));
                    continue;
                }
            }
            take(run_one(script, options.session, folder));
            if (options.data_folder.empty()) {
                std::error_code ec;
                fs::remove_all(folder, ec);
            }
        }
    }
    out << run.passed << " passed, " << run.failed << " failed\n";
    run.status = run.crashed ? 3 : run.failed ? 1 : 0;
    return run;
}

unsigned processor_count() {
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? unsigned(n) : 1;
}

}  // namespace runner
