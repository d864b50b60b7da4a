// A level of the game as the game plays it: the gameplay scene of level 10 (the player and 8
// rivals) built by the game's own scene builder, its behaviours running (the level manager, the
// checkpoint and timer, health and damage on every hit, the rivals' chase targets, the interface),
// the player's car driven by the autopilot, ramming the nearest rival (ram:1, hits all along) or
// driving to the checkpoint (ram:0), for 90 s of game time at the runner's 60 frames a second.
//
// BM_Level90Seconds: simulated seconds per wall second of the whole frame loop, with the kit's
// physics step timed by probes around its handler (physics_step_ns, physics_ns_per_car). In the
// `kept` run every car is given health enough to last the 90 s and the timer time enough, so nine
// cars drive all along;
// `as_played` keeps the game's health, so cars are wrecked on the way (the wrecks stay, as
// bodies) and the run stops early if the player's car is wrecked (its dialog freezes the game).
// The level is built outside the timing. box2d_timers_off is 1 where Box2D's step timers are the
// kit's clock-free ones (kit/vehicle/physics_world.cpp).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "game/build/launch.h"
#include "game/gameplay/countdown.h"
#include "game/gameplay/health_player.h"
#include "game/gameplay/ui_manager.h"
#include "game/shared/scene_names.h"
#include "game/shared/settings_keys.h"
#include "game/shared/tags.h"
#include "kit/vehicle/physics_world.h"
#include "kit/vehicle/vehicle_kit.h"
#include "runner/autopilot/autopilot.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGameSeconds = 90;
constexpr int kLevel = 9;

// A new phone under the system's temporary folder, removed again with the level.
struct Phone {
    std::filesystem::path path;
    Phone() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wf-bench-level-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~Phone() { std::filesystem::remove_all(path); }
};

struct Level {
    Phone phone;
    game::Launch launch;
    long steps = 0;
    Clock::duration in_physics{};
    Clock::time_point step_began;
    engine::Connection probes[2];
    int cars_at_start = 0;

    Level(bool kept, runner::AutopilotGoal goal) {
        game::LaunchOptions options;
        options.data_folder = phone.path;
        options.seed = 7;
        launch = game::launch(options);
        engine::World& w = *launch.world;
        // The first probe goes in before the kit subscribes to the physics step, the second after.
        probes[0] = w.physics_step().connect([this](double) { step_began = Clock::now(); });
        kit::vehicle::VehicleKit::of(w);
        probes[1] = w.physics_step().connect([this](double) {
            in_physics += Clock::now() - step_began;
            ++steps;
        });
        w.step_frame();
        w.settings().set_int(shared::keys::Level, kLevel);
        w.load_scene(shared::scenes::GamePlay);
        w.run_frames(2);
        gameplay::UIManager::instance->GamePlay();
        runner::engage_autopilot(w, goal);
        if (kept) {
            for (gameplay::HealthPlayer* h : w.find_objects_of_type<gameplay::HealthPlayer>())
                h->CurrentHealth = 1000000;
            gameplay::Countdown::instance->timeLeft = 100000;
        }
        cars_at_start = int(w.find_all_with_tag(shared::tags::Rival).size()) + 1;
        steps = 0;
        in_physics = {};
    }

    engine::World& world() { return *launch.world; }

    // Plays until 90 s of game time have passed, or the game stays frozen (a result dialog).
    double play() {
        engine::World& w = world();
        const double from = w.time().time();
        int frozen = 0;
        while (w.time().time() - from < kGameSeconds - 1e-9 && frozen < 60) {
            const double before = w.time().time();
            w.step_frame();
            frozen = w.time().time() > before ? 0 : frozen + 1;
        }
        return w.time().time() - from;
    }
};

void BM_Level90Seconds(benchmark::State& state) {
    const bool kept = state.range(0) == 1;
    const runner::AutopilotGoal goal =
        state.range(1) == 1 ? runner::AutopilotGoal::Ram : runner::AutopilotGoal::Checkpoints;
    long steps = 0, wrecked = 0;
    double game_seconds = 0;
    Clock::duration in_physics{};
    int cars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<Level>(kept, goal);
        cars = level->cars_at_start;
        state.ResumeTiming();
        game_seconds += level->play();
        state.PauseTiming();
        steps += level->steps;
        in_physics += level->in_physics;
        wrecked += cars - (int(level->world().find_all_with_tag(shared::tags::Rival).size()) +
                           (level->world().find_with_tag(shared::tags::Player) ? 1 : 0));
        level.reset();
        state.ResumeTiming();
    }
    const double step_ns = std::chrono::duration<double, std::nano>(in_physics).count() / double(steps);
    state.counters["sim_s_per_s"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_run"] = game_seconds / double(state.iterations());
    state.counters["cars"] = cars;
    state.counters["wrecked_per_run"] = double(wrecked) / double(state.iterations());
    state.counters["physics_step_ns"] = step_ns;
    state.counters["physics_ns_per_car"] = step_ns / double(cars);
    state.counters["box2d_timers_off"] = kit::vehicle::PhysicsWorld::box2d_timers_off() ? 1 : 0;
}
BENCHMARK(BM_Level90Seconds)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->ArgNames({"kept", "ram"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
