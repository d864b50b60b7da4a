// The frame loop's own cost: a world of behaviours with a little per-frame work each and a set of
// routines waiting far in the future, stepped frame after frame. Reports frames per second and
// the time per behaviour per frame (every per-frame call of every behaviour, the routine scan
// and the rest of the frame spread over them).

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/world.h"

namespace {

class Counter : public engine::Behaviour {
public:
    void update() override { ++count; }
    engine::Routine Sleep() { co_await engine::wait_seconds(1e9); }
    long count = 0;
};

struct Fixture {
    std::unique_ptr<engine::World> world;
    std::vector<Counter*> counters;

    Fixture(int behaviours, int routines) {
        world = std::make_unique<engine::World>(engine::WorldConfig{});
        for (int i = 0; i < behaviours; ++i)
            counters.push_back(&world->create_object("C" + std::to_string(i)).add_component<Counter>());
        engine::GameObject& sleeper = world->create_object("Sleeper");
        Counter& host = sleeper.add_component<Counter>();
        for (int i = 0; i < routines; ++i) host.start_routine(host.Sleep());
        world->run_frames(2);  // first frames done: every behaviour is in its steady state
    }
};

void report(benchmark::State& state, int behaviours, double calls_per_behaviour) {
    const auto per = benchmark::Counter::kIsRate | benchmark::Counter::kInvert;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["per_behaviour"] = benchmark::Counter(double(state.iterations()) * behaviours, per);
    state.counters["per_call"] = benchmark::Counter(double(state.iterations()) * behaviours * calls_per_behaviour, per);
}

// Per-frame calls of one behaviour in a frame: update, late update, and 50 physics steps a
// second at 60 frames a second.
constexpr double kCallsPerFrame = 2.0 + 50.0 / 60.0;

// 1,000 behaviours counting in update() and 100 routines waiting on scaled seconds.
void BM_FrameLoop(benchmark::State& state) {
    const int behaviours = int(state.range(0));
    Fixture f(behaviours, int(state.range(1)));
    for (auto _ : state) f.world->step_frame();
    benchmark::DoNotOptimize(f.counters.front()->count);
    report(state, behaviours, kCallsPerFrame);
}
BENCHMARK(BM_FrameLoop)->Args({1000, 100})->Args({10000, 100})->ArgNames({"behaviours", "routines"});

// Waiting routines alone: the cost of the routine scan per waiting routine per frame.
void BM_WaitingRoutines(benchmark::State& state) {
    const int routines = int(state.range(0));
    Fixture f(0, routines);
    for (auto _ : state) f.world->step_frame();
    state.counters["per_routine"] = benchmark::Counter(double(state.iterations()) * routines,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaitingRoutines)->Arg(100)->Arg(10000);

// The same update() work called straight from a loop of virtual calls, without the runtime: the
// difference to BM_FrameLoop is the runtime's overhead.
void BM_DirectCalls(benchmark::State& state) {
    const int behaviours = int(state.range(0));
    Fixture f(behaviours, 0);
    std::vector<engine::Behaviour*> targets(f.counters.begin(), f.counters.end());
    for (auto _ : state)
        for (engine::Behaviour* b : targets) b->update();
    benchmark::DoNotOptimize(f.counters.front()->count);
    report(state, behaviours, 1);
}
BENCHMARK(BM_DirectCalls)->Arg(1000);

// A single load of a scene of N counting behaviours replacing the same scene: the unload of
// every object with its calls, the build, and the creation of every behaviour, in one frame.
void BM_SceneReload(benchmark::State& state) {
    const int behaviours = int(state.range(0));
    engine::World world(engine::WorldConfig{});
    world.set_build_list({engine::SceneEntry{"Level", [behaviours](engine::World& w, engine::Scene&) {
                                                 for (int i = 0; i < behaviours; ++i)
                                                     w.create_object("C" + std::to_string(i)).add_component<Counter>();
                                             }}});
    world.load_first_scene();
    for (auto _ : state) {
        world.load_scene(0);
        world.step_frame();
    }
    state.counters["per_behaviour"] = benchmark::Counter(double(state.iterations()) * behaviours,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneReload)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
