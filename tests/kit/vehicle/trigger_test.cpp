// Triggers are sensors: a car driving through one is reported once on entry and once on exit, to
// the trigger with the car's collider and to the car with the trigger's, and pushes nothing. A
// trigger that game code moves (a checkpoint hopping along its route) is carried by its transform.

#include <gtest/gtest.h>

#include "test_world.h"
#include "vehicle_support.h"

namespace {

using namespace kit::vehicle;
using vehicle_test::car_at;
using vehicle_test::Reports;
using vehicle_test::trigger_at;

TEST(TriggerTest, ACarThroughACheckpointIsReportedOnceEachWayWithTheEnteringObject) {
    wf_test::TestWorld world;
    engine::GameObject& gate = trigger_at(world.world(), "Gate", {0, 0, 0}, {10, 2, 2});
    Reports& gate_heard = gate.add_component<Reports>();
    CarController& car = car_at(world.world(), "Car", {0, 0, -20});
    Reports& car_heard = car.game_object().add_component<Reports>();
    car.hold_input({1, 0, 0});

    ASSERT_TRUE(world.run_until([&] { return car.transform().position().z > 20; }, 900));
    ASSERT_EQ(gate_heard.entered.size(), 1u);
    EXPECT_EQ(gate_heard.entered[0].other, "Car");
    ASSERT_EQ(gate_heard.left.size(), 1u);
    EXPECT_EQ(gate_heard.left[0].other, "Car");
    EXPECT_LT(gate_heard.entered[0].step, gate_heard.left[0].step);
    ASSERT_EQ(car_heard.entered.size(), 1u);
    EXPECT_EQ(car_heard.entered[0].other, "Gate");
    EXPECT_EQ(car_heard.entered[0].step, gate_heard.entered[0].step);
    // A sensor is no obstacle and makes no collision.
    EXPECT_TRUE(gate_heard.hits.empty());
    EXPECT_TRUE(car_heard.hits.empty());
    EXPECT_NEAR(car.transform().position().x, 0, 0.1f);
}

TEST(TriggerTest, EveryCarIsReportedInTheOrderItEnters) {
    wf_test::TestWorld world;
    engine::GameObject& gate = trigger_at(world.world(), "Gate", {0, 0, 0}, {20, 2, 2});
    Reports& heard = gate.add_component<Reports>();
    CarController& near = car_at(world.world(), "Near", {-4, 0, -10});
    CarController& far = car_at(world.world(), "Far", {4, 0, -25});
    near.hold_input({1, 0, 0});
    far.hold_input({1, 0, 0});
    world.seconds(6);
    ASSERT_EQ(heard.entered.size(), 2u);
    EXPECT_EQ(heard.entered[0].other, "Near");
    EXPECT_EQ(heard.entered[1].other, "Far");
}

TEST(TriggerTest, AMovedCheckpointIsEnteredWhereItNowStands) {
    wf_test::TestWorld world;
    engine::GameObject& gate = trigger_at(world.world(), "Gate", {0, 0, 0}, {6, 2, 6});
    Reports& heard = gate.add_component<Reports>();
    car_at(world.world(), "Parked", {50, 0, 50});
    world.seconds(1);
    EXPECT_TRUE(heard.entered.empty());

    // The checkpoint hops onto the parked car, as a route's next position would put it.
    gate.transform().set_position({50, 0, 50});
    world.seconds(0.5);
    ASSERT_EQ(heard.entered.size(), 1u);
    EXPECT_EQ(heard.entered[0].other, "Parked");
    gate.transform().set_position({0, 0, 0});
    world.seconds(0.5);
    ASSERT_EQ(heard.left.size(), 1u);
    EXPECT_EQ(heard.entered.size(), 1u);
}

}  // namespace
