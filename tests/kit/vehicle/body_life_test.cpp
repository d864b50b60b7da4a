// A body follows its object: it leaves the simulation while the object is inactive, comes back
// where the object then stands, goes when the object is destroyed, and follows the transform when
// game code moves it (keeping its velocity). Physics moves x, z and yaw only.

#include <gtest/gtest.h>

#include "kit/vehicle/player_car.h"
#include "test_world.h"
#include "vehicle_support.h"

namespace {

using namespace kit::vehicle;
using vehicle_test::car_at;
using vehicle_test::Reports;

TEST(BodyLifeTest, AnInactiveCarIsOutOfTheWorldAndComesBackWhereItStands) {
    wf_test::TestWorld world;
    CarController& ghost = car_at(world.world(), "Ghost", {0, 0, 0}, 90);
    CarController& runner = car_at(world.world(), "Runner", {0, 0, -15});
    Reports& heard = runner.game_object().add_component<Reports>();
    runner.hold_input({1, 0, 0});
    ghost.game_object().set_active(false);
    EXPECT_FALSE(ghost.rigidbody()->in_simulation());
    EXPECT_EQ(ghost.rigidbody()->velocity(), engine::Vector3{});

    world.seconds(3);
    EXPECT_TRUE(heard.hits.empty()) << "the runner drove through where the inactive car stands";
    EXPECT_GT(runner.transform().position().z, 10);

    ghost.transform().set_position({30, 0, 30});
    ghost.game_object().set_active(true);
    EXPECT_TRUE(ghost.rigidbody()->in_simulation());
    world.seconds(0.1);
    EXPECT_EQ(ghost.transform().position(), (engine::Vector3{30, 0, 30})) << "a car at rest stays where it was put";
}

TEST(BodyLifeTest, ADestroyedObjectTakesItsBodyAtTheEndOfTheFrame) {
    wf_test::TestWorld world;
    CarController& car = car_at(world.world(), "Car", {});
    car_at(world.world(), "Other", {10, 0, 0});
    VehicleKit& kit = VehicleKit::of(world.world());
    EXPECT_EQ(kit.body_count(), 2u);
    world->destroy(car.game_object());
    EXPECT_EQ(kit.body_count(), 2u);
    world.frames(1);
    EXPECT_EQ(kit.body_count(), 1u);
    world.seconds(0.5);  // steps go on without it
    EXPECT_EQ(kit.body_count(), 1u);
}

TEST(BodyLifeTest, MovingTheTransformCarriesTheBodyAndKeepsItsVelocity) {
    wf_test::TestWorld world;
    CarController& car = car_at(world.world(), "Car", {0, 2, 0});
    car.rigidbody()->set_velocity({0, 0, 10});
    world.seconds(0.5);
    EXPECT_NEAR(car.transform().position().z, 5, 0.3f);

    car.transform().set_position({100, 2, 0});
    car.transform().set_rotation(yaw_rotation(90));
    world.frames(2);
    const engine::Vector3 p = car.transform().position();
    EXPECT_NEAR(p.x, 100, 0.5f);
    EXPECT_GT(p.z, 0.1f) << "still going along +z at 10 m/s";
    EXPECT_FLOAT_EQ(p.y, 2) << "the terrain height stays";
    EXPECT_NEAR(car.speed(), 10, 0.5f);
    EXPECT_NEAR(yaw_of(car.transform().rotation()), 90, 0.5f);
}

TEST(BodyLifeTest, ACarUnderARotatedHolderMovesInWorldSpace) {
    wf_test::TestWorld world;
    engine::GameObject& holder = world->create_object("CarHolder");
    holder.transform().set_position({10, 1, 10});
    holder.transform().set_rotation(yaw_rotation(45));
    CarController& car = car_at(world.world(), "Car", {10, 1, 10}, 0);
    car.transform().set_parent(&holder.transform());
    car.hold_input({1, 0, 0});
    world.seconds(2);
    const engine::Vector3 p = car.transform().position();
    EXPECT_NEAR(p.x, 10, 0.2f) << "yaw 0 in the world faces +z, whatever the holder's rotation";
    EXPECT_GT(p.z, 20);
    EXPECT_NEAR(p.y, 1, 1e-4f);
    EXPECT_NEAR(yaw_of(car.transform().rotation()), 0, 0.5f);
}

// The kit's state belongs to its launch: a second launch in the same process starts with none of
// the first one's settings, player's car or bodies.
TEST(BodyLifeTest, EachLaunchHasAKitOfItsOwn) {
    {
        wf_test::TestWorld first;
        VehicleKit& kit = VehicleKit::of(first.world());
        kit.set_controller_type(ControllerType::Mobile);
        kit.set_mobile_control_mode(MobileControlMode::Tilt);
        kit.set_player_car(&car_at(first.world(), "Car", {}));
        first.seconds(1);
        EXPECT_EQ(kit.step_count(), 50u);
    }
    wf_test::TestWorld second;
    EXPECT_EQ(VehicleKit::find(second.world()), nullptr);
    VehicleKit& kit = VehicleKit::of(second.world());
    EXPECT_EQ(kit.controls().type, ControllerType::Keyboard);
    EXPECT_EQ(kit.controls().mode, MobileControlMode::TouchButtons);
    EXPECT_EQ(player_car(second.world()), nullptr);
    EXPECT_EQ(kit.body_count(), 0u);
    EXPECT_EQ(kit.step_count(), 0u);
    EXPECT_EQ(kit.game_object().scene(), &second->persistent_scene());
}

// Should the kit's object go in the middle of a launch, its bodies go with it; a body is never
// mistaken for one of the next kit, and a car that is enabled again joins the new kit.
TEST(BodyLifeTest, BodiesOfAKitThatWentAreNeverTakenForBodiesOfTheNext) {
    wf_test::TestWorld world;
    CarController& old_car = car_at(world.world(), "Old", {});
    old_car.rigidbody()->set_velocity({0, 0, 5});
    world->destroy(VehicleKit::of(world.world()).game_object());
    world.frames(1);
    EXPECT_EQ(VehicleKit::find(world.world()), nullptr);
    EXPECT_FALSE(old_car.rigidbody()->in_simulation());

    CarController& new_car = car_at(world.world(), "New", {20, 0, 0});  // makes a new kit
    new_car.rigidbody()->set_velocity({7, 0, 0});
    EXPECT_EQ(VehicleKit::of(world.world()).body_count(), 1u);
    EXPECT_EQ(old_car.rigidbody()->velocity(), engine::Vector3{}) << "not the new car's body in the same slot";
    EXPECT_EQ(old_car.speed(), 0);

    old_car.game_object().set_active(false);
    old_car.game_object().set_active(true);
    EXPECT_TRUE(old_car.rigidbody()->in_simulation());
    EXPECT_EQ(VehicleKit::of(world.world()).body_count(), 2u);
    EXPECT_NEAR(new_car.speed(), 7, 1e-4f);
}

}  // namespace
