// Collisions made by the kit itself: cars driven into each other report the speed they closed at
// along the contact normal, to both cars, after the physics step; the car controller's damage
// handling filters them by minimum collision force, damage switch and layer mask before its hook;
// and a callback may destroy or spawn cars while the reports of a step are being delivered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_world.h"
#include "vehicle_support.h"

namespace {

using namespace kit::vehicle;
using vehicle_test::car_at;
using vehicle_test::Reports;

struct HeadOn {
    const char* name;
    float throttle_a, throttle_b;
    friend void PrintTo(const HeadOn& c, std::ostream* out) { *out << c.name; }
};

class HeadOnTest : public testing::TestWithParam<HeadOn> {};

TEST_P(HeadOnTest, BothCarsHearTheSpeedTheyClosedAtAlongTheNormal) {
    wf_test::TestWorld world;
    CarController& a = car_at(world.world(), "A", {-30, 0, 0}, 90);  // faces +x
    CarController& b = car_at(world.world(), "B", {30, 0, 1}, -90);  // faces -x, half a car off centre
    Reports& heard_a = a.game_object().add_component<Reports>();
    Reports& heard_b = b.game_object().add_component<Reports>();
    a.hold_input({GetParam().throttle_a, 0, 0});
    b.hold_input({GetParam().throttle_b, 0, 0});

    // The approach speed along x, measured from the bodies in the frame before the first report.
    float approach = 0;
    ASSERT_TRUE(world.run_until(
        [&] {
            if (heard_a.hits.empty()) approach = a.rigidbody()->velocity().x - b.rigidbody()->velocity().x;
            return !heard_a.hits.empty();
        },
        900));
    ASSERT_GT(approach, 5.0f);

    ASSERT_EQ(heard_a.hits.size(), 1u);
    ASSERT_EQ(heard_b.hits.size(), 1u);
    const engine::Collision& seen_by_a = heard_a.hits[0].collision;
    const engine::Collision& seen_by_b = heard_b.hits[0].collision;
    EXPECT_EQ(heard_a.hits[0].other, "B");
    EXPECT_EQ(heard_b.hits[0].other, "A");
    EXPECT_EQ(heard_a.hits[0].step, heard_b.hits[0].step) << "both hear the hit after the same step";
    EXPECT_GE(seen_by_a.contact_count, 1);
    // The speed along the normal is the approach speed, give or take one step of engine pull.
    EXPECT_NEAR(seen_by_a.normal_speed, approach, 0.02f * approach + 0.3f);
    EXPECT_EQ(seen_by_a.normal_speed, seen_by_b.normal_speed);
    // Each sees the normal pointing at the other car, and its own velocity relative to the other's.
    EXPECT_NEAR(seen_by_a.normal.x, 1.0f, 1e-3f);
    EXPECT_NEAR(seen_by_b.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(seen_by_a.relative_velocity.x, approach, 0.02f * approach + 0.3f);
    EXPECT_EQ(seen_by_b.relative_velocity.x, -seen_by_a.relative_velocity.x);
    EXPECT_GT(seen_by_a.contact_point.x, a.transform().position().x - 3);
    EXPECT_LT(seen_by_a.contact_point.x, b.transform().position().x + 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadOnTest,
                         testing::Values(HeadOn{"BothAtFullThrottle", 1, 1}, HeadOn{"IntoAParkedCar", 1, 0},
                                         HeadOn{"FullIntoHalf", 1, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rules of the damage handling, case by case, on a controller and hand-made collisions.
TEST(DamageHandlingTest, AcceptsCollisionsByContactsSpeedSwitchAndLayer) {
    wf_test::TestWorld world;
    CarController& car = car_at(world.world(), "Car", {});
    engine::GameObject& other = world->create_object("Other");
    other.set_layer(3);
    car.set_minimum_collision_force(5);

    struct Case {
        const char* name;
        int contacts;
        float normal_speed;
        DamageHandling damage;
        std::uint32_t mask;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"fast enough", 1, 12.7f, DamageHandling::On, ~0u, true},
        {"exactly the minimum", 2, 5.0f, DamageHandling::On, ~0u, true},
        {"just under the minimum", 1, 4.99f, DamageHandling::On, ~0u, false},
        {"no contact point", 0, 20.2f, DamageHandling::On, ~0u, false},
        {"damage handling off", 1, 20.2f, DamageHandling::Off, ~0u, false},
        {"layer in the mask", 1, 20.2f, DamageHandling::On, 1u << 3, true},
        {"layer not in the mask", 1, 20.2f, DamageHandling::On, ~(1u << 3), false},
    };
    for (const Case& c : cases) {
        car.set_damage_handling(c.damage);
        car.set_damage_layer_mask(c.mask);
        engine::Collision collision;
        collision.game_object = &other;
        collision.contact_count = c.contacts;
        collision.normal_speed = c.normal_speed;
        EXPECT_EQ(car.accepts_for_damage(collision), c.accepted) << c.name;
    }
}

// The same rules on real hits: a car rolls at 10 m/s into a parked one; both hear the collision,
// but the damage hook runs only where the damage handling accepts it.
TEST(DamageHandlingTest, TheHookRunsForAcceptedHitsOnlyWhileEveryHitIsReported) {
    struct Case {
        const char* name;
        float minimum_collision_force;
        DamageHandling damage;
        bool parked_layer_in_mask;
        bool hook_runs;
    };
    const std::vector<Case> cases{
        {"above the minimum", 5, DamageHandling::On, true, true},
        {"below the minimum", 15, DamageHandling::On, true, false},
        {"damage handling off", 5, DamageHandling::Off, true, false},
        {"other layer masked out", 5, DamageHandling::On, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wf_test::TestWorld world;
        CarController& hitter = car_at(world.world(), "Hitter", {0, 0, -10});
        CarController& parked = car_at(world.world(), "Parked", {0, 0, 0}, 90);
        parked.game_object().set_layer(8);
        hitter.set_minimum_collision_force(c.minimum_collision_force);
        hitter.set_damage_handling(c.damage);
        hitter.set_damage_layer_mask(c.parked_layer_in_mask ? ~0u : ~(1u << 8));
        std::vector<std::string> hooked;
        hitter.set_damage_hook([&](CarController& self, const engine::Collision& hit) {
            hooked.push_back(self.game_object().name() + " hit " + hit.game_object->name());
        });
        Reports& heard = hitter.game_object().add_component<Reports>();
        hitter.rigidbody()->set_velocity({0, 0, 10});

        world.seconds(2);
        ASSERT_FALSE(heard.hits.empty());
        EXPECT_NEAR(heard.hits[0].collision.normal_speed, 10, 0.3f);
        EXPECT_EQ(hooked, c.hook_runs ? std::vector<std::string>{"Hitter hit Parked"} : std::vector<std::string>{});
    }
}

// What a damage hook reads of the hitting car's speed: after the step the hit has cost it much of
// its speed; the speed it went into the hit with is kept for the step.
TEST(DamageHandlingTest, AHookReadsTheSpeedBeforeTheHitAndAfterIt) {
    wf_test::TestWorld world;
    // 20 cm between the rival's nose and the player's flank, so the run-up costs next to nothing.
    CarController& rival = car_at(world.world(), "Rival", {0, 0, -3.3f});
    car_at(world.world(), "Player", {0, 0, 0}, 90);
    float before = 0, after = 0;
    rival.set_damage_hook([&](CarController& self, const engine::Collision&) {
        before = self.speed_before_step();
        after = self.speed();
    });
    rival.rigidbody()->set_velocity({0, 0, 12.7f});
    world.seconds(2);
    EXPECT_NEAR(before, 12.7f, 0.02f);
    EXPECT_LT(after, 0.7f * before);
    EXPECT_GT(after, 0.0f);
}

// A hook that wrecks the car it hit and puts a fresh one elsewhere, as the game does with a wreck.
TEST(CollisionCallbackTest, AHookMayDestroyTheOtherCarAndSpawnWhileReportsAreDelivered) {
    wf_test::TestWorld world;
    world->register_template("Wreck", [](engine::World&, engine::GameObject& go) { make_car(go); });
    CarController& a = car_at(world.world(), "A", {-20, 0, 0}, 90);
    CarController& b = car_at(world.world(), "B", {20, 0, 0}, -90);
    engine::Ref<engine::GameObject> b_object = &b.game_object();
    int b_hooked = 0;
    b.set_damage_hook([&](CarController&, const engine::Collision&) { ++b_hooked; });
    int hooked = 0;
    engine::Ref<engine::GameObject> wreck;
    a.set_damage_hook([&](CarController& self, const engine::Collision& hit) {
        ++hooked;
        self.world().destroy(*hit.game_object);
        wreck = self.world().instantiate("Wreck", {0, 0, 40});
    });
    a.hold_input({1, 0, 0});
    b.hold_input({1, 0, 0});
    const std::size_t bodies_before = VehicleKit::of(world.world()).body_count();

    ASSERT_TRUE(world.run_until([&] { return hooked > 0; }, 600));
    // The step that reported the hit went on delivering: B, only pending destruction, heard it too.
    ASSERT_EQ(hooked, 1);
    EXPECT_EQ(b_hooked, 1);
    EXPECT_FALSE(b_object) << "B went at the end of that frame";
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(VehicleKit::of(world.world()).body_count(), bodies_before) << "B's body went, the wreck's came";

    // The world goes on stepping with the survivors; no report names B again.
    const std::uint64_t steps = VehicleKit::of(world.world()).step_count();
    world.seconds(2);
    EXPECT_GT(VehicleKit::of(world.world()).step_count(), steps + 90);
    EXPECT_EQ(hooked, 1);
    EXPECT_GT(a.speed(), 1.0f);
}

TEST(CollisionCallbackTest, ACarThatDestroysItselfInItsOwnReportStopsHearing) {
    wf_test::TestWorld world;
    CarController& a = car_at(world.world(), "A", {-20, 0, 0}, 90);
    CarController& b = car_at(world.world(), "B", {20, 0, 0}, -90);
    Reports& heard_b = b.game_object().add_component<Reports>();
    engine::Ref<engine::GameObject> a_object = &a.game_object();
    a.set_damage_hook([](CarController& self, const engine::Collision&) { self.world().destroy(self.game_object()); });
    a.hold_input({1, 0, 0});
    b.hold_input({1, 0, 0});
    ASSERT_TRUE(world.run_until([&] { return !a_object; }, 600));
    ASSERT_EQ(heard_b.hits.size(), 1u) << "the other car still heard the hit";
    world.seconds(1);
    EXPECT_EQ(heard_b.hits.size(), 1u);
    EXPECT_EQ(VehicleKit::of(world.world()).body_count(), 1u);
}

}  // namespace
