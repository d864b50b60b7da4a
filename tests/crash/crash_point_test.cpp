// Crash points: a session of fifteen launches that write the settings store (single writes and
// pay-and-unlock groups) is killed with SIGKILL at many points, each on a new phone, as the system
// kills an app: in the first milliseconds of the first launch (while the store is being made), in
// the middle of a group, anywhere. After each kill the store must open, every write the runner
// reported must be there and not older, the one write in flight may have landed or not, and a
// group must have landed whole or not at all.
//
// The test runs WF_CRASH_POINTS kills (default 200, which keeps it to a minute on a slow
// two-core machine) over sessions of WF_CRASH_WRITES writes a launch (default 6), WF_CRASH_JOBS
// at once (default: the processors, at least 2), and prints the figures. The full run:
//   WF_CRASH_POINTS=1000 WF_CRASH_WRITES=70 build/tests/test_crash
// kills a thousand sessions of 1,050 writes.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "child_processes.h"
#include "engine/io/settings_store.h"
#include "test_world.h"

namespace {

using Clock = std::chrono::steady_clock;

int env_int(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::max(1, std::atoi(v)) : fallback;
}

// One write of the session: a key and its value, or a group of two.
struct Write {
    std::vector<std::pair<std::string, std::string>> keys;  // key, value as the trace shows it
};

struct Session {
    std::string script;
    std::vector<Write> writes;
};

// Fifteen launches; in each, frames pass, then single writes (ints and a string) and groups that
// pay and unlock alternate. Every value is new, so a value read back says which write it came from.
Session make_session(int writes_per_launch) {
    Session s;
    std::ostringstream script;
    int value = 0;
    for (int launch = 0; launch < 15; ++launch) {
        script << (launch == 0 ? "launch seed=1\n" : "relaunch\n") << "frames 2\n";
        for (int i = 0; i < writes_per_launch; ++i) {
            ++value;
            Write w;
            if (i % 3 == 1) {
                const std::string vehicle = "Vehicle" + std::to_string(1 + value % 8);
                script << "set int TotalEarning " << value << ", int " << vehicle << ' ' << value << '\n';
                w.keys = {{"TotalEarning", std::to_string(value)}, {vehicle, std::to_string(value)}};
            } else if (i % 5 == 4) {
                script << "set string Mode m" << value << '\n';
                w.keys = {{"Mode", "m" + std::to_string(value)}};
            } else {
                const std::string key = "Key" + std::to_string(value % 7);
                script << "set int " << key << ' ' << value << '\n';
                w.keys = {{key, std::to_string(value)}};
            }
            s.writes.push_back(std::move(w));
        }
    }
    s.script = script.str();
    return s;
}

struct Outcome {
    bool killed = false;
    bool refused = false;
    int lost = 0;  // reported writes missing or older
    bool torn = false;
    bool group_in_flight = false;
    bool no_write_reported = false;  // killed before the first write of the session came back
    std::string detail;
};

// The environment of the runners the test kills: this process's, with the sanitizer's exit-time
// leak check off. The check stops every thread of the exiting runner to scan its memory, and on
// some machines that stop never returns; the test is about the phone's store, and leaks are the
// business of every other test, which runs the runner with the check on.
char* const* runner_environment() {
    static const std::vector<std::string> strings = [] {
        std::vector<std::string> out;
        std::string sanitizer = "ASAN_OPTIONS=detect_leaks=0";
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("ASAN_OPTIONS=", 0) == 0)
                sanitizer = entry + (entry.size() > 13 ? ":" : "") + "detect_leaks=0";
            else
                out.push_back(entry);
        }
        out.push_back(sanitizer);
        return out;
    }();
    static const std::vector<char*> pointers = [] {
        std::vector<char*> out;
        for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
        out.push_back(nullptr);
        return out;
    }();
    return pointers.data();
}

// Plays the session on a new phone and, `delay` after the start (or as soon as a launch exists
// after that), kills the launch process. A negative delay plays it through.
Outcome play_and_kill(const Session& session, const std::filesystem::path& folder, std::chrono::microseconds delay) {
    const std::filesystem::path script = folder / "session.session";
    const std::filesystem::path output = folder / "trace.jsonl";
    const std::filesystem::path phone = folder / "phone";
    std::ofstream(script) << session.script;
    const std::string program = std::string(WF_BINARY_DIR) + "/runner/wreckfield";
    char* const* environment = runner_environment();
    const auto started = Clock::now();
    const pid_t runner = ::fork();
    if (runner == 0) {
        std::FILE* out = std::freopen(output.c_str(), "w", stdout);
        if (!out) ::_exit(127);
        ::execle(program.c_str(), program.c_str(), "play", "--trace", "json", "--data", phone.c_str(), script.c_str(),
                 nullptr, environment);
        ::_exit(127);
    }
    Outcome outcome;
    int status = 0;
    if (delay.count() >= 0) {
        std::this_thread::sleep_until(started + delay);
        while (::waitpid(runner, &status, WNOHANG) == 0) {
            const std::vector<pid_t> launches = wf_test::children_of(runner);
            if (!launches.empty() && ::kill(launches.front(), SIGKILL) == 0) {
                outcome.killed = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    if (::waitpid(runner, &status, 0) != runner) status = 0;  // reaped in the loop above

    // The session's writes the runner reported, in order (the game's own writes aside).
    std::set<std::string> keys;
    for (const Write& w : session.writes)
        for (const auto& kv : w.keys) keys.insert(kv.first);
    std::vector<std::pair<std::string, std::string>> reported;
    std::ifstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || j.value("kind", "") != "settings" || !keys.count(j.value("name", ""))) continue;
        if (!j.value("ok", true)) continue;  // a write the store lost is not reported as written
        const auto args = j.value("args", nlohmann::json::array());
        reported.emplace_back(j.value("name", ""),
                              args.size() == 2 && args[1].is_string() ? args[1].get<std::string>() : "");
    }

    std::optional<engine::SettingsStore> store;
    try {
        store.emplace((phone / "settings.db").string());
    } catch (const engine::SettingsStoreError& e) {
        outcome.refused = true;
        outcome.detail = e.what();
        return outcome;
    }
    auto read = [&](const std::string& key) -> std::string {
        if (!store->has_key(key)) return "(absent)";
        return key == "Mode" ? store->get_string(key) : std::to_string(store->get_int(key));
    };

    // Walk the session's writes along what was reported: the reported entries must be the
    // session's, in order; the first write not wholly reported is the one in flight.
    std::size_t entry = 0, in_flight = session.writes.size();
    for (std::size_t w = 0; w < session.writes.size(); ++w) {
        for (const auto& kv : session.writes[w].keys) {
            if (entry < reported.size()) {
                if (reported[entry] != kv) {
                    outcome.lost++;
                    outcome.detail = "reported " + reported[entry].first + "=" + reported[entry].second +
                                     " where the session writes " + kv.first + "=" + kv.second;
                    return outcome;
                }
                ++entry;
            } else if (in_flight == session.writes.size()) {
                // A group whose first write was reported committed as a whole; it is not in flight.
                if (&kv == &session.writes[w].keys.front()) in_flight = w;
            }
        }
    }
    outcome.no_write_reported = reported.empty();
    if (in_flight < session.writes.size()) outcome.group_in_flight = session.writes[in_flight].keys.size() > 1;

    // What each key must hold: its last write before the one in flight, or nothing.
    std::map<std::string, std::string> before;
    for (std::size_t w = 0; w < std::min(in_flight, session.writes.size()); ++w)
        for (const auto& [key, value] : session.writes[w].keys) before[key] = value;
    std::map<std::string, bool> touched_later;
    if (in_flight < session.writes.size())
        for (const auto& [key, value] : session.writes[in_flight].keys) touched_later[key] = true;
    for (const auto& [key, value] : before) {
        if (touched_later.count(key)) continue;
        if (read(key) != value) {
            outcome.lost++;
            outcome.detail = key + " reads " + read(key) + ", but " + value + " was reported";
        }
    }
    // The write in flight landed whole or not at all.
    if (in_flight < session.writes.size()) {
        int landed = 0, kept = 0;
        for (const auto& [key, value] : session.writes[in_flight].keys) {
            const std::string now = read(key);
            const auto old = before.find(key);
            if (now == value)
                ++landed;
            else if (now == (old == before.end() ? "(absent)" : old->second))
                ++kept;
            else {
                outcome.lost++;
                outcome.detail = key + " reads " + now + ", neither its reported value nor the one in flight";
            }
        }
        outcome.torn = landed > 0 && kept > 0;
        if (outcome.torn) outcome.detail = "a group landed in part";
    }
    if (!outcome.killed && delay.count() >= 0) outcome.detail = "the session ended before the kill";
    return outcome;
}

TEST(CrashPoints, EveryKillLeavesAStoreThatOpensWithEveryReportedWriteAndNoTornGroup) {
    const int kills = env_int("WF_CRASH_POINTS", 200);
    const int writes_per_launch = env_int("WF_CRASH_WRITES", 6);
    const int jobs = env_int("WF_CRASH_JOBS", std::max(2u, std::thread::hardware_concurrency()));
    const Session session = make_session(writes_per_launch);

    // A session played through, to know how long one takes and that it passes.
    wf_test::TemporaryFolder calibration;
    const auto started = Clock::now();
    const Outcome whole = play_and_kill(session, calibration.path(), std::chrono::microseconds(-1));
    const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
    ASSERT_FALSE(whole.refused) << whole.detail;
    ASSERT_EQ(whole.lost, 0) << whole.detail;

    // A quarter of the kills in the first 20 ms, while the first launch makes its store; the rest
    // anywhere in the session.
    std::mt19937 random(20240);
    std::vector<std::chrono::microseconds> delays;
    for (int i = 0; i < kills; ++i) {
        const long long span = i % 4 == 0 ? 20'000 : std::max<long long>(1, duration.count() * 9 / 10);
        delays.emplace_back(std::uniform_int_distribution<long long>(0, span)(random));
    }

    std::mutex mutex;
    int killed = 0, refused = 0, lost = 0, torn = 0, in_groups = 0, before_any_write = 0;
    std::vector<std::string> problems;
    // The calibration run times the session once; with every core busy a session can run faster or
    // slower than that one did. A kill that came after its session had ended is tried again on a
    // new phone at half the delay, so the kills still spread over the session rather than
    // measuring the machine's load.
    auto kill_at = [&](std::chrono::microseconds delay) {
        auto folder = std::make_unique<wf_test::TemporaryFolder>();
        Outcome o = play_and_kill(session, folder->path(), delay);
        for (int retry = 0; !o.killed && !o.refused && !o.lost && !o.torn && retry < 4 && delay.count() > 0; ++retry) {
            delay /= 2;
            folder = std::make_unique<wf_test::TemporaryFolder>();
            o = play_and_kill(session, folder->path(), delay);
        }
        std::lock_guard<std::mutex> lock(mutex);
        killed += o.killed;
        refused += o.refused;
        lost += o.lost;
        torn += o.torn;
        in_groups += o.killed && o.group_in_flight;
        before_any_write += o.killed && o.no_write_reported;
        if (o.refused || o.lost || o.torn) problems.push_back(o.detail);
    };
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back([&] {
            for (int i; (i = next++) < kills;) kill_at(delays[std::size_t(i)]);
        });
    for (auto& w : workers) w.join();
    // Kills inside a group and before the first write are what the test is for, but where the
    // planned ones land depends on the machine's speed: more kills anywhere in the session, one at
    // a time, until both kinds have been seen (or as many again as planned).
    for (int extra = 0; (in_groups == 0 || before_any_write == 0) && extra < kills; ++extra) {
        const long long span = extra % 2 == 0 ? 20'000 : std::max<long long>(1, duration.count() * 9 / 10);
        kill_at(std::chrono::microseconds(std::uniform_int_distribution<long long>(0, span)(random)));
    }

    std::printf(
        "crash points: %d kills (%d before any write came back, %d with a group in flight) of a "
        "%zu-write, 15-launch session of %.0f ms; %d refused, %d lost, %d torn\n",
        killed, before_any_write, in_groups, session.writes.size(), duration.count() / 1000.0, refused, lost, torn);
    for (std::size_t i = 0; i < std::min<std::size_t>(problems.size(), 10); ++i) ADD_FAILURE() << problems[i];
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(torn, 0);
    // Nearly every planned kill found a launch to kill; a few may come after the session ended.
    EXPECT_GE(killed, kills * 9 / 10);
    EXPECT_GT(before_any_write, 0);
    EXPECT_GT(in_groups, 0);
}

}  // namespace
