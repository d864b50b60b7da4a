// What one step costs the inspector's page (runner/inspect/), on the phone's screen of 1920 × 1080
// drawn as the page's picture of 960 × 540: in the main menu and in the first level with the
// autopilot driving (the level is also drawn from above there).
//
// BM_StepView: the launch's side of an update, launch_view — the clock, the object tree with each
// object's name and widgets, the ad layer's rows, the screen's PNG and, in a level, the top-down
// view — and its encoding as the answer on the pipe.
// BM_LiveStep: a whole step as the page asks for it, through LiveSession: `frames 1` sent to the
// launch's process and run there, the view made and sent back, read and kept, and the state the
// page gets (with the step's new trace events) written as JSON. The frame itself is in it.
// BM_SessionStep: the same step as the server asks for it, from the session's process over its
// socket (runner/inspect/session_process.h): the run with the page's state, then the screen's
// picture. Only HTTP is not in it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/screenshot.h"
#include "engine/ui/ui_input.h"
#include "game/build/launch.h"
#include "game/shared/scene_names.h"
#include "runner/autopilot/autopilot.h"
#include "runner/inspect/launch_driver.h"
#include "runner/inspect/live_session.h"
#include "runner/inspect/session_process.h"

namespace {

std::filesystem::path temp_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wf-bench-inspect-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// The lines that lead from a new phone into the main menu, and on into the first level's drive.
const std::vector<std::string> kToMenu = {"frames 1", "press StartButton", "wait-for scene MainMenu within 10",
                                          "press PauseCloseButton"};
const std::vector<std::string> kToLevel = {"press PlayButton",
                                           "frames 1",
                                           "press VehiclePlayButton",
                                           "wait 2.6",
                                           "press Level1",
                                           "press LevelPlayButton",
                                           "wait-for scene GamePlay within 11",
                                           "frames 1",
                                           "press MissionStartButton",
                                           "autopilot checkpoints",
                                           "wait 3"};

// A launch in this process, led by presses and frames (no runner) to where the benchmark looks.
struct Launch {
    std::filesystem::path folder = temp_folder();
    game::Launch launch;

    explicit Launch(bool level) {
        game::LaunchOptions options;
        options.data_folder = folder;
        launch = game::launch(options);
        engine::World& world = *launch.world;
        world.step_frame();
        press("StartButton");
        for (int i = 0; i < 600 && world.active_scene()->name() != shared::scenes::MainMenu; ++i) world.step_frame();
        world.run_seconds(3);
        press("PauseCloseButton");
        if (!level) return;
        press("PlayButton");
        world.step_frame();
        press("VehiclePlayButton");
        world.run_seconds(2.6);
        press("Level1");
        press("LevelPlayButton");
        for (int i = 0; i < 900 && world.active_scene()->name() != shared::scenes::GamePlay; ++i) world.step_frame();
        world.step_frame();
        press("MissionStartButton");
        runner::engage_autopilot(world, runner::AutopilotGoal::Checkpoints);
        world.run_seconds(3);
    }
    ~Launch() {
        launch.world.reset();
        std::filesystem::remove_all(folder);
    }

    void press(const std::string& name) {
        engine::World& world = *launch.world;
        for (engine::GameObject* go : world.all_objects(engine::IncludeInactive::No))
            if (go->name() == name) {
                engine::Ref<engine::GameObject> ref = *go;
                world.queue_input([ref] { engine::press(ref); });
                break;
            }
        world.step_frame();
    }
};

engine::ScreenRenderer& renderer() {
    static engine::ScreenRenderer shared;
    return shared;
}

void BM_StepView(benchmark::State& state) {
    Launch launch(state.range(0) == 1);
    engine::World& world = *launch.launch.world;
    std::size_t bytes = 0, png = 0;
    for (auto _ : state) {
        const runner::inspector::LaunchAnswer answer =
            runner::inspector::launch_view(world, renderer(), {{"op", "done"}});
        bytes = runner::inspector::encode_answer(answer).size();
        png = answer.screen.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["answer_kB"] = double(bytes) / 1024;
    state.counters["png_kB"] = double(png) / 1024;
    state.SetLabel(state.range(0) == 1 ? "level" : "menu");
}
BENCHMARK(BM_StepView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LiveStep(benchmark::State& state) {
    const std::filesystem::path folder = temp_folder();
    runner::inspector::LiveOptions options;
    options.session.data_folder = folder;
    options.fresh_phone = true;
    {
        runner::inspector::LiveSession session(options);
        if (!session.start()) {
            state.SkipWithError("the launch did not start");
            return;
        }
        for (const std::string& line : kToMenu) session.run(line);
        if (state.range(0) == 1)
            for (const std::string& line : kToLevel) session.run(line);
        std::size_t bytes = 0, console = 0;
        for (auto _ : state) {
            const runner::inspector::LineOutcome outcome = session.run("frames 1");
            if (!outcome.ran || !outcome.failures.empty()) {
                state.SkipWithError("the step failed");
                break;
            }
            const nlohmann::json page = session.state(session.trace().size(), console);
            console = page["console"]["total"].get<std::size_t>();
            bytes = runner::inspector::json_text(page).size();
            benchmark::DoNotOptimize(bytes);
        }
        state.counters["state_kB"] = double(bytes) / 1024;
        state.SetLabel(state.range(0) == 1 ? "level" : "menu");
        session.stop();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LiveStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SessionStep(benchmark::State& state) {
    const std::filesystem::path folder = temp_folder();
    runner::inspector::LiveOptions options;
    options.session.data_folder = folder;
    options.fresh_phone = true;
    int channel = -1;
    const pid_t pid = runner::inspector::start_session_process(options, channel);
    if (pid < 0) {
        state.SkipWithError("the session's process did not start");
        return;
    }
    runner::inspector::SessionClient session(channel);
    const auto run = [&](const std::string& line, std::size_t trace, std::size_t console) {
        return session.call({{"op", "run"}, {"line", line}, {"trace_from", trace}, {"console_from", console}});
    };
    std::size_t trace = 0, console = 0, bytes = 0;
    std::vector<std::string> lines = kToMenu;
    if (state.range(0) == 1) lines.insert(lines.end(), kToLevel.begin(), kToLevel.end());
    for (const std::string& line : lines) {
        const auto answer = run(line, trace, console);
        if (!answer) break;
        trace = answer->data["state"]["trace"]["total"].get<std::size_t>();
        console = answer->data["state"]["console"]["total"].get<std::size_t>();
    }
    for (auto _ : state) {
        const auto answer = run("frames 1", trace, console);
        const auto screen = session.call({{"op", "screen"}});
        if (!answer || !screen || !answer->data["outcome"]["failures"].empty()) {
            state.SkipWithError("the step failed");
            break;
        }
        trace = answer->data["state"]["trace"]["total"].get<std::size_t>();
        console = answer->data["state"]["console"]["total"].get<std::size_t>();
        bytes = screen->screen.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["png_kB"] = double(bytes) / 1024;
    state.SetLabel(state.range(0) == 1 ? "level" : "menu");
    session.close();
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SessionStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
