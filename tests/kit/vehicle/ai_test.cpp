// The AI car controller: it drives its waypoint container's route in order, lap after lap; of the
// chasing type it turns on its chase target and rams it, and drives the route again when the
// target is gone or is itself; it backs off when it is stuck; and its two extension points run
// where the game expects them, the start hook in its first frame, the collision hook on every hit.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "kit/vehicle/ai_car_controller.h"
#include "kit/vehicle/arena_walls.h"
#include "test_world.h"
#include "vehicle_support.h"

namespace {

using namespace kit::vehicle;
using vehicle_test::car_at;
using vehicle_test::planar_distance;
using vehicle_test::Reports;

WaypointContainer& square_route(engine::World& world, float half) {
    WaypointContainer& route = world.create_object("Route").add_component<WaypointContainer>();
    for (engine::Vector3 p : {engine::Vector3{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}})
        route.add(p);
    return route;
}

AiCarController& rival_at(engine::World& world, std::string name, engine::Vector3 position, float yaw,
                          AiType type = AiType::FollowWaypoints) {
    CarController& car = car_at(world, std::move(name), position, yaw);
    return car.game_object().add_component<AiCarController>(type);
}

TEST(AiTest, ARivalDrivesItsRouteInOrderLapAfterLap) {
    wf_test::TestWorld world;
    build_arena_walls(world.world(), engine::Rect{-70, -70, 140, 140});
    WaypointContainer& route = square_route(world.world(), 40);
    EXPECT_EQ(route.count(), 4);
    EXPECT_EQ(route.waypoint(0)->name(), "Waypoint 0");
    EXPECT_EQ(route.position(-1), (engine::Vector3{-40, 0, 40})) << "the route closes";

    AiCarController& ai = rival_at(world.world(), "Rival", {-30, 0, -44}, 90);
    ai.set_waypoint_container(&route);

    std::vector<int> passed;
    float farthest_off_route = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        world.frames(1);
        if (VehicleKit::of(world.world()).step_count() == 0) continue;
        if (passed.empty() || ai.current_waypoint() != passed.back()) passed.push_back(ai.current_waypoint());
        const engine::Vector3 p = ai.transform().position();
        farthest_off_route = std::max(farthest_off_route, std::max(std::fabs(p.x), std::fabs(p.z)) - 40);
    }
    // It went for the nearest waypoint (0, 11 m behind it, so overshot at once: on to 1), then
    // round and round.
    ASSERT_GE(passed.size(), 9u) << "two laps in a minute";
    EXPECT_EQ(passed[0], 1);
    for (std::size_t i = 1; i < passed.size(); ++i) EXPECT_EQ(passed[i], (passed[i - 1] + 1) % 4) << "at " << i;
    EXPECT_LT(farthest_off_route, 15);
    EXPECT_GT(ai.speed(), 3);
}

// The route keeps its world frame between look-ups; any move of the route or of a parent above it,
// a waypoint moved or added, and a new parent must show at the next look-up, bit for bit what the
// waypoints' own transforms say.
TEST(AiTest, TheRoutesPositionsFollowEveryMoveOfTheRouteAndItsParents) {
    wf_test::TestWorld world;
    engine::World& w = world.world();
    engine::Transform& level = w.create_object("Level").transform();
    engine::Transform& holder = w.create_object("Holder", &level).transform();
    holder.set_local_position({3, 0, -2});
    WaypointContainer& route = w.create_object("Route", &holder).add_component<WaypointContainer>();
    for (engine::Vector3 p : {engine::Vector3{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}}) route.add(p);
    engine::Transform& other_parent = w.create_object("Elsewhere").transform();
    other_parent.set_position({100, 0, 50});
    other_parent.set_rotation(yaw_rotation(45));

    const auto bits = [](engine::Vector3 v) { return std::vector<float>{v.x, v.y, v.z}; };
    const auto expect_route_matches = [&](const std::string& after) {
        for (int i = 0; i < route.count(); ++i) {
            // Twice: the second look-up is served from the kept frame.
            for (int look = 0; look < 2; ++look) {
                const engine::Vector3 got = route.position(i);
                const engine::Vector3 want = route.waypoint(i)->position();
                EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                    << after << ": waypoint " << i << " at " << testing::PrintToString(bits(got))
                    << ", its transform at " << testing::PrintToString(bits(want));
            }
        }
        const engine::Vector3 last = route.waypoint(route.count() - 1)->position();
        EXPECT_EQ(route.nearest(last + engine::Vector3{0.5f, 0, 0}), route.count() - 1) << after;
    };

    struct Move {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Move> moves = {
        {"nothing moved", [] {}},
        {"the route moved",
         [&] {
             route.transform().set_local_position({1, 0, 1});
         }},
        {"the route turned", [&] { route.transform().set_local_rotation(yaw_rotation(30)); }},
        {"the route scaled",
         [&] {
             route.transform().set_local_scale({2, 1, 0.5f});
         }},
        {"its parent moved",
         [&] {
             holder.set_local_position({-7, 0, 4});
         }},
        {"the root turned", [&] { level.set_local_rotation(yaw_rotation(-60)); }},
        {"the root scaled",
         [&] {
             level.set_local_scale({1.5f, 1, 1.5f});
         }},
        {"a waypoint moved",
         [&] {
             route.waypoint(1)->set_local_position({20, 0, -5});
         }},
        {"a waypoint added",
         [&] {
             route.add({0, 0, 30});
         }},
        {"the route under another parent", [&] { route.transform().set_parent(&other_parent, false); }},
        {"the route at the root", [&] { route.transform().set_parent(nullptr, false); }},
        {"the route back under a parent", [&] { route.transform().set_parent(&holder, true); }},
    };
    for (const Move& move : moves) {
        move.apply();
        expect_route_matches(move.what);
    }
}

TEST(AiTest, AChasingRivalTurnsOnItsTargetAndRamsIt) {
    wf_test::TestWorld world;
    build_arena_walls(world.world(), engine::Rect{-80, -80, 160, 160});
    CarController& player = car_at(world.world(), "Player", {0, 0, -40}, 90);
    Reports& player_heard = player.game_object().add_component<Reports>();
    // The rival faces away from the player, who is 40 m behind it.
    AiCarController& ai = rival_at(world.world(), "Rival", {0, 0, 0}, 0, AiType::ChaseTarget);
    ai.set_chase_target(&player.transform());
    std::vector<std::string> rival_hooked;
    ai.set_collision_hook([&](AiCarController& self, const engine::Collision& hit) {
        rival_hooked.push_back(hit.game_object->name() + " at " + std::to_string(int(self.speed())));
    });
    EXPECT_TRUE(ai.chasing());

    ASSERT_TRUE(world.run_until([&] { return !player_heard.hits.empty(); }, 60 * 15));
    EXPECT_EQ(player_heard.hits[0].other, "Rival");
    EXPECT_GT(player_heard.hits[0].collision.normal_speed, 5) << "a ram, not a brush";
    ASSERT_FALSE(rival_hooked.empty());
    EXPECT_EQ(rival_hooked[0].substr(0, 9), "Player at");
}

TEST(AiTest, WithoutALiveTargetOtherThanItselfAChaserDrivesItsRoute) {
    wf_test::TestWorld world;
    WaypointContainer& route = square_route(world.world(), 40);
    AiCarController& ai = rival_at(world.world(), "Rival", {-40, 0, -30}, 180, AiType::ChaseTarget);
    ai.set_waypoint_container(&route);
    CarController& target = car_at(world.world(), "Target", {100, 0, 100});

    ai.set_chase_target(&ai.transform());
    EXPECT_FALSE(ai.chasing()) << "a rival never chases itself";
    ai.set_chase_target(&target.transform());
    EXPECT_TRUE(ai.chasing());
    world->destroy(target.game_object());
    world.frames(1);
    EXPECT_FALSE(ai.chasing());
    EXPECT_EQ(ai.chase_target(), nullptr);

    world.seconds(10);
    EXPECT_NE(ai.current_waypoint(), 0) << "it left the first waypoint behind";
    EXPECT_LT(ai.transform().position().x, 60);
}

TEST(AiTest, AStuckRivalBacksOff) {
    wf_test::TestWorld world;
    build_arena_walls(world.world(), engine::Rect{-20, -20, 40, 40});
    WaypointContainer& route = world->create_object("Route").add_component<WaypointContainer>();
    route.add({0, 0, 60});  // beyond the wall it faces
    AiCarController& ai = rival_at(world.world(), "Rival", {0, 0, 15}, 0);
    ai.set_waypoint_container(&route);
    float most_backwards = 0;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        world.frames(1);
        most_backwards = std::min(most_backwards, ai.car()->forward_speed());
    }
    EXPECT_LT(most_backwards, -1.0f);
}

TEST(AiTest, WithNoRouteAndNothingToChaseItBrakes) {
    wf_test::TestWorld world;
    AiCarController& ai = rival_at(world.world(), "Rival", {}, 0);
    ai.car()->rigidbody()->set_velocity({0, 0, 10});
    world.seconds(3);
    EXPECT_EQ(ai.car()->applied_input(), (DriveInput{0, 1, 0}));
    EXPECT_LT(ai.speed(), 0.05f);
}

// The game starts a routine of its own from the start hook that retargets the chaser later.
engine::Routine retarget_after(AiCarController& self, engine::Transform* target, double seconds) {
    co_await engine::wait_seconds(seconds);
    self.set_chase_target(target);
}

TEST(AiTest, TheStartHookRunsOnceInTheFirstFrameAndMayStartRoutines) {
    wf_test::TestWorld world;
    CarController& target = car_at(world.world(), "Target", {0, 0, 30});
    int started = 0;
    // The game's rival template adds its hook to the kit's AI, as it builds the car.
    world->register_template("Rival", [&](engine::World&, engine::GameObject& go) {
        make_car(go);
        go.add_component<AiCarController>(AiType::ChaseTarget).set_start_hook([&](AiCarController& self) {
            ++started;
            self.start_routine(retarget_after(self, &target.transform(), 1.0));
        });
    });
    AiCarController& ai = *world->instantiate("Rival", {0, 0, 0})->get_component<AiCarController>();
    EXPECT_EQ(started, 0) << "not at creation";
    world.frames(1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ai.chase_target(), nullptr);
    world.seconds(1.1);
    EXPECT_EQ(ai.chase_target(), &target.transform());
    world.seconds(1);
    EXPECT_EQ(started, 1);
}

}  // namespace
