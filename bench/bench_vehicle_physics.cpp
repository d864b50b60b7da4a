// The vehicle kit in a level-sized arena: the player and 8 rivals driving for 90 s of game time.
// Rivals follow a closed route or chase the player; the player's car is steered at the nearest
// rival by a held input, as an autopilot does; every hit goes through the damage hook.
//
// BM_Level90Seconds: simulated seconds per wall second of the whole frame loop, at the runner's
// 60 frames a second and at 50 (one physics step per frame, so the frames' own cost shows), with
// the kit's physics step timed inside the engine's physics step by probes around the kit's handler
// (physics_step_ns, and physics_ns_per_car over the 9 cars).
// BM_PhysicsStepPerCar: the same with larger fields, whose slope is the cost of one more car.
// BM_Box2dAlone: the floor under all of it, a bare Box2D world of the same walls and 9 car boxes
// pushed by impulses, without the engine or the kit.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "kit/vehicle/ai_car_controller.h"
#include "kit/vehicle/arena_walls.h"
#include "kit/vehicle/car_controller.h"
#include "kit/vehicle/ground_plane.h"
#include "kit/vehicle/player_car.h"
#include "kit/vehicle/vehicle_kit.h"
#include "kit/vehicle/waypoint_container.h"

namespace {

using namespace kit::vehicle;
using Clock = std::chrono::steady_clock;

constexpr double kGameSeconds = 90;
constexpr float kHalfWidth = 120, kHalfDepth = 80;  // a 240 m x 160 m arena

// Steers the player's car at the nearest rival at full throttle.
class Autopilot final : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> rivals;
    void fixed_update() override {
        auto* car = game_object().get_component<CarController>();
        const engine::Vector3 p = transform().position();
        bool found = false;
        engine::Vector3 best;
        float best_d = 0;
        for (const auto& r : rivals) {
            const engine::Transform* t = r.get();
            if (!t) continue;
            const engine::Vector3 q = t->position();
            const float d = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
            if (!found || d < best_d) best = q, best_d = d, found = true;
        }
        if (!found) return car->hold_input({0, 1, 0});
        const float turn = yaw_difference(yaw_of(transform().rotation()), yaw_towards(best - p));
        car->hold_input({1, 0, std::clamp(turn / 35.0f, -1.0f, 1.0f)});
    }
};

engine::WorldConfig config(double frame_step) {
    engine::WorldConfig c;
    c.frame_step = frame_step;
    return c;
}

struct Level {
    std::unique_ptr<engine::World> world;
    long hits = 0;
    // Steps timed by the probes, and the time inside them.
    long steps = 0;
    Clock::duration in_physics{};
    Clock::time_point step_began;
    engine::Connection probes[2];

    void begin_step(double) { step_began = Clock::now(); }
    void end_step(double) {
        in_physics += Clock::now() - step_began;
        ++steps;
    }

    Level(int rivals, double frame_step) : world(std::make_unique<engine::World>(config(frame_step))) {
        engine::World& w = *world;
        // The first probe goes in before the kit subscribes, the second after it.
        probes[0] = w.physics_step().connect([this](double dt) { begin_step(dt); });
        VehicleKit::of(w);
        probes[1] = w.physics_step().connect([this](double dt) { end_step(dt); });

        build_arena_walls(w, engine::Rect{-kHalfWidth, -kHalfDepth, 2 * kHalfWidth, 2 * kHalfDepth});
        engine::GameObject& route_object = w.create_object("Route");
        WaypointContainer& route = route_object.add_component<WaypointContainer>();
        for (int i = 0; i < 12; ++i) {
            const float a = float(i) * 6.2831853f / 12;
            route.add({std::sin(a) * (kHalfWidth - 25), 0, std::cos(a) * (kHalfDepth - 25)});
        }
        engine::GameObject& holder = w.create_object("CarHolder");

        w.register_template("Car", [](engine::World&, engine::GameObject& car) { make_car(car); });
        w.register_template("Rival", [](engine::World&, engine::GameObject& car) {
            make_car(car);
            car.set_tag("Rival");
            car.add_component<AiCarController>();
        });
        engine::Ref<engine::GameObject> player = spawn_player_car(w, "Car", {0, 0, -kHalfDepth + 15}, yaw_rotation(0),
                                                                  Controllable::Yes, EngineState::Running);
        player->transform().set_parent(&holder.transform());
        player->set_tag("Player");
        Autopilot& autopilot = player->add_component<Autopilot>();
        const auto count_hits = [this](CarController&, const engine::Collision&) { ++hits; };
        player->get_component<CarController>()->set_damage_hook(count_hits);

        for (int i = 0; i < rivals; ++i) {
            const float a = float(i) * 6.2831853f / float(rivals);
            const engine::Vector3 at{std::sin(a) * (kHalfWidth - 40), 0, std::cos(a) * (kHalfDepth - 40)};
            engine::Ref<engine::GameObject> rival =
                w.instantiate("Rival", at, yaw_rotation(float(i) * 40), &holder.transform());
            auto* ai = rival->get_component<AiCarController>();
            ai->set_waypoint_container(&route);
            if (i % 2 == 1) {
                ai->set_ai_type(AiType::ChaseTarget);
                ai->set_chase_target(&player->transform());
            }
            rival->get_component<CarController>()->set_damage_hook(count_hits);
            autopilot.rivals.emplace_back(&rival->transform());
        }
        w.run_frames(2);
        steps = 0;
        in_physics = {};
    }

    void play(double seconds) {
        const int frames = int(std::lround(seconds / world->time().frame_step()));
        world->run_frames(frames);
    }
};

// 90 s of game time of the whole frame loop; the level is built outside the timing.
void BM_Level90Seconds(benchmark::State& state) {
    const int rivals = int(state.range(0));
    const double frame_step = 1.0 / double(state.range(1));
    long hits = 0, steps = 0;
    Clock::duration in_physics{};
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<Level>(rivals, frame_step);
        state.ResumeTiming();
        level->play(kGameSeconds);
        state.PauseTiming();
        hits += level->hits;
        steps += level->steps;
        in_physics += level->in_physics;
        level.reset();
        state.ResumeTiming();
    }
    const double cars = rivals + 1;
    const double step_ns = std::chrono::duration<double, std::nano>(in_physics).count() / double(steps);
    state.counters["sim_s_per_s"] =
        benchmark::Counter(kGameSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["hits_per_run"] = double(hits) / double(state.iterations());
    state.counters["physics_step_ns"] = step_ns;
    state.counters["physics_ns_per_car"] = step_ns / cars;
}
BENCHMARK(BM_Level90Seconds)->Args({8, 60})->Args({8, 50})->ArgNames({"rivals", "fps"})->Unit(benchmark::kMillisecond);

// One second of game time at a time, on larger fields; the kit's step per car.
void BM_PhysicsStepPerCar(benchmark::State& state) {
    const int rivals = int(state.range(0));
    Level level(rivals, 1.0 / 60);
    for (auto _ : state) level.play(1.0);
    const double step_ns = std::chrono::duration<double, std::nano>(level.in_physics).count() / double(level.steps);
    state.counters["physics_step_ns"] = step_ns;
    state.counters["physics_ns_per_car"] = step_ns / double(rivals + 1);
    state.counters["sim_s_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsStepPerCar)->Arg(8)->Arg(31)->Arg(63)->ArgName("rivals")->Unit(benchmark::kMillisecond);

// The floor: Box2D's own step for the same walls and 9 car boxes, each pushed forward (up to
// 20 m/s) and turned each step, 90 s of 0.02 s steps.
void BM_Box2dAlone(benchmark::State& state) {
    const int cars = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<b2World>(b2Vec2(0, 0));
        b2BodyDef walls_def;
        b2Body* walls = world->CreateBody(&walls_def);
        const b2Vec2 corners[] = {
            {-kHalfWidth, -kHalfDepth}, {-kHalfWidth, kHalfDepth}, {kHalfWidth, kHalfDepth}, {kHalfWidth, -kHalfDepth}};
        b2ChainShape loop;
        loop.CreateLoop(corners, 4);
        walls->CreateFixture(&loop, 0);
        std::vector<b2Body*> bodies;
        for (int i = 0; i < cars; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            const float a = float(i) * 6.2831853f / float(cars);
            def.position.Set(std::sin(a) * (kHalfWidth - 40), std::cos(a) * (kHalfDepth - 40));
            def.angle = a;
            b2Body* body = world->CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(0.95f, 2.15f);
            body->CreateFixture(&box, 1200.0f / (1.9f * 4.3f));
            bodies.push_back(body);
        }
        state.ResumeTiming();
        for (int step = 0; step < int(kGameSeconds / 0.02); ++step) {
            for (b2Body* body : bodies) {
                if (body->GetLinearVelocity().Length() < 20)
                    body->ApplyLinearImpulseToCenter(160.0f * body->GetWorldVector(b2Vec2(0, 1)), true);
                body->SetAngularVelocity(0.3f);
            }
            world->Step(0.02f, 8, 3);
        }
    }
    state.counters["sim_s_per_s"] =
        benchmark::Counter(kGameSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["step_time"] = benchmark::Counter(kGameSeconds / 0.02 * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Box2dAlone)->Arg(9)->ArgName("cars")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
