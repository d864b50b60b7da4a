// Physics steps in fixed steps of scaled time, none while the game is frozen; and the same inputs
// give the same run bit for bit: the state of every body after every frame, and every report,
// hashed over a whole run of rivals chasing and ramming a player, is the same twice over. Box2D's
// step timers are the kit's clock-free ones.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "kit/vehicle/ai_car_controller.h"
#include "kit/vehicle/arena_walls.h"
#include "kit/vehicle/physics_world.h"
#include "kit/vehicle/player_car.h"
#include "test_world.h"
#include "vehicle_support.h"

namespace {

using namespace kit::vehicle;
using vehicle_test::car_at;

void mix(std::uint64_t& hash, std::uint64_t value) { hash = (hash ^ value) * 1099511628211ull; }

std::uint64_t bits_of(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct RunResult {
    std::uint64_t hash = 14695981039346656037ull;
    int reports = 0;
};

// 20 s of a small level: walls, a route, a player weaving on a held input, and four rivals, two of
// them chasing the player. `nudge` moves one rival by that much at the start.
RunResult run_level(float nudge) {
    wf_test::TestWorld world;
    build_arena_walls(world.world(), engine::Rect{-60, -40, 120, 80});
    WaypointContainer& route = world->create_object("Route").add_component<WaypointContainer>();
    for (engine::Vector3 p : {engine::Vector3{-40, 0, -25}, {40, 0, -25}, {40, 0, 25}, {-40, 0, 25}}) route.add(p);
    world->register_template("Car", [](engine::World&, engine::GameObject& car) { make_car(car); });
    CarController& player =
        *spawn_player_car(world.world(), "Car", {0, 0, 0}, {}, Controllable::Yes, EngineState::Running)
             ->get_component<CarController>();

    RunResult result;
    const auto note = [&result](CarController& self, const engine::Collision& hit) {
        ++result.reports;
        // Names, not object ids: ids count on across the launches of one process.
        mix(result.hash, std::hash<std::string>{}(self.game_object().name()));
        mix(result.hash, std::hash<std::string>{}(hit.game_object->name()));
        mix(result.hash, bits_of(hit.normal_speed));
    };
    player.set_damage_hook(note);
    for (int i = 0; i < 4; ++i) {
        const engine::Vector3 at{-30.0f + 20.0f * float(i) + (i == 2 ? nudge : 0.0f), 0, -20};
        AiCarController& ai =
            car_at(world.world(), "Rival" + std::to_string(i), at, 90.0f * float(i))
                .game_object()
                .add_component<AiCarController>(i % 2 ? AiType::ChaseTarget : AiType::FollowWaypoints);
        ai.set_waypoint_container(&route);
        ai.set_chase_target(&player.transform());
        ai.car()->set_damage_hook(note);
    }
    VehicleKit& kit = VehicleKit::of(world.world());
    for (int frame = 0; frame < 60 * 20; ++frame) {
        const float t = float(frame) / 60.0f;
        player.hold_input({1, 0, std::sin(t * 0.7f)});
        world.frames(1);
        mix(result.hash, kit.state_hash());
    }
    return result;
}

TEST(DeterminismTest, TheSameRunTwiceGivesTheSameStateBitForBit) {
    const RunResult first = run_level(0);
    const RunResult second = run_level(0);
    EXPECT_GT(first.reports, 3) << "the run has collisions in it";
    EXPECT_EQ(first.reports, second.reports);
    EXPECT_EQ(first.hash, second.hash);
    // The hash notices a change far below anything visible.
    EXPECT_NE(run_level(0.001f).hash, first.hash);
}

TEST(TimeScaleTest, AFrozenGameTakesNoPhysicsStepsAndThawedItGoesOnWhereItStopped) {
    wf_test::TestWorld world;
    CarController& car = car_at(world.world(), "Car", {});
    car.hold_input({1, 0, 0.3f});
    VehicleKit& kit = VehicleKit::of(world.world());
    world.seconds(1);
    EXPECT_EQ(kit.step_count(), 50u) << "0.02 s steps of game time";

    world->set_time_scale(0);
    const std::uint64_t steps = kit.step_count();
    const std::uint64_t state = kit.state_hash();
    const engine::Vector3 where = car.transform().position();
    world.seconds(3);
    EXPECT_EQ(kit.step_count(), steps);
    EXPECT_EQ(kit.state_hash(), state);
    EXPECT_EQ(car.transform().position(), where);

    world->set_time_scale(0.5);
    world.seconds(1);
    EXPECT_EQ(kit.step_count(), steps + 25) << "half speed, half the steps";
    EXPECT_NE(car.transform().position(), where);
}

// Box2D's own step timers are the kit's clock-free ones in a program that links the kit: the
// library's step (called here directly, as the kit calls it) leaves its profile at zero, however
// long the step took, and the kit says so too. A link that binds the library's timers again
// (and puts their clock reads back into every step) fails here.
TEST(Box2dTimersTest, TheLibrarysStepRunsOnTheKitsClockFreeTimers) {
    b2World world(b2Vec2(0, -10));
    b2BodyDef ground_def;
    b2Body* ground = world.CreateBody(&ground_def);
    b2PolygonShape floor;
    floor.SetAsBox(50, 1);
    ground->CreateFixture(&floor, 0);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < 60; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(float(i % 10) - 5, 1.5f + float(i / 10));
        world.CreateBody(&def)->CreateFixture(&box, 1);
    }
    b2BodyDef falling_def;
    falling_def.type = b2_dynamicBody;
    falling_def.position.Set(20, 20);
    b2Body* falling = world.CreateBody(&falling_def);
    falling->CreateFixture(&box, 1);
    float profiled = 0;
    for (int step = 0; step < 30; ++step) {
        world.Step(1 / 60.0f, 8, 3);
        const b2Profile& p = world.GetProfile();
        profiled +=
            p.step + p.collide + p.solve + p.solveInit + p.solveVelocity + p.solvePosition + p.broadphase + p.solveTOI;
    }
    EXPECT_EQ(profiled, 0) << "the library's timers measured the steps";
    EXPECT_TRUE(PhysicsWorld::box2d_timers_off());
    EXPECT_LT(falling->GetPosition().y, 19) << "the steps ran: a box fell half a second";
}

}  // namespace
