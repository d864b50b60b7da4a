// `check` at scale, in parallel processes.
//
// BM_Check1000SmallScripts: the wall time of 1,000 small scripts (a launch, two frames, a settings
// write and its expectation, each on a new phone) run one at a time and N at a time, reported as
// scripts per second. On a shared machine keep N at most 6.
//
// BM_CheckProjectSessions: the project's own sessions (every script of tests/sessions, the
// failing ones too) N at a time beside the same run one at a time, in turn in each iteration;
// share_of_linear is the one-at-a-time wall time over N times the N-at-a-time one (1 is linear).
// disk:0 makes the phones where `check` makes them (runner/session/phone_folder.h), disk:1 under
// /tmp, as with TMPDIR=/tmp.
//
//     build/bench/bench_check --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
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

const std::vector<runner::Script>& project_sessions() {
    static const std::vector<runner::Script> scripts = [] {
        std::vector<std::filesystem::path> files;
        const std::filesystem::path root = std::filesystem::path(WF_SOURCE_DIR) / "tests" / "sessions";
        for (const std::filesystem::path& folder : {root, root / "failing"})
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.path().extension() == ".session") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        std::vector<runner::Script> out;
        for (const auto& f : files) out.push_back(runner::load_script(f.string()));
        return out;
    }();
    return scripts;
}

// The wall time of one `check` of the project's sessions, `jobs` at a time, in seconds.
double check_project_sessions(unsigned jobs) {
    runner::CheckOptions options;
    options.jobs = jobs;
    std::ostringstream out, err;
    const auto began = std::chrono::steady_clock::now();
    runner::run_checks(project_sessions(), options, out, err);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void BM_CheckProjectSessions(benchmark::State& state) {
    const unsigned jobs = unsigned(state.range(0));
    std::optional<std::string> tmpdir;
    if (const char* old = std::getenv("TMPDIR")) tmpdir = old;
    if (state.range(1) == 1) ::setenv("TMPDIR", "/tmp", 1);
    std::vector<double> one, many, shares;
    for (auto _ : state) {
        const double t1 = check_project_sessions(1);
        const double tn = check_project_sessions(jobs);
        one.push_back(t1);
        many.push_back(tn);
        shares.push_back(t1 / (double(jobs) * tn));
        state.SetIterationTime(tn);
    }
    if (tmpdir)
        ::setenv("TMPDIR", tmpdir->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["jobs"] = double(jobs);
    state.counters["scripts"] = double(project_sessions().size());
    state.counters["one_at_a_time_s"] = median(one);
    state.counters["n_at_a_time_s"] = median(many);
    state.counters["speedup"] = median(one) / median(many);
    state.counters["share_of_linear"] = median(shares);
}
BENCHMARK(BM_CheckProjectSessions)
    ->ArgNames({"jobs", "disk"})
    ->ArgsProduct({{2, 4, 8}, {0, 1}})
    ->Args({long(runner::processor_count()), 0})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
