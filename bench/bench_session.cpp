// Session speed: the wall time of the built-in first session (every launch a process, as
// `wreckfield play` runs it) and of one hour of game time idling in the main menu, reported as
// simulated seconds per wall second; and a settings write through a session beside a bare one.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "game/build/launch.h"
#include "game/shared/scene_names.h"
#include "runner/script/builtin_session.h"
#include "runner/script/script.h"
#include "runner/session/session.h"

namespace {

// mkdtemp overwrites the six X's in the string's own buffer, so `pattern` holds the real path
// afterwards. The caller removes the folder.
std::filesystem::path temp_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wf-bench-session-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void BM_BuiltinSession(benchmark::State& state) {
    const runner::Script script = runner::parse_script(runner::kBuiltinSession, runner::kBuiltinSessionName);
    double simulated = 0;
    for (auto _ : state) {
        const auto folder = temp_folder();
        runner::SessionOptions options;
        options.data_folder = folder;
        options.format = runner::TraceFormat::None;
        std::ostringstream sink;
        const runner::SessionResult result = runner::run_session(script, options, sink);
        if (!result.passed()) state.SkipWithError("the built-in session did not pass");
        for (const auto& e : result.trace) simulated = std::max(simulated, e.real_time);
        std::filesystem::remove_all(folder);
    }
    state.counters["simulated_s_per_wall_s"] =
        benchmark::Counter(simulated * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuiltinSession)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IdleHourInMainMenu(benchmark::State& state) {
    constexpr double kHour = 3600;
    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = temp_folder();
        game::LaunchOptions options;
        options.data_folder = folder;
        game::Launch launch = game::launch(options);
        launch.world->load_scene(shared::scenes::MainMenu);
        launch.world->step_frame();
        state.ResumeTiming();
        const double until = launch.world->time().time() + kHour;
        while (launch.world->time().time() < until) launch.world->step_frame();
        state.PauseTiming();
        launch.world.reset();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    state.counters["simulated_s_per_wall_s"] =
        benchmark::Counter(kHour * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IdleHourInMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A settings write through a session, trace included, beside a bare 4 KB pwrite+fsync on the same
// disk. Each iteration plays a session of one launch and kSets `set` commands (every launch a
// process, each write committed and sent to the runner with its trace event and the echo of its
// line, printed as text) and the same session without them, between two runs of kSets / 2 bare
// writes of a file in the same folder; a write through the session costs the difference of the two
// sessions' wall times over kSets. The sessions play on a phone that has been played already, so
// the store's log file has its usual size, as in the store's own benchmark
// (bench_settings_store.cpp): on a new phone each write also grows the file, which makes the
// disk's wait longer. The counters are the medians over the iterations, in microseconds, and the
// median of their ratios. The folder is under $TMPDIR (or /tmp), so the disk being measured is
// the caller's choice.
void BM_SetThroughSessionBesideBareFsync(benchmark::State& state) {
    constexpr int kSets = 1000;
    using Clock = std::chrono::steady_clock;
    std::string with_sets = "launch seed=7\n";
    for (int i = 1; i <= kSets; ++i) with_sets += "set int TotalEarning " + std::to_string(i) + "\n";
    const runner::Script sets = runner::parse_script(with_sets, "sets.session");
    const runner::Script none = runner::parse_script("launch seed=7\n", "none.session");
    const auto play = [](const runner::Script& script, const std::filesystem::path& phone) {
        runner::SessionOptions options;
        options.data_folder = phone;
        std::ostringstream out;
        const auto began = Clock::now();
        const runner::SessionResult result = runner::run_session(script, options, out);
        const double took = std::chrono::duration<double, std::micro>(Clock::now() - began).count();
        return result.passed() ? took : -1.0;
    };
    // Half the bare writes before the sessions, half after them, so both see the disk as it is then.
    const auto bare_writes = [](int fd, int count) {
        std::array<char, 4096> block{};
        const auto began = Clock::now();
        for (int i = 0; i < count; ++i) {
            block[0] = char(i);
            if (::pwrite(fd, block.data(), block.size(), 0) != ssize_t(block.size()) || ::fsync(fd) != 0) return -1.0;
        }
        return std::chrono::duration<double, std::micro>(Clock::now() - began).count();
    };
    const auto folder = temp_folder();
    const auto phone = folder / "phone";
    const std::string bare_path = (folder / "bare").string();
    const int fd = ::open(bare_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const bool played = play(sets, phone) >= 0;
    std::vector<double> session_us, bare_us, ratios;
    for (auto _ : state) {
        const double bare_before = fd >= 0 ? bare_writes(fd, kSets / 2) : -1;
        const double with = play(sets, phone);
        const double without = play(none, phone);
        const double bare_after = fd >= 0 ? bare_writes(fd, kSets / 2) : -1;
        if (!played || with < 0 || without < 0 || bare_before < 0 || bare_after < 0) {
            state.SkipWithError("a session did not pass, or the bare file could not be written");
            break;
        }
        const double bare = (bare_before + bare_after) / kSets;
        const double per_set = (with - without) / kSets;
        session_us.push_back(per_set);
        bare_us.push_back(bare);
        ratios.push_back(per_set / bare);
        state.SetIterationTime(with / 1e6);
    }
    if (fd >= 0) ::close(fd);
    std::filesystem::remove_all(folder);
    if (ratios.empty()) return;
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["set_us"] = median(session_us);
    state.counters["bare_fsync_us"] = median(bare_us);
    state.counters["ratio"] = median(ratios);
}
BENCHMARK(BM_SetThroughSessionBesideBareFsync)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
