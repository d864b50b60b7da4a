// Screenshot time of the main menu as it stands, on the phone's screen (1920 × 1080) and on a
// small one (640 × 360): drawing the canvases alone, and drawing plus encoding the PNG file the
// runner writes (zlib level 1). The glyph cache is warm after the first shot, as it is for every
// shot of a session but the first; BM_FirstShot measures a fresh renderer, font opening included.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/ui/screenshot.h"
#include "engine/ui/ui_input.h"
#include "game/build/launch.h"
#include "game/build/scene_list.h"
#include "game/shared/scene_names.h"

namespace {

std::filesystem::path temp_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wf-bench-shot-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// A launch standing in the main menu, the entry canvas's panels closed.
struct MainMenu {
    std::filesystem::path folder = temp_folder();
    game::Launch launch;

    explicit MainMenu(int width, int height) {
        game::LaunchOptions options;
        options.data_folder = folder;
        launch = game::launch(options);
        engine::World& world = *launch.world;
        world.screen().set_size(width, height);
        world.step_frame();
        press("StartButton");
        for (int i = 0; i < 600 && world.active_scene()->name() != shared::scenes::MainMenu; ++i) world.step_frame();
        world.run_seconds(3);
        press("PauseCloseButton");
    }
    ~MainMenu() {
        launch.world.reset();
        std::filesystem::remove_all(folder);
    }

    void press(const std::string& name) {
        engine::World& world = *launch.world;
        for (engine::GameObject* go : world.all_objects(engine::IncludeInactive::Yes))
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

// A checksum of the pixels (the low 48 bits of their FNV-1a hash, which a counter shows exactly):
// work on the painting or the file keeps it.
double pixel_checksum(const engine::Raster& picture) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const engine::Color32 p : picture.pixels())
        for (const std::uint8_t b : {p.r, p.g, p.b, p.a}) {
            hash ^= b;
            hash *= 1099511628211ull;
        }
    return double(hash & ((std::uint64_t(1) << 48) - 1));
}

void BM_MainMenuDraw(benchmark::State& state) {
    MainMenu menu(int(state.range(0)), int(state.range(1)));
    // Warms the glyph cache.
    state.counters["pixel_checksum"] = pixel_checksum(renderer().render(*menu.launch.world));
    for (auto _ : state) benchmark::DoNotOptimize(renderer().render(*menu.launch.world));
}
BENCHMARK(BM_MainMenuDraw)->Args({1920, 1080})->Args({640, 360})->Unit(benchmark::kMillisecond);

void BM_MainMenuShot(benchmark::State& state) {
    MainMenu menu(int(state.range(0)), int(state.range(1)));
    std::size_t bytes = renderer().render_png(*menu.launch.world).size();
    for (auto _ : state) benchmark::DoNotOptimize(bytes = renderer().render_png(*menu.launch.world).size());
    state.counters["png_kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_MainMenuShot)->Args({1920, 1080})->Args({640, 360})->Unit(benchmark::kMillisecond);

void BM_FirstShot(benchmark::State& state) {
    MainMenu menu(1920, 1080);
    for (auto _ : state) {
        engine::ScreenRenderer fresh;
        benchmark::DoNotOptimize(fresh.render_png(*menu.launch.world));
    }
}
BENCHMARK(BM_FirstShot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
