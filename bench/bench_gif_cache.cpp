// The GIF cache rebuilding a GIF from the device: the spread-out load (one frame file read and
// decoded per engine frame) against the synchronous one (all at once), on the same files. The
// figure that matters is the spread-out load's longest engine frame, the stall a player could
// see; the synchronous load's whole time is what it would be without spreading. Also the cost of
// constructing a record whose files are all present (it writes and encodes nothing), and of
// writing a GIF's whole set of files on an empty device (every frame encoded and synced, the
// list file last).
//
// Two GIFs: "small", 96 × 64 in 8 frames, the size of the build's own promotion GIF; "large",
// 256 × 256 in 24 frames of grainy pictures (the PNG codec's worst case among promotion art).
// The files are written once per process into a temporary data folder.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/launch/launch_services.h"
#include "engine/media/texture.h"
#include "game/promotion/gif_cache.h"
#include "game/promotion/gif_handler.h"
#include "sample_random.h"

namespace {

struct Size {
    const char* name;
    int width, height, frames;
};
constexpr Size sizes[] = {{"small", 96, 64, 8}, {"large", 256, 256, 24}};

// Smooth colour bands with a little grain on top, shifted per frame.
std::vector<kit::gif::GifFrame> grainy_frames(const Size& size) {
    wf_test::SampleRandom random(0xC0FFEE);
    std::vector<kit::gif::GifFrame> out;
    for (int f = 0; f < size.frames; ++f) {
        auto texture = std::make_shared<engine::Texture2D>(size.width, size.height);
        std::span<engine::Color32> pixels = texture->pixels();
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const int grain = int(random.below(24));
                pixels[std::size_t(y) * std::size_t(size.width) + std::size_t(x)] = {
                    std::uint8_t((x * 3 + f * 7 + grain) & 0xFF), std::uint8_t((y * 2 + grain) & 0xFF),
                    std::uint8_t((x + y + f * 11) & 0xFF), 255};
            }
        out.push_back({texture, 0.1f});
    }
    return out;
}

// One world for the whole program, on a temporary data folder with both GIFs on its device.
struct Launch {
    std::filesystem::path folder;
    std::unique_ptr<engine::World> world;
    promotion::MyGifHandler* handler = nullptr;

    Launch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wf_bench_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        engine::WorldConfig config;
        config.data_folder = folder;
        config.platform = engine::PlatformKind::Desktop;
        world = std::make_unique<engine::World>(config);
        engine::install_launch_services(*world);
        handler = &world->create_object("MyGifHandler").add_component<promotion::MyGifHandler>();
        world->step_frame();
        for (const Size& size : sizes)
            handler->Gifs.AddGif(size.name, 0, grainy_frames(size), 0, size.width, size.height);
        handler->Gifs.allGifs.clear();
    }
    ~Launch() {
        world.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Launch& launch() {
    static Launch instance;
    return instance;
}

void BM_SpreadOutLoad(benchmark::State& state) {
    const Size& size = sizes[state.range(0)];
    Launch& l = launch();
    double longest = 0, total = 0;
    std::size_t engine_frames = 0;
    for (auto _ : state) {
        l.handler->Gifs.allGifs.clear();
        auto begin = std::chrono::steady_clock::now();
        l.handler->SaveInListFromPersistantData(size.name);  // reads index 0 at once
        auto end = std::chrono::steady_clock::now();
        double frame = std::chrono::duration<double>(end - begin).count();
        while (l.handler->IsEmpty()) {
            longest = std::max(longest, frame);
            total += frame;
            ++engine_frames;
            begin = std::chrono::steady_clock::now();
            l.world->step_frame();
            end = std::chrono::steady_clock::now();
            frame = std::chrono::duration<double>(end - begin).count();
        }
        longest = std::max(longest, frame);  // the frame that made the record
        total += frame;
        ++engine_frames;
    }
    state.counters["longest_frame_ms"] = longest * 1e3;
    state.counters["mean_frame_ms"] = total * 1e3 / double(engine_frames);
    state.counters["engine_frames"] = double(engine_frames) / double(state.iterations());
    state.SetLabel(size.name);
}

void BM_SynchronousLoad(benchmark::State& state) {
    const Size& size = sizes[state.range(0)];
    Launch& l = launch();
    for (auto _ : state) {
        l.handler->Gifs.allGifs.clear();
        benchmark::DoNotOptimize(l.handler->Gifs.Get(size.name));
    }
    state.SetLabel(size.name);
}

// A record whose files are all present: no PNG is encoded and nothing is written.
void BM_RecordOfAGifOnTheDevice(benchmark::State& state) {
    const Size& size = sizes[state.range(0)];
    Launch& l = launch();
    l.handler->Gifs.allGifs.clear();
    promotion::GifRecord loaded = l.handler->Gifs.Get(size.name);
    for (auto _ : state) {
        promotion::MyGifManager record(loaded->Name, loaded->ID, loaded->MyGif, loaded->LoopCount, loaded->Width,
                                       loaded->Height);
        benchmark::DoNotOptimize(record.MyGif.data());
    }
    state.SetLabel(size.name);
}

// A record on a device that holds none of its files: every frame is encoded and written, then the
// list file. The files are removed again outside the timing.
void BM_WriteWholeSet(benchmark::State& state) {
    const Size& size = sizes[state.range(0)];
    Launch& l = launch();
    l.handler->Gifs.allGifs.clear();
    promotion::GifRecord loaded = l.handler->Gifs.Get(size.name);
    const std::string product = std::string("write.") + size.name;
    const std::filesystem::path persistent = l.world->data_folders().persistent;
    auto remove_set = [&] {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(persistent, ignored))
            if (entry.path().filename().string().starts_with(product + "_gif_"))
                std::filesystem::remove(entry.path(), ignored);
    };
    for (auto _ : state) {
        state.PauseTiming();
        remove_set();
        state.ResumeTiming();
        promotion::MyGifManager record(product, loaded->ID, loaded->MyGif, loaded->LoopCount, loaded->Width,
                                       loaded->Height);
        benchmark::DoNotOptimize(record.MyGif.data());
    }
    remove_set();
    state.counters["frames"] = double(size.frames);
    state.SetLabel(size.name);
}

BENCHMARK(BM_SpreadOutLoad)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynchronousLoad)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordOfAGifOnTheDevice)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteWholeSet)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
