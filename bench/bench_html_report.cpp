// What the HTML report's writer costs: completing one script's data (checks, each event's step,
// the film matched to steps, the failure's tail, the ad layer's table), and writing a whole report
// of 200 scripts (their data files, the index and the page) into a folder, pictures left out. The
// scripts are the sample run's (tests/fixtures/report/sample.json), made from real sessions: a
// level of 56 trace events and 40 film pictures, a menu script of 76 events and a script error.
// bench/report_open.mjs measures how fast such a report opens in a browser.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runner/report/html_report.h"
#include "runner/report/report_data.h"

namespace {

const nlohmann::json& sample() {
    static const nlohmann::json data = [] {
        std::ifstream in(std::filesystem::path(WF_SOURCE_DIR) / "tests/fixtures/report/sample.json");
        return nlohmann::json::parse(in);
    }();
    return data;
}

std::filesystem::path temp_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wf-bench-report-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void BM_CompleteLevelScript(benchmark::State& state) {
    const nlohmann::json& level = sample()["scripts"][0];
    for (auto _ : state) benchmark::DoNotOptimize(runner::complete_script(level, 1));
    state.counters["events"] = static_cast<double>(level["trace"].size());
}
BENCHMARK(BM_CompleteLevelScript)->Unit(benchmark::kMicrosecond);

void BM_WriteReportOf200Scripts(benchmark::State& state) {
    std::vector<nlohmann::json> scripts;
    for (int i = 0; i < 200; ++i) {
        nlohmann::json s = sample()["scripts"][i % 3];
        s["file"] = "tests/sessions/script_" + std::to_string(i) + ".session";
        scripts.push_back(std::move(s));
    }
    const std::filesystem::path folder = temp_folder();
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        runner::write_html_report(folder, sample()["run"], scripts);
        state.PauseTiming();
        bytes = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            if (e.is_regular_file()) bytes += e.file_size();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    state.counters["per_script"] =
        benchmark::Counter(200, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_WriteReportOf200Scripts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
