// Session speed: the wall time of the built-in first session (every launch a process, as
// `wreckfield play` runs it) and of one hour of game time idling in the main menu, reported as
// simulated seconds per wall second.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "game/build/launch.h"
#include "game/shared/scene_names.h"
#include "runner/script/builtin_session.h"
#include "runner/script/script.h"
#include "runner/session/session.h"

namespace {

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

}  // namespace

BENCHMARK_MAIN();
