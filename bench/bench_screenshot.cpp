// Screenshot time of the main menu as it stands, on the phone's screen (1920 × 1080) and on a
// small one (640 × 360): drawing the canvases alone, and drawing plus encoding the PNG file the
// runner writes. The glyph cache is warm after the first shot, as it is for every shot of a
// session but the first; BM_FirstShot measures a fresh renderer, font opening included.
//
// BM_MainMenuShotBesideZlib: the whole shot (drawing and the file) against its peer, zlib alone at
// level 1 compressing the same pixels as unfiltered PNG rows (what libpng gave zlib), timed in
// turn in each iteration; `ratio` is the shot's time over zlib's.
// BM_ReducedShot: the shot a report takes after each step, the 1920 × 1080 screen drawn at a
// quarter of each side (480 × 270) with its file, beside the whole shot in the same iteration.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <zlib.h>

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

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The picture as PNG rows before filtering: a filter byte of 0, then RGB, top row first.
std::vector<std::uint8_t> png_rows(const engine::Raster& picture) {
    std::vector<std::uint8_t> rows;
    rows.reserve(std::size_t(picture.height()) * (1 + 3 * std::size_t(picture.width())));
    for (int y = picture.height() - 1; y >= 0; --y) {
        rows.push_back(0);
        for (int x = 0; x < picture.width(); ++x) {
            const engine::Color32 p = picture.pixel(x, y);
            rows.insert(rows.end(), {p.r, p.g, p.b});
        }
    }
    return rows;
}

void BM_MainMenuShotBesideZlib(benchmark::State& state) {
    MainMenu menu(1920, 1080);
    engine::World& world = *menu.launch.world;
    std::size_t png_bytes = renderer().render_png(world).size();
    const std::vector<std::uint8_t> rows = png_rows(renderer().render(world));
    std::vector<std::uint8_t> packed(compressBound(uLong(rows.size())));
    uLongf zlib_bytes = 0;
    Clock::duration in_shot{}, in_zlib{};
    for (auto _ : state) {
        Clock::time_point began = Clock::now();
        png_bytes = renderer().render_png(world).size();
        const Clock::duration shot = Clock::now() - began;
        in_shot += shot;
        began = Clock::now();
        zlib_bytes = uLongf(packed.size());
        if (compress2(packed.data(), &zlib_bytes, rows.data(), uLong(rows.size()), 1) != Z_OK) {
            state.SkipWithError("zlib failed");
            break;
        }
        in_zlib += Clock::now() - began;
        state.SetIterationTime(std::chrono::duration<double>(shot).count());
    }
    const double runs = double(state.iterations());
    state.counters["shot_ms"] = milliseconds(in_shot) / runs;
    state.counters["zlib_alone_ms"] = milliseconds(in_zlib) / runs;
    state.counters["ratio"] = milliseconds(in_shot) / milliseconds(in_zlib);
    state.counters["png_kB"] = double(png_bytes) / 1024;
    state.counters["zlib_kB"] = double(zlib_bytes) / 1024;
}
BENCHMARK(BM_MainMenuShotBesideZlib)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReducedShot(benchmark::State& state) {
    MainMenu menu(1920, 1080);
    engine::World& world = *menu.launch.world;
    const engine::ShotOptions reduced = engine::ShotOptions::reduced();
    const engine::Raster picture = renderer().render(world, reduced);  // warms the glyph cache at this size
    std::size_t png_bytes = 0;
    Clock::duration in_reduced{}, in_full{};
    for (auto _ : state) {
        Clock::time_point began = Clock::now();
        png_bytes = renderer().render_png(world, reduced).size();
        const Clock::duration took = Clock::now() - began;
        in_reduced += took;
        began = Clock::now();
        benchmark::DoNotOptimize(renderer().render_png(world).size());
        in_full += Clock::now() - began;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    const double runs = double(state.iterations());
    state.counters["width"] = picture.width();
    state.counters["height"] = picture.height();
    state.counters["reduced_ms"] = milliseconds(in_reduced) / runs;
    state.counters["full_shot_ms"] = milliseconds(in_full) / runs;
    state.counters["ratio"] = milliseconds(in_reduced) / milliseconds(in_full);
    state.counters["png_kB"] = double(png_bytes) / 1024;
}
BENCHMARK(BM_ReducedShot)->UseManualTime()->Unit(benchmark::kMillisecond);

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
