// `check` at scale: the wall time of 1,000 small scripts (a launch, two frames, a settings write
// and its expectation, each on a new phone) run one at a time and N at a time in parallel
// processes, reported as scripts per second. The figures go in the report of the run; on a
// shared machine keep N at most 6.
//
//     build/bench/bench_check --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "runner/script/script.h"
#include "runner/session/check_runner.h"

namespace {

constexpr int kScripts = 1000;

const std::vector<runner::Script>& small_scripts() {
    static const std::vector<runner::Script> scripts = [] {
        std::vector<runner::Script> out;
        for (int i = 0; i < kScripts; ++i) {
            const std::string n = std::to_string(i);
            out.push_back(runner::parse_script(
                "launch seed=" + n + "\nframes 2\nset int K " + n + "\nexpect prefs K == " + n + "\n",
                "bench/s" + n + ".session"));
        }
        return out;
    }();
    return scripts;
}

void BM_Check1000SmallScripts(benchmark::State& state) {
    const std::vector<runner::Script>& scripts = small_scripts();
    runner::CheckOptions options;
    options.jobs = unsigned(state.range(0));
    for (auto _ : state) {
        std::ostringstream out, err;
        const runner::CheckRun run = runner::run_checks(scripts, options, out, err);
        if (run.passed != kScripts) state.SkipWithError("not every script passed");
    }
    state.counters["jobs"] = double(options.jobs);
    state.counters["scripts_per_s"] =
        benchmark::Counter(double(kScripts) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Check1000SmallScripts)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(6)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
