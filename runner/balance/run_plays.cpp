#include "runner/balance/run_plays.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/build/content.h"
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

// The folder the phones go in: a new one under the shared-memory folder, or the temporary one.
fs::path make_phones_folder() {
    std::vector<fs::path> bases;
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK | X_OK) == 0) bases.emplace_back("/dev/shm");
    bases.push_back(fs::temp_directory_path(ec));
    for (const fs::path& base : bases) {
        std::string pattern = (base / "wf-balance-XXXXXX").string();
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

// Reads lines from a descriptor.
class LineReader {
public:
    explicit LineReader(int fd) : m_fd(fd) {}
    // The next line without its break; nullopt at the end.
    std::optional<std::string> next() {
        for (;;) {
            if (const std::size_t end = m_buffer.find('\n'); end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return line;
            }
            if (!fill()) return std::nullopt;
        }
    }
    // Reads what is there; false at the end.
    bool fill() {
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            m_buffer.append(chunk, std::size_t(n));
            return true;
        }
    }
    bool has_line() const { return m_buffer.find('\n') != std::string::npos; }

private:
    int m_fd;
    std::string m_buffer;
};

// A job's life: read a play's index, play it, answer with its row (or its error), until the
// parent closes the pipe.
[[noreturn]] void job(int commands, int answers, const std::vector<Play>& plays, const RunOptions& options,
                      const ContentFacts& facts, const fs::path& phones) {
    LineReader in(commands);
    const fs::path phone = phones / "phone";
    while (std::optional<std::string> line = in.next()) {
        const std::size_t index = std::strtoull(line->c_str(), nullptr, 10);
        std::string answer;
        try {
            std::error_code ec;
            fs::remove_all(phone, ec);
            PlaySpec spec;
            spec.assets_folder = options.assets_folder;
            spec.phone_folder = phone;
            spec.level = plays[index].level - 1;
            spec.vehicle = plays[index].vehicle - 1;
            spec.seed = plays[index].seed;
            spec.goal = options.goal;
            const PlayRow row = row_of(plays[index], facts, options.goal, play_level(spec));
            answer = std::to_string(index) + "," + csv_line(row);
        } catch (const std::exception& e) {
            std::string what = e.what();
            for (char& c : what)
                if (c == '\n') c = ' ';
            answer = "!" + std::to_string(index) + " " + what + "\n";
        }
        if (!write_all(answers, answer)) break;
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
    std::unique_ptr<LineReader> reader;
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
            job(to_job[0], from_job[1], plays, options, facts, folder);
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
        j.reader = std::make_unique<LineReader>(j.answers);
        jobs.push_back(std::move(j));
    }
    if (jobs.empty()) throw BalanceError("cannot start a process for the plays: " + std::string(std::strerror(errno)));

    std::vector<std::optional<PlayRow>> rows(plays.size());
    std::size_t next = 0, done = 0;
    const auto hand_out = [&](Job& j) {
        if (next >= plays.size()) return;
        j.playing = next;
        write_all(j.commands, std::to_string(next++) + "\n");
    };
    for (Job& j : jobs) hand_out(j);
    try {
        while (done < plays.size()) {
            std::vector<pollfd> fds;
            for (const Job& j : jobs) fds.push_back({j.answers, short(j.playing ? POLLIN : 0), 0});
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) continue;
                throw BalanceError("cannot wait for the plays: " + std::string(std::strerror(errno)));
            }
            for (std::size_t k = 0; k < jobs.size(); ++k) {
                Job& j = jobs[k];
                if (!j.playing || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const bool open = j.reader->fill();
                while (j.reader->has_line()) {
                    const std::string line = *j.reader->next();
                    const std::size_t index = *j.playing;
                    if (line.rfind("!", 0) == 0)
                        throw PlayFailure("the play of " + play_name(plays[index]) +
                                          " failed: " + line.substr(line.find(' ') + 1));
                    const std::size_t comma = line.find(',');
                    std::vector<PlayRow> parsed = read_csv(csv_header() + line.substr(comma + 1) + "\n", "a job");
                    if (comma == std::string::npos || std::strtoull(line.c_str(), nullptr, 10) != index ||
                        parsed.size() != 1)
                        throw BalanceError("the job of the play of " + play_name(plays[index]) + " answered '" + line +
                                           "'");
                    rows[index] = std::move(parsed.front());
                    ++done;
                    if (options.progress) options.progress(done, plays.size());
                    j.playing.reset();
                    hand_out(j);
                }
                if (!open && j.playing) {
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
    stop(jobs, false);
    std::vector<PlayRow> out;
    for (std::optional<PlayRow>& r : rows) out.push_back(std::move(*r));
    return out;
}

}  // namespace runner::balance
