#include "runner/balance/run_plays.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>
#include <variant>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/build/content.h"
#include "runner/session/child_messages.h"
#include "runner/session/child_process.h"

namespace runner::balance {

namespace {

namespace fs = std::filesystem;

// What the rows say of the content: the levels' names, the vehicles' names and prices.
struct ContentFacts {
    std::vector<std::string> level_names;
    std::vector<std::pair<std::string, int>> vehicles;
    std::string fingerprint;
};

ContentFacts content_facts(const fs::path& assets) {
    std::ifstream in(assets / "game.json", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ContentFacts facts;
    facts.fingerprint = content_fingerprint(bytes.str());
    const std::shared_ptr<const game::Content> content = game::load_content(assets);
    for (const frontend::LevelContent& level : content->frontend.levels) facts.level_names.push_back(level.name);
    for (const frontend::VehicleContent& v : content->frontend.vehicles) facts.vehicles.emplace_back(v.name, v.price);
    return facts;
}

// The folder the phones go in: a new one under the shared-memory folder, or the temporary one,
// named after the process (wf-balance-PID-XXXXXX).
fs::path make_phones_folder() {
    std::vector<fs::path> bases;
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK | X_OK) == 0) bases.emplace_back("/dev/shm");
    bases.push_back(fs::temp_directory_path(ec));
    for (const fs::path& base : bases) {
        std::string pattern = (base / ("wf-balance-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) return pattern;
    }
    throw BalanceError("cannot make a folder for the plays' phones: " + std::string(std::strerror(errno)));
}

PlayRow row_of(const Play& play, const ContentFacts& facts, AutopilotGoal goal, PlayResult result) {
    PlayRow row;
    row.play = play;
    row.level_name = facts.level_names[std::size_t(play.level - 1)];
    row.vehicle_name = facts.vehicles[std::size_t(play.vehicle - 1)].first;
    row.price = facts.vehicles[std::size_t(play.vehicle - 1)].second;
    row.goal = goal;
    row.content = facts.fingerprint;
    result.time = std::round(result.time * 1000) / 1000;  // as the CSV keeps it
    row.result = result;
    return row;
}

// The next play the parent hands this job, nullopt when it has no more (its pipe closed) or sends
// what is not a play of the run.
std::optional<std::size_t> next_play(int commands, MessageReader& orders, std::size_t plays) {
    for (;;) {
        if (std::optional<ChildMessage> m = orders.next()) {
            const auto* order = std::get_if<PlayOrderMessage>(&*m);
            if (!order || order->play >= plays) return std::nullopt;
            return order->play;
        }
        if (!orders.error().empty()) return std::nullopt;
        char chunk[64];
        const ssize_t n = ::read(commands, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        orders.feed(std::string_view(chunk, std::size_t(n)));
    }
}

// A job's life: take a play, play it, answer with its numbers (or why it could not be played),
// until the parent closes the pipe.
[[noreturn]] void job(int commands, int answers, const std::vector<Play>& plays, const RunOptions& options,
                      const fs::path& phones) {
    MessageReader orders;
    const fs::path phone = phones / "phone";
    while (const std::optional<std::size_t> index = next_play(commands, orders, plays.size())) {
        const std::uint32_t play = std::uint32_t(*index);
        ChildMessage answer;
        try {
            std::error_code ec;
            fs::remove_all(phone, ec);
            PlaySpec desc;
            desc.assets_folder = options.assets_folder;
            desc.phone_folder = phone;
            desc.level = plays[*index].level - 1;
            desc.vehicle = plays[*index].vehicle - 1;
            desc.seed = plays[*index].seed;
            desc.goal = options.goal;
            answer = PlayDoneMessage{play, play_level(desc)};
        } catch (const std::exception& e) {
            answer = PlayFailedMessage{play, e.what()};
        }
        if (!send_message(answers, answer)) break;
    }
    std::error_code ec;
    fs::remove_all(phones, ec);
    ::_exit(0);
}

struct Job {
    pid_t pid = -1;
    int commands = -1;  // the parent writes play indices here
    int answers = -1;   // and reads rows here
    std::optional<std::size_t> playing;
    MessageReader reader;
};

std::string play_name(const Play& p) {
    return "level " + std::to_string(p.level) + ", vehicle " + std::to_string(p.vehicle) + ", seed " +
           std::to_string(p.seed);
}

// Ends every job: their pipes closed (a job ends at the end of its commands), killed if asked.
void stop(std::vector<Job>& jobs, bool kill) {
    for (Job& j : jobs) {
        if (j.commands >= 0) ::close(j.commands);
        j.commands = -1;
        if (kill && j.pid > 0) ::kill(j.pid, SIGKILL);
    }
    for (Job& j : jobs) {
        if (j.answers >= 0) ::close(j.answers);
        j.answers = -1;
        int status = 0;
        if (j.pid > 0)
            while (::waitpid(j.pid, &status, 0) < 0 && errno == EINTR) {}
        j.pid = -1;
    }
}

// While the plays run, an interrupt (Ctrl-C), a hang-up or a termination is noted here rather than
// ending the program at once, so that the jobs are stopped and the phones' folder removed (it may
// be in memory, under /dev/shm) before the program ends of that signal after all.
volatile std::sig_atomic_t g_stop_signal = 0;
extern "C" void note_stop_signal(int signal) { g_stop_signal = signal; }

class StopSignals {
public:
    StopSignals() {
        g_stop_signal = 0;
        struct sigaction noted {};
        noted.sa_handler = note_stop_signal;
        sigemptyset(&noted.sa_mask);
        noted.sa_flags = 0;  // no SA_RESTART: the wait for the jobs is cut short
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            ::sigaction(kSignals[i], &noted, &m_before[i]);
            // A signal the program was started to ignore (nohup, a background job) stays ignored.
            if (m_before[i].sa_handler == SIG_IGN) ::sigaction(kSignals[i], &m_before[i], nullptr);
        }
        // A job that is gone is found by the failed write to its pipe, in whatever program runs
        // the plays (the command line ignores SIGPIPE throughout).
        struct sigaction ignored {};
        ignored.sa_handler = SIG_IGN;
        sigemptyset(&ignored.sa_mask);
        ::sigaction(SIGPIPE, &ignored, &m_pipe_before);
    }
    ~StopSignals() {
        for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &m_before[i], nullptr);
        ::sigaction(SIGPIPE, &m_pipe_before, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal caught, 0 for none.
    static int caught() { return g_stop_signal; }
    // Ends the program of the signal caught, as it would have ended without this class.
    [[noreturn]] void end_of_caught() {
        const int signal = caught();
        for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &m_before[i], nullptr);
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        std::_Exit(128 + signal);
    }

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_before[std::size(kSignals)]{};
    struct sigaction m_pipe_before {};
};

std::string exit_text(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (WIFSIGNALED(status))
        return "died on signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "ended (status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ") without its numbers";
}

}  // namespace

std::vector<PlayRow> run_plays(const std::vector<Play>& plays, const RunOptions& options) {
    const ContentFacts facts = content_facts(options.assets_folder);
    for (const Play& p : plays) {
        if (p.level < 1 || std::size_t(p.level) > facts.level_names.size())
            throw BalanceError("the content has no level " + std::to_string(p.level));
        if (p.vehicle < 1 || std::size_t(p.vehicle) > facts.vehicles.size())
            throw BalanceError("the content has no vehicle " + std::to_string(p.vehicle) + " (it has " +
                               std::to_string(facts.vehicles.size()) + ")");
    }
    if (plays.empty()) return {};
    StopSignals signals;
    const fs::path phones = make_phones_folder();
    struct Cleanup {
        fs::path folder;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } cleanup{phones};

    std::vector<Job> jobs;
    const unsigned count = std::max(1u, std::min<unsigned>(options.jobs, unsigned(plays.size())));
    std::fflush(nullptr);
    for (unsigned k = 0; k < count; ++k) {
        int to_job[2], from_job[2];
        if (::pipe(to_job) != 0) break;
        if (::pipe(from_job) != 0) {
            ::close(to_job[0]);
            ::close(to_job[1]);
            break;
        }
        const fs::path folder = phones / ("job" + std::to_string(k + 1));
        std::error_code ec;
        fs::create_directories(folder, ec);
        const pid_t pid = fork_child(4);
        if (pid == 0) {
            ::close(to_job[1]);
            ::close(from_job[0]);
            for (const Job& other : jobs) {
                ::close(other.commands);
                ::close(other.answers);
            }
            job(to_job[0], from_job[1], plays, options, folder);
        }
        ::close(to_job[0]);
        ::close(from_job[1]);
        if (pid < 0) {
            ::close(to_job[1]);
            ::close(from_job[0]);
            break;
        }
        Job j;
        j.pid = pid;
        j.commands = to_job[1];
        j.answers = from_job[0];
        jobs.push_back(std::move(j));
    }
    if (jobs.empty()) throw BalanceError("cannot start a process for the plays: " + std::string(std::strerror(errno)));

    std::vector<std::optional<PlayRow>> rows(plays.size());
    std::size_t next = 0, done = 0;
    // A job that is gone when it is handed a play is found here, its pipe closed (the program
    // ignores SIGPIPE), rather than at its end of the pipe.
    const auto hand_out = [&](Job& j) {
        if (next >= plays.size()) return;
        j.playing = next;
        if (!send_message(j.commands, PlayOrderMessage{std::uint32_t(next++)})) {
            const std::string how = exit_text(j.pid);
            j.pid = -1;
            throw PlayFailure("the play of " + play_name(plays[*j.playing]) + " could not be handed out: its process " +
                              how);
        }
    };
    try {
        for (Job& j : jobs) hand_out(j);
        while (done < plays.size()) {
            if (StopSignals::caught()) break;
            std::vector<pollfd> fds;
            for (const Job& j : jobs) fds.push_back({j.answers, short(j.playing ? POLLIN : 0), 0});
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) continue;
                throw BalanceError("cannot wait for the plays: " + std::string(std::strerror(errno)));
            }
            for (std::size_t k = 0; k < jobs.size(); ++k) {
                Job& j = jobs[k];
                if (!j.playing || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char chunk[4096];
                ssize_t n = 0;
                do n = ::read(j.answers, chunk, sizeof chunk);
                while (n < 0 && errno == EINTR);
                if (n > 0) j.reader.feed(std::string_view(chunk, std::size_t(n)));
                while (j.playing) {
                    std::optional<ChildMessage> answer = j.reader.next();
                    if (!answer) break;
                    const std::size_t index = *j.playing;
                    if (const auto* failed = std::get_if<PlayFailedMessage>(&*answer); failed && failed->play == index)
                        throw PlayFailure("the play of " + play_name(plays[index]) + " failed: " + failed->reason);
                    const auto* numbers = std::get_if<PlayDoneMessage>(&*answer);
                    if (!numbers || numbers->play != index)
                        throw BalanceError("the job of the play of " + play_name(plays[index]) +
                                           " answered with a message that is not that play's");
                    rows[index] = row_of(plays[index], facts, options.goal, numbers->result);
                    ++done;
                    if (options.progress) options.progress(done, plays.size());
                    j.playing.reset();
                    hand_out(j);
                }
                if (!j.reader.error().empty()) throw BalanceError("a job of the run sent " + j.reader.error());
                if (n <= 0 && j.playing) {
                    const std::size_t index = *j.playing;
                    const std::string how = exit_text(j.pid);
                    j.pid = -1;
                    throw PlayFailure("the play of " + play_name(plays[index]) + " crashed: its process " + how);
                }
            }
        }
    } catch (...) {
        stop(jobs, true);
        throw;
    }
    if (StopSignals::caught()) {
        stop(jobs, true);
        std::error_code ec;
        fs::remove_all(phones, ec);
        signals.end_of_caught();
    }
    stop(jobs, false);
    std::vector<PlayRow> out;
    for (std::optional<PlayRow>& r : rows) out.push_back(std::move(*r));
    return out;
}

}  // namespace runner::balance
