// The tyre model as a driver meets it: lateral grip that makes a turning car follow its wheels and
// skid only past the grip, instead of sliding on sideways for free; the engine's pull up to top
// speed and back; and the driving control and engine switches.

#include <gtest/gtest.h>

#include <cmath>

#include "test_world.h"
#include "vehicle_support.h"

namespace {

using namespace kit::vehicle;
using vehicle_test::car_at;
using vehicle_test::sideways_speed;

constexpr float kGravity = 9.81f;

// The angle between where a car points and where it goes, degrees.
float slip_angle(const CarController& car) {
    const engine::Vector3 v = car.rigidbody()->velocity();
    return std::fabs(yaw_difference(yaw_of(car.transform().rotation()), yaw_towards(v)));
}

TEST(GripTest, ATurningCarFollowsItsWheelsWhereACarWithoutGripSlidesOnSideways) {
    // Two cars at 20 m/s, already turning right at 60 degrees a second, wheels at full lock into
    // the turn: one on tyres, one on ice.
    wf_test::TestWorld world;
    CarSettings ice;
    ice.grip = 0;
    CarController& tyres = car_at(world.world(), "Tyres", {-50, 0, 0});
    CarController& skates = car_at(world.world(), "Skates", {50, 0, 0}, 0, ice);
    for (CarController* car : {&tyres, &skates}) {
        car->rigidbody()->set_velocity({0, 0, 20});
        car->rigidbody()->set_angular_velocity(60);
        car->hold_input({0, 0, 1});
    }
    world.seconds(1);

    // On ice the car spins on its course (the spin fading only by the body's angular damping): it
    // points some 50 degrees off where it still goes, at undiminished speed.
    EXPECT_GT(slip_angle(skates), 40);
    EXPECT_NEAR(skates.speed(), 20, 0.01f) << "nothing holds or slows a car on ice";
    EXPECT_NEAR(skates.rigidbody()->velocity().x, 0, 0.01f);
    // On tyres it skids, but far less, and its course has bent round with it.
    EXPECT_LT(slip_angle(tyres), 0.4f * slip_angle(skates));
    EXPECT_GT(yaw_towards(tyres.rigidbody()->velocity()), 15);
}

TEST(GripTest, PastTheGripTheFrontSkidsAndTheCarTurnsNoFasterThanTheTyresAllow) {
    wf_test::TestWorld world;
    CarController& car = car_at(world.world(), "Car", {});
    car.rigidbody()->set_velocity({0, 0, 20});
    car.hold_input({0, 0, 1});  // full lock at 20 m/s wants far more than 1 g
    world.seconds(0.5);
    EXPECT_TRUE(car.front_skidding());
    EXPECT_FALSE(car.rear_skidding()) << "it understeers";

    // Over one second the course turns by at most what the tyres' grip can bend it: a = v * omega <= grip * g.
    const float course_before = yaw_towards(car.rigidbody()->velocity());
    const float speed_before = car.speed();
    world.seconds(1);
    const float turned = yaw_difference(course_before, yaw_towards(car.rigidbody()->velocity())) * 3.14159265f / 180;
    const float mean_speed = 0.5f * (speed_before + car.speed());
    EXPECT_GT(turned, 0.1f) << "it turns right";
    EXPECT_LE(mean_speed * turned, car.settings().grip * kGravity * 1.05f);
    EXPECT_LT(std::fabs(sideways_speed(car)), 1.5f);
}

TEST(GripTest, AGentleTurnGripsWithoutSkidding) {
    wf_test::TestWorld world;
    CarController& car = car_at(world.world(), "Car", {});
    car.rigidbody()->set_velocity({0, 0, 10});
    car.hold_input({0.3f, 0, 0.2f});  // 7 degrees at 10 m/s: a 21 m circle, under half a g
    world.seconds(2);
    EXPECT_FALSE(car.front_skidding());
    EXPECT_FALSE(car.rear_skidding());
    // On a circle of radius R = wheelbase / tan(steer) the yaw rate is v / R.
    const float radius = car.settings().wheelbase / std::tan(0.2f * car.settings().max_steer_angle * 3.14159265f / 180);
    EXPECT_NEAR(car.rigidbody()->angular_velocity(), car.speed() / radius * 180 / 3.14159265f, 3);
}

TEST(GripTest, ACarShovedSidewaysStopsSlidingOnTyresAndSlidesOnOnIce) {
    struct Case {
        const char* name;
        float grip;
    };
    for (const Case c : {Case{"tyres", 1}, Case{"ice", 0}}) {
        SCOPED_TRACE(c.name);
        wf_test::TestWorld world;
        CarSettings settings;
        settings.grip = c.grip;
        CarController& car = car_at(world.world(), "Car", {}, 0, settings);
        car.rigidbody()->set_velocity({10, 0, 0});  // sideways, to its right
        world.seconds(2);
        if (c.grip > 0) {
            // A skid at the sliding grip stops within v^2 / (2 * 0.7 g) ~ 7.3 m.
            EXPECT_LT(car.speed(), 0.1f);
            EXPECT_LT(car.transform().position().x, 10 * 10 / (2 * car.settings().sliding_grip * kGravity) + 0.5f);
        } else {
            EXPECT_NEAR(sideways_speed(car), 10, 0.01f);
            EXPECT_NEAR(car.transform().position().x, 20, 0.2f);
        }
    }
}

TEST(DrivingTest, FullThrottleReachesTopSpeedAndTheBrakeAtAStandstillReverses) {
    wf_test::TestWorld world;
    CarController& car = car_at(world.world(), "Car", {});
    car.hold_input({1, 0, 0});
    world.seconds(8);
    EXPECT_NEAR(car.forward_speed(), car.settings().max_speed, 0.5f);
    EXPECT_FLOAT_EQ(car.speed(), car.rigidbody()->velocity().magnitude());
    car.hold_input({-1, 0, 0});
    world.seconds(12);
    EXPECT_NEAR(car.forward_speed(), -car.settings().max_reverse_speed, 0.5f);
}

TEST(DrivingTest, WithDrivingControlOffTheInputIsIgnoredAndTheCarComesToRest) {
    wf_test::TestWorld world;
    CarController& car = car_at(world.world(), "Car", {});
    car.hold_input({1, 0, 0.5f});
    world.seconds(3);
    ASSERT_GT(car.speed(), 12);

    car.set_driving_control(DrivingControl::Off);
    world.seconds(0.1);
    EXPECT_EQ(car.applied_input(), (DriveInput{0, 1, 0}));
    world.seconds(3);
    EXPECT_LT(car.speed(), 0.05f);
    const engine::Vector3 stopped = car.transform().position();
    world.seconds(2);
    EXPECT_EQ(car.transform().position(), stopped) << "the held throttle moves it no more";

    car.set_driving_control(DrivingControl::On);
    world.seconds(1);
    EXPECT_GT(car.speed(), 3) << "control back on, the held input drives again";
}

TEST(DrivingTest, WithTheEngineOffACarSteersAndBrakesButDoesNotPull) {
    wf_test::TestWorld world;
    CarController& car = car_at(world.world(), "Car", {});
    car.set_engine(EngineState::Off);
    car.hold_input({1, 0, 0});
    world.seconds(2);
    EXPECT_LT(car.speed(), 0.01f);

    car.rigidbody()->set_velocity({0, 0, 10});
    car.hold_input({1, 0, 1});
    world.seconds(1);
    EXPECT_GT(yaw_of(car.transform().rotation()), 10) << "it steers";
    EXPECT_LT(car.speed(), 10) << "it only rolls out";
    car.hold_input({0, 1, 0});
    world.seconds(2);
    EXPECT_LT(car.speed(), 0.05f);
    car.set_engine(EngineState::Running);
    car.hold_input({1, 0, 0});
    world.seconds(1);
    EXPECT_GT(car.speed(), 3);
}

}  // namespace
