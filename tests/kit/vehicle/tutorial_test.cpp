// The vehicle kit in one walk, as a game uses it: an arena with walls, a car driven by an input,
// a checkpoint it drives through and a parked car it rams, with the reports each object hears.

#include <gtest/gtest.h>

#include "kit/vehicle/arena_walls.h"
#include "test_world.h"
#include "vehicle_support.h"

namespace {

using namespace kit::vehicle;
using vehicle_test::Reports;

TEST(VehicleKitTutorial, ACarDrivesThroughACheckpointAndRamsAParkedCar) {
    wf_test::TestWorld world;

    // The arena: walls round a 100 m square of the ground plane (x and z), centred on the origin.
    build_arena_walls(world.world(), engine::Rect{-50, -50, 100, 100});

    // A car: a box collider, a dynamic Rigidbody and a CarController, here on a plain object; a
    // game makes its car templates the same way. Yaw 0 faces +z. Its y is the terrain's height.
    engine::GameObject& car = world->create_object("Car");
    car.transform().set_position({0, 0.5f, -40});
    CarController& driver = make_car(car);

    // A checkpoint: a trigger collider on a static body, with a behaviour that hears entries.
    engine::GameObject& gate = world->create_object("Gate");
    gate.transform().set_position({0, 0, -20});
    engine::Collider& gate_box = gate.add_component<engine::Collider>();
    gate_box.is_trigger = true;
    gate_box.size = {12, 3, 1};
    gate.add_component<Rigidbody>(BodyType::Static);
    Reports& gate_heard = gate.add_component<Reports>();

    // A parked car, side on, 20 m past the gate.
    engine::GameObject& parked = world->create_object("Parked");
    parked.transform().set_position({0, 0.5f, 0});
    parked.transform().set_rotation(yaw_rotation(90));
    make_car(parked);
    Reports& parked_heard = parked.add_component<Reports>();

    // Full throttle, straight on. An input held on a car wins over its controls and its AI.
    driver.hold_input({.throttle = 1, .brake = 0, .steer = 0});

    // The kit steps in the engine's physics step: 0.02 s of game time, 50 steps a second.
    float speed_before_hit = 0;
    ASSERT_TRUE(world.run_until(
        [&] {
            if (parked_heard.hits.empty()) speed_before_hit = driver.speed();
            return !parked_heard.hits.empty();
        },
        600));

    // Through the gate once, heard with the entering object's collider.
    ASSERT_EQ(gate_heard.entered.size(), 1u);
    EXPECT_EQ(gate_heard.entered[0].other, "Car");

    // The hit reaches both cars after the step, with the speed they closed at along the normal.
    const engine::Collision& hit = parked_heard.hits[0].collision;
    EXPECT_EQ(parked_heard.hits[0].other, "Car");
    EXPECT_GE(hit.contact_count, 1);
    EXPECT_NEAR(hit.normal_speed, speed_before_hit, 0.05f * speed_before_hit);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f) << "from the parked car towards the one that hit it";

    // The car moved along +z and kept its height; the parked car was shoved the same way.
    EXPECT_NEAR(car.transform().position().x, 0, 0.5f);
    EXPECT_FLOAT_EQ(car.transform().position().y, 0.5f);
    world.seconds(0.5);
    EXPECT_GT(parked.transform().position().z, 0.5f);
    EXPECT_GT(parked.get_component<Rigidbody>()->speed(), 1.0f);
}

}  // namespace
