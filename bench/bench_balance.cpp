// The balance simulator's sweep as `wreckfield balance` plays it by default: 10 levels × 8
// vehicles × 20 runs of the shipped content, 1,600 plays by the autopilot (goal both), each a new
// player's launch, at 1, 2 and 4 jobs (processes). Its peer is the same sweep at one job, in the
// same run: `scaling` is the speed-up over one job divided by the jobs (1 is linear).
//
// Counters: wall_s (the whole sweep), plays_per_s, game_hours (the game time the plays took, to
// their results), sim_s_per_s (game seconds per wall second), scaling, and load_1min, the
// machine's load average when the sweep ended (the machine may be shared: a load near or above its
// processors lowers the scaling of more jobs). Each sweep runs once.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "runner/balance/run_plays.h"

namespace {

using namespace runner::balance;

double load_average() {
    std::ifstream in("/proc/loadavg");
    double one = 0;
    in >> one;
    return one;
}

std::optional<double> one_job_seconds;

void BM_BalanceSweep(benchmark::State& state) {
    const unsigned jobs = unsigned(state.range(0));
    Sweep sweep;
    for (int l = 1; l <= 10; ++l) sweep.levels.push_back(l);
    for (int v = 1; v <= 8; ++v) sweep.vehicles.push_back(v);
    sweep.runs = 20;
    RunOptions options;
    options.assets_folder = std::filesystem::path(WF_SOURCE_DIR) / "assets";
    options.jobs = jobs;
    double wall = 0, game = 0;
    std::size_t plays = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const std::vector<PlayRow> rows = run_plays(plays_of(sweep), options);
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        plays = rows.size();
        game = 0;
        for (const PlayRow& row : rows) game += row.result.time;
        state.SetIterationTime(wall);
    }
    if (jobs == 1) one_job_seconds = wall;
    state.counters["wall_s"] = wall;
    state.counters["plays_per_s"] = double(plays) / wall;
    state.counters["game_hours"] = game / 3600;
    state.counters["sim_s_per_s"] = game / wall;
    if (one_job_seconds) state.counters["scaling"] = *one_job_seconds / wall / jobs;
    state.counters["load_1min"] = load_average();
}
BENCHMARK(BM_BalanceSweep)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->ArgName("jobs")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
