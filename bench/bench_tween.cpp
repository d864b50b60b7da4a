// The tween kit's per-frame cost: 10,000 tweens running (ping-pong without end, so none ends
// during the run), each on an object of its own, moved by the world's late step. Reports the
// time per running tween per frame ("per_tween"). BM_TweenStep raises the late step alone, so
// it is the kit's cost and nothing else; BM_FrameWithTweens steps whole frames of the same world,
// against BM_FrameWithoutTweens for the frame's own cost on those objects.
//
// Cases: one property and ease for all (a linear move, the menus' in-out sine pulse, an elastic
// anchored move), and a mix of every property and every ease, in object order or scattered; the
// mix also with 1,000 and 100,000 tweens, where the targets no longer fit in the caches.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "kit/tween/tween.h"
#include "kit/tween/tween_registry.h"

namespace {

using namespace kit::tween;

enum Case : int { LinearMove, SinePulse, ElasticAnchored, Mixed, MixedScattered };

struct Fixture {
    std::unique_ptr<engine::World> world;

    Fixture(int tweens, Case which, bool start_tweens = true) {
        world = std::make_unique<engine::World>(engine::WorldConfig{});
        std::vector<engine::GameObject*> objects;
        for (int i = 0; i < tweens; ++i) {
            engine::GameObject& go = world->create_ui_object("T" + std::to_string(i));
            go.add_component<engine::Image>();
            go.add_component<engine::CanvasGroup>();
            objects.push_back(&go);
        }
        if (which == MixedScattered) std::shuffle(objects.begin(), objects.end(), std::mt19937(7));
        if (start_tweens) {
            for (int i = 0; i < tweens; ++i) start(*objects[std::size_t(i)], i, which);
        }
        world->run_frames(2);  // every tween has joined the moving ones and started
    }

    static void start(engine::GameObject& go, int i, Case which) {
        const double duration = 0.5 + (i % 7) * 0.1;
        auto options = [&](Ease ease) { return TweenOptions().ease(ease).loop(Loop::PingPong); };
        switch (which) {
            case LinearMove: move_local(go.transform(), {100, 50, 0}, duration, options(Ease::Linear)); return;
            case SinePulse: scale(go.transform(), {0.9f, 0.9f, 0.9f}, 0.6, options(Ease::InOutSine)); return;
            case ElasticAnchored:
                move_anchored(*go.rect_transform(), {0, 0}, duration, options(Ease::OutElastic));
                return;
            case Mixed:
            case MixedScattered: {
                const Ease ease = all_eases[std::size_t(i) % all_eases.size()];
                switch (i % 6) {
                    case 0: move_local(go.transform(), {100, 50, 0}, duration, options(ease)); return;
                    case 1: move_anchored(*go.rect_transform(), {0, 0}, duration, options(ease)); return;
                    case 2: scale(go.transform(), {0.9f, 0.9f, 0.9f}, duration, options(ease)); return;
                    case 3: punch_scale(go.transform(), {1.5f, 1.5f, 0}, duration, options(ease)); return;
                    case 4: fade(*go.get_component<engine::Image>(), 0, duration, options(ease)); return;
                    default: fade(*go.get_component<engine::CanvasGroup>(), 0, duration, options(ease)); return;
                }
            }
        }
    }
};

void report(benchmark::State& state, int tweens) {
    state.counters["per_tween"] = benchmark::Counter(double(state.iterations()) * tweens,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TweenStep(benchmark::State& state) {
    const int tweens = int(state.range(0));
    Fixture f(tweens, Case(state.range(1)));
    if (running_count() != std::size_t(tweens)) state.SkipWithError("tweens ended during set-up");
    kit::tween::detail::TweenRegistry* registry = kit::tween::detail::TweenRegistry::existing();
    for (auto _ : state) registry->tick(f.world->time());
    if (running_count() != std::size_t(tweens)) state.SkipWithError("tweens ended during the run");
    report(state, tweens);
}
BENCHMARK(BM_TweenStep)
    ->ArgNames({"tweens", "case"})
    ->Args({10000, LinearMove})
    ->Args({10000, SinePulse})
    ->Args({10000, ElasticAnchored})
    ->Args({10000, Mixed})
    ->Args({10000, MixedScattered})
    ->Args({1000, Mixed})
    ->Args({100000, Mixed});

void BM_FrameWithTweens(benchmark::State& state) {
    const int tweens = int(state.range(0));
    Fixture f(tweens, Mixed);
    for (auto _ : state) f.world->step_frame();
    report(state, tweens);
}
BENCHMARK(BM_FrameWithTweens)->ArgNames({"tweens"})->Arg(10000);

void BM_FrameWithoutTweens(benchmark::State& state) {
    const int objects = int(state.range(0));
    Fixture f(objects, Mixed, false);
    for (auto _ : state) f.world->step_frame();
    report(state, objects);
}
BENCHMARK(BM_FrameWithoutTweens)->ArgNames({"objects"})->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
