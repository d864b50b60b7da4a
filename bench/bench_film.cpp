// Film cost per picture (target ≤ 2 ms, so films can be on in CI): level 10 (the player and 8
// rivals) driven by the autopilot ramming the nearest rival, every car with health enough to last,
// and one picture of the top-down view every 0.1 s of game time: drawing the view and storing its
// changed rectangle in the GIF. The frames between pictures run outside the timing. A run of 900
// pictures is a 90 s level: film_kB is the size of its whole GIF file (target: a few MB).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "game/build/launch.h"
#include "game/gameplay/countdown.h"
#include "game/gameplay/health_player.h"
#include "game/gameplay/ui_manager.h"
#include "game/shared/scene_names.h"
#include "game/shared/settings_keys.h"
#include "runner/autopilot/autopilot.h"
#include "runner/pictures/film.h"

namespace {

struct Phone {
    std::filesystem::path path;
    Phone() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wf-bench-film-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~Phone() { std::filesystem::remove_all(path); }
};

void BM_FilmPicture(benchmark::State& state) {
    Phone phone;
    game::LaunchOptions options;
    options.data_folder = phone.path;
    options.seed = 7;
    game::Launch launch = game::launch(options);
    engine::World& w = *launch.world;
    w.step_frame();
    w.settings().set_int(shared::keys::Level, 9);
    w.load_scene(shared::scenes::GamePlay);
    w.run_frames(2);
    gameplay::UIManager::instance->GamePlay();
    runner::engage_autopilot(w, runner::AutopilotGoal::Ram);
    for (gameplay::HealthPlayer* h : w.find_objects_of_type<gameplay::HealthPlayer>()) h->CurrentHealth = 1000000;
    gameplay::Countdown::instance->timeLeft = 100000;

    runner::FilmRecorder film;
    for (auto _ : state) {
        state.PauseTiming();
        const double due = w.time().time() + 0.1 - 1e-9;
        while (w.time().time() < due) w.step_frame();
        state.ResumeTiming();
        film.capture(w);
    }
    const std::size_t pictures = film.pictures();
    const std::size_t bytes = film.finish().size();
    state.counters["pictures"] = double(pictures);
    state.counters["film_kB"] = double(bytes) / 1024;
    state.counters["bytes_per_picture"] = double(bytes) / double(pictures);
}
BENCHMARK(BM_FilmPicture)->Iterations(900)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
