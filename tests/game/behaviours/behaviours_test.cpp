// The small scene behaviours: turning by game time (and standing still while frozen), one spawn at
// the first frame, and self-destruction five seconds after each enabling.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/behaviours/auto_destroy.h"
#include "game/behaviours/rotate.h"
#include "game/behaviours/rotation.h"
#include "game/behaviours/start.h"
#include "game/behaviours/street3.h"
#include "test_world.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// The angle in degrees between two rotations: 2 atan2(|vector part|, |w|) of a⁻¹ b, which stays
// exact for tiny angles (an acos of the dot product does not).
float angle_between(Quaternion a, Quaternion b) {
    const Quaternion d = Quaternion{-a.x, -a.y, -a.z, a.w} * b;
    const double v = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    return float(2.0 * std::atan2(v, std::fabs(double(d.w))) * 180.0 / M_PI);
}

void expect_near(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Puts the object back to no rotation in its per-frame step: whatever turns it in the late phase
// has the last word, whatever turns it in the per-frame phase may be undone.
class ResetRotation : public engine::Behaviour {
public:
    void update() override { game_object().transform().set_local_rotation(Quaternion::identity()); }
};

class SmallBehaviours : public ::testing::Test {
protected:
    wf_test::TestWorld world;
};

TEST_F(SmallBehaviours, RotationTurnsFiveDegreesPerSecondOfGameTimeAboutLocalZ) {
    engine::GameObject& spinner = world->create_object("Spinner");
    const Quaternion tilted = Quaternion::euler({30, 0, 0});
    spinner.transform().set_local_rotation(tilted);
    auto& turn = spinner.add_component<behaviours::rotation>();
    EXPECT_EQ(turn.speed, 5.0f);

    world.seconds(2.0);
    // About its own z axis: the tilt stays, ten degrees are added after it.
    const Quaternion expected = tilted * Quaternion::euler({0, 0, 10});
    EXPECT_LT(angle_between(spinner.transform().local_rotation(), expected), 0.05f);
    expect_near(spinner.transform().local_euler_angles(), {30, 0, 10});

    const Quaternion before = spinner.transform().local_rotation();
    world->set_time_scale(0);
    world.seconds(1.0);
    EXPECT_EQ(spinner.transform().local_rotation(), before);
}

TEST_F(SmallBehaviours, RotateTurnsAQuarterTurnPerSecondAboutLocalYInTheLatePhase) {
    engine::GameObject& wheel = world->create_object("Wheel");
    auto& turn = wheel.add_component<behaviours::rotate>();
    turn.axis = {0, 90, 0};
    // Reset after rotate in the list: the reset comes first in the frame all the same, because
    // rotate turns in the late phase.
    wheel.add_component<ResetRotation>();

    world.frames(1);
    const float one_frame = float(90.0 * world->time().delta_time());
    EXPECT_LT(angle_between(wheel.transform().local_rotation(), Quaternion::euler({0, one_frame, 0})), 1e-3f);

    wheel.get_component<ResetRotation>()->set_enabled(false);
    wheel.transform().set_local_rotation(Quaternion::identity());
    world.seconds(1.0);
    // A quarter turn about y: forward (z) now points along x.
    expect_near(wheel.transform().forward(), {1, 0, 0});

    const Quaternion before = wheel.transform().local_rotation();
    world->set_time_scale(0);
    world.frames(30);
    EXPECT_EQ(wheel.transform().local_rotation(), before);
}

TEST_F(SmallBehaviours, StartSpawnsOneCopyAtTheWorldPoseWithoutAParentAtTheFirstFrameOnly) {
    int built = 0;
    world->register_template("Crate", [&built](engine::World&, engine::GameObject&) { ++built; });
    engine::GameObject& parent = world->create_object("Street");
    parent.transform().set_position({10, 0, 0});
    parent.transform().set_rotation(Quaternion::euler({0, 90, 0}));
    engine::GameObject& spawner = world->create_object("Spawner", &parent.transform());
    spawner.transform().set_local_position({0, 0, 2});
    auto& spawn = spawner.add_component<behaviours::start>();
    spawn.prefebnew = "Crate";
    EXPECT_FALSE(spawn.spawned());

    world.frames(1);
    ASSERT_EQ(built, 1);
    engine::GameObject* copy = spawn.spawned().get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), nullptr);
    expect_near(copy->transform().position(), spawner.transform().position());
    EXPECT_LT(angle_between(copy->transform().rotation(), spawner.transform().rotation()), 1e-3f);

    spawner.transform().set_position({-5, 1, 1});
    spawner.set_active(false);
    world.frames(1);
    spawner.set_active(true);
    world.frames(10);
    EXPECT_EQ(built, 1);
}

TEST_F(SmallBehaviours, StartWithAMissingTemplateLogsAndSpawnsNothing) {
    auto& spawn = world->create_object("Spawner").add_component<behaviours::start>();
    spawn.prefebnew = "Nothing";
    world.frames(2);
    EXPECT_FALSE(spawn.spawned());
    EXPECT_TRUE(world.logged("no template named 'Nothing'"));
}

TEST_F(SmallBehaviours, AutoDestroyRemovesItsObjectFiveSecondsOfGameTimeAfterEnabling) {
    engine::GameObject& spark = world->create_object("Spark");
    spark.add_component<behaviours::AutoDestroy>();
    engine::Ref<engine::GameObject> handle = spark;

    world.seconds(4.9);
    ASSERT_TRUE(handle);
    // Frozen, the countdown waits.
    world->set_time_scale(0);
    world.seconds(3.0);
    ASSERT_TRUE(handle);
    world->set_time_scale(1);
    world.seconds(0.2);
    EXPECT_FALSE(handle);
}

TEST_F(SmallBehaviours, AutoDestroyCountsFromTheFirstEnablingAndTakesOnlyItsOwnObject) {
    engine::GameObject& spark = world->create_object("Spark");
    engine::GameObject& child = world->create_object("Glow", &spark.transform());
    child.add_component<behaviours::AutoDestroy>();
    engine::Ref<engine::GameObject> glow = child;
    engine::Ref<engine::GameObject> whole = spark;

    world.seconds(3.0);
    child.set_active(false);
    child.set_active(true);  // a second destruction, due at 8 s
    world.seconds(2.1);
    EXPECT_FALSE(glow);  // the first one, at 5 s
    EXPECT_TRUE(whole);  // its own object only

    // An object that is never enabled schedules nothing.
    engine::GameObject& idle = world->create_object("Idle");
    idle.set_active(false);
    idle.add_component<behaviours::AutoDestroy>();
    engine::Ref<engine::GameObject> idle_handle = idle;
    world.seconds(6.0);
    EXPECT_TRUE(idle_handle);
}

TEST_F(SmallBehaviours, Street3DoesNothing) {
    engine::GameObject& street = world->create_object("Street3");
    street.transform().set_local_position({1, 2, 3});
    street.add_component<behaviours::street3>();
    world.frames(5);
    EXPECT_EQ(street.transform().local_position(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(world.log_lines().empty());
}

}  // namespace
