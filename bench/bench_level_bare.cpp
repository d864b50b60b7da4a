// The bare Box2D program of level 10 as a program of its own: it links Box2D 2.4.1 and nothing of
// the game or the kit, so Box2D keeps its own step timers (each reads the clock), as in any
// program that links the library. It replays the plays that bench_level recorded
// (bench_level --write_replays=DIR, bench/level_replay.h) and gives the simulated seconds per wall
// second of each, the level's peer as a plain Box2D program would have it. bare_matches is 1 when
// the replay ends in the level's state, bit for bit, with the same touching contacts.
//
//     bench_level_bare --replays=DIR [benchmark flags]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level_replay.h"

namespace {

using Clock = std::chrono::steady_clock;

void replay(benchmark::State& state, const std::shared_ptr<const wf_bench::ReplayLog>& log) {
    bool matches = false;
    {
        wf_bench::BareWorld check(*log);
        check.play(true);
        matches = check.hash() == log->end_hash && check.touching() == log->touching_in_play;
    }
    for (auto _ : state) {
        wf_bench::BareWorld bare(*log);
        const Clock::time_point began = Clock::now();
        bare.play();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
    }
    state.counters["bare_sim_s_per_s"] =
        benchmark::Counter(log->game_seconds * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bare_matches"] = matches ? 1 : 0;
    state.counters["steps"] = double(log->steps_in_play);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--replays="))
            folder = std::string(arg.substr(std::string_view("--replays=").size()));
        else
            rest.push_back(argv[i]);
    }
    if (folder.empty()) {
        std::fprintf(stderr, "usage: bench_level_bare --replays=DIR (written by bench_level --write_replays=DIR)\n");
        return 2;
    }
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".replay") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "no .replay files in %s\n", folder.c_str());
        return 2;
    }
    for (const auto& file : files) {
        auto log = std::make_shared<wf_bench::ReplayLog>();
        if (!wf_bench::load(file, *log)) {
            std::fprintf(stderr, "cannot read the replay %s\n", file.c_str());
            return 2;
        }
        benchmark::RegisterBenchmark(("BM_BareBox2dReplay/" + file.stem().string()).c_str(),
                                     [log](benchmark::State& state) { replay(state, log); })
            ->UseManualTime()
            ->Iterations(20)
            ->Unit(benchmark::kMillisecond);
    }
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
