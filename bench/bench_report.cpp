// What `--report DIR` costs, beside the run without it:
//   BM_ReportStepShot   the screenshot a report takes after every step (drawn, encoded, written),
//                       small (a quarter of each side) and full, in the main menu and in a level
//                       (the screen with the level's view beside it)
//   BM_ReportFirstStepShot the first one of a launch, with the launch's new renderer
//   BM_ReportFilmPicture one picture of the level's film as the report keeps it (view, PNG, file)
//   BM_ReportStepDump   the screen's dump a report keeps after every step, in a level
//   BM_ProjectSessions  `check` of the project's own sessions (tests/sessions, the failing ones too),
//                       one at a time: without a report, and with one (shots small, and off)
//   BM_WriteProjectReport the report's writing of those sessions once run: their data made,
//                       checked and written, the run and the page; share_of_run is its time over
//                       the plain run's
//
//     build/bench/bench_report --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "engine/platform/screen.h"
#include "engine/ui/screenshot.h"
#include "engine/ui/ui_input.h"
#include "game/build/launch.h"
#include "game/shared/scene_names.h"
#include "runner/pictures/film.h"
#include "runner/pictures/shots.h"
#include "runner/pictures/top_down_view.h"
#include "runner/report/run_report.h"
#include "runner/session/check_runner.h"
#include "runner/session/screen_dump.h"

namespace fs = std::filesystem;

namespace {

fs::path temp_folder() {
    std::string pattern = (fs::temp_directory_path() / "wf-bench-report-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// A launch standing in the main menu, or in level 1 two seconds after its start.
struct Standing {
    fs::path folder = temp_folder();
    game::Launch launch;

    explicit Standing(bool level) {
        game::LaunchOptions options;
        options.data_folder = folder;
        options.seed = 7;
        launch = game::launch(options);
        engine::World& world = *launch.world;
        world.step_frame();
        if (!level) {
            press("StartButton");
            for (int i = 0; i < 600 && world.active_scene()->name() != shared::scenes::MainMenu; ++i)
                world.step_frame();
            world.run_seconds(3);
            press("PauseCloseButton");
            return;
        }
        world.settings().set_int("Level", 0);
        world.load_scene(shared::scenes::GamePlay);
        world.run_frames(2);
        press("MissionStartButton");
        world.run_seconds(2);
    }
    ~Standing() {
        launch.world.reset();
        fs::remove_all(folder);
    }
    engine::World& world() { return *launch.world; }

    void press(const std::string& name) {
        engine::World& w = *launch.world;
        for (engine::GameObject* go : w.all_objects(engine::IncludeInactive::Yes))
            if (go->name() == name) {
                engine::Ref<engine::GameObject> ref = *go;
                w.queue_input([ref] { engine::press(ref); });
                break;
            }
        w.step_frame();
    }
};

engine::ScreenRenderer& renderer() {
    static engine::ScreenRenderer shared;
    return shared;
}

void write_file(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// range(0): 1 in a level, 0 in the main menu; range(1): 1 small, 0 full.
void BM_ReportStepShot(benchmark::State& state) {
    Standing standing(state.range(0) == 1);
    engine::World& world = standing.world();
    const engine::ShotOptions options = state.range(1) == 1 ? engine::ShotOptions::reduced() : engine::ShotOptions{};
    const fs::path file = standing.folder / "step.png";
    runner::screen_with_level(world, renderer(), options);  // warms the glyph cache
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> png = runner::screen_with_level(world, renderer(), options).encode_png();
        write_file(file, png);
        bytes = png.size();
    }
    state.counters["png_kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_ReportStepShot)
    ->ArgNames({"level", "small"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

// The first screenshot of a launch: each launch is a process, so its renderer is new (the font
// opened, the glyph cache cold).
void BM_ReportFirstStepShot(benchmark::State& state) {
    Standing standing(false);
    const engine::ShotOptions options = engine::ShotOptions::reduced();
    for (auto _ : state) {
        engine::ScreenRenderer fresh;
        benchmark::DoNotOptimize(runner::screen_with_level(standing.world(), fresh, options).encode_png());
    }
}
BENCHMARK(BM_ReportFirstStepShot)->Unit(benchmark::kMillisecond);

void BM_ReportFilmPicture(benchmark::State& state) {
    Standing standing(true);
    runner::TopDownView view(renderer().font());
    const runner::FilmOptions film;
    const fs::path file = standing.folder / "film.png";
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> png = view.render(standing.world(), film.width, film.height).encode_png();
        write_file(file, png);
        bytes = png.size();
    }
    state.counters["png_kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_ReportFilmPicture)->Unit(benchmark::kMillisecond);

void BM_ReportStepDump(benchmark::State& state) {
    Standing standing(true);
    std::size_t bytes = 0;
    for (auto _ : state) bytes = runner::dump_screen(standing.world()).size();
    state.counters["dump_kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_ReportStepDump)->Unit(benchmark::kMillisecond);

// The project's own sessions: every script of tests/sessions that runs (the passing and the failing).
const std::vector<runner::Script>& project_sessions() {
    static const std::vector<runner::Script> scripts = [] {
        std::vector<fs::path> files;
        const fs::path root = fs::path(WF_SOURCE_DIR) / "tests" / "sessions";
        for (const fs::path& folder : {root, root / "failing"})
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().extension() == ".session") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        std::vector<runner::Script> out;
        for (const fs::path& f : files) out.push_back(runner::load_script(f.string()));
        return out;
    }();
    return scripts;
}

// One run of the project's sessions, one at a time, its wall time in seconds; with `report`, each
// script's SessionReport as the run hands it over goes to `kept`.
double run_project_sessions(const fs::path& report, runner::ReportShots shots,
                            std::vector<runner::SessionReport>* kept = nullptr) {
    runner::CheckOptions options;
    options.jobs = 1;
    options.session.report_folder = report;
    options.session.report_shots = shots;
    if (kept) options.each_report = [kept](runner::SessionReport& r) { kept->push_back(r); };
    std::ostringstream out, err;
    const auto started = std::chrono::steady_clock::now();
    runner::run_checks(project_sessions(), options, out, err);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// range(0): 0 without a report, 1 with one and small shots, 2 with one and no shots.
void BM_ProjectSessions(benchmark::State& state) {
    const fs::path folder = temp_folder();
    const runner::ReportShots shots = state.range(0) == 2 ? runner::ReportShots::Off : runner::ReportShots::Small;
    for (auto _ : state) {
        const fs::path report = state.range(0) == 0 ? fs::path() : folder;
        runner::RunFacts facts;
        facts.command = "check";
        facts.flavor = "channel";
        facts.platform = "android";
        facts.started = std::chrono::system_clock::now();
        std::ostringstream err;
        if (report.empty()) {
            run_project_sessions({}, shots);
        } else {
            // As `check --report` does: each script written as it is done, the page at the end.
            runner::RunReport writer(report, facts);
            runner::CheckOptions options;
            options.jobs = 1;
            options.session.report_folder = report;
            options.session.report_shots = shots;
            options.each_report = [&writer, &err](runner::SessionReport& r) {
                writer.add(r, err);
                runner::forget_report_data(r, runner::kReportTraceTail);
            };
            std::ostringstream out, check_err;
            runner::run_checks(project_sessions(), options, out, check_err);
            writer.finish(err);
        }
        if (!err.str().empty()) state.SkipWithError(err.str().c_str());
    }
    state.counters["scripts"] = double(project_sessions().size());
    fs::remove_all(folder);
}
BENCHMARK(BM_ProjectSessions)
    ->ArgName("report")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_WriteProjectReport(benchmark::State& state) {
    const fs::path folder = temp_folder();
    // The plain run's time, and the sessions as a run with a report hands them over.
    double plain = 0;
    for (int i = 0; i < 3; ++i) plain += run_project_sessions({}, runner::ReportShots::Small) / 3;
    std::vector<runner::SessionReport> sessions;
    run_project_sessions(folder, runner::ReportShots::Small, &sessions);
    double writing = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        runner::RunFacts facts;
        facts.command = "check";
        facts.flavor = "channel";
        facts.platform = "android";
        facts.started = std::chrono::system_clock::now();
        runner::RunReport writer(folder, facts);
        std::ostringstream err;
        for (const runner::SessionReport& s : sessions) writer.add(s, err);
        writer.finish(err);
        if (!err.str().empty()) state.SkipWithError(err.str().c_str());
        writing += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    std::size_t steps = 0, events = 0;
    for (const runner::SessionReport& s : sessions) {
        steps += s.result.steps.size();
        events += s.result.trace.size();
    }
    state.counters["scripts"] = double(sessions.size());
    state.counters["steps"] = double(steps);
    state.counters["events"] = double(events);
    state.counters["plain_run_ms"] = plain * 1000;
    state.counters["share_of_run"] = writing / double(state.iterations()) / plain;
    fs::remove_all(folder);
}
BENCHMARK(BM_WriteProjectReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
