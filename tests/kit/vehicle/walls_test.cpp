// Arena walls hold cars in, whatever the loop's winding and however the cars hit them: head on at
// top speed or scraping along, and report each hit like any collision.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/vehicle/arena_walls.h"
#include "test_world.h"
#include "vehicle_support.h"

namespace {

using namespace kit::vehicle;
using vehicle_test::car_at;
using vehicle_test::Reports;

// Even-odd test: a ray from `p` towards +x flips `in` at each edge it crosses, so winding does not
// matter and concave loops work. A corner's `y` holds world z, so it is compared with `p.z`.
bool inside(const std::vector<engine::Vector2>& polygon, engine::Vector3 p) {
    bool in = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const engine::Vector2 a = polygon[i], b = polygon[j];
        // The two `>` tests differ only when the edge spans `p.z`, so a level edge is skipped
        // before the division by its zero height, and a corner shared by two edges counts once.
        // For the origin in the 60 m square, the edge at x = 60 flips (0 < 60) and the one at x =
        // -60 does not, which leaves `in` true.
        if ((a.y > p.z) != (b.y > p.z) && p.x < (b.x - a.x) * (p.z - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

struct Arena {
    const char* name;
    std::vector<engine::Vector2> corners;
    // googletest finds this by argument-dependent lookup and prints the arena's name for the
    // parameter in its messages.
    friend void PrintTo(const Arena& a, std::ostream* out) { *out << a.name; }
};

class WallsTest : public testing::TestWithParam<Arena> {};

TEST_P(WallsTest, CarsDrivenHardAtTheWallsStayInside) {
    wf_test::TestWorld world;
    const std::vector<engine::Vector2>& corners = GetParam().corners;
    engine::GameObject& walls = build_arena_walls(world.world(), corners);
    Reports& walls_heard = walls.add_component<Reports>();
    // Head on at top speed, at a slant, and circling so as to scrape along them.
    CarController& straight = car_at(world.world(), "Straight", {0, 0, 0}, 0);
    // The starts have to lie inside every loop. The L shape lacks the corner with x > 10 and z >
    // 0, which (5, -5) and (-5, 5) both miss.
    CarController& slant = car_at(world.world(), "Slant", {5, 0, -5}, 135);
    CarController& circling = car_at(world.world(), "Circling", {-5, 0, 5}, -90);
    straight.hold_input({1, 0, 0});
    slant.hold_input({1, 0, 0.05f});
    circling.hold_input({1, 0, 0.15f});

    // Positions are checked after every frame, 1200 in all, so a car that slips out and comes back
    // still counts.
    int outside = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        world.frames(1);
        for (const CarController* car : {&straight, &slant, &circling})
            if (!inside(corners, car->transform().position())) ++outside;
    }
    EXPECT_EQ(outside, 0);
    // Without this the test would pass with cars that never reach a wall. It is a total over the
    // three cars, not one hit for each.
    EXPECT_GE(walls_heard.hits.size(), 3u);
    for (const auto& hit : walls_heard.hits) EXPECT_GE(hit.collision.contact_count, 1) << hit.other;
}

// The two squares have the same corners in opposite order. The lambda's names become part of the
// test names, so they must be unique and hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Loops, WallsTest,
    testing::Values(Arena{"Square", {{-60, -60}, {60, -60}, {60, 60}, {-60, 60}}},
                    Arena{"SquareClockwise", {{-60, -60}, {-60, 60}, {60, 60}, {60, -60}}},
                    Arena{"Hexagon", {{-70, 0}, {-35, -60}, {35, -60}, {70, 0}, {35, 60}, {-35, 60}}},
                    Arena{"LShape", {{-60, -60}, {60, -60}, {60, 0}, {10, 0}, {10, 60}, {-60, 60}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WallsTest, ARectangleIsItsFourCornersAndACarOutsideMayDriveIn) {
    wf_test::TestWorld world;
    engine::GameObject& walls = build_arena_walls(world.world(), engine::Rect{-20, -10, 40, 20});
    const auto* loop = walls.get_component<ArenaWallCollider>();
    ASSERT_NE(loop, nullptr);
    // The rectangle is a corner and a size: x runs from -20 to -20 + 40 = 20, z from -10 to -10 +
    // 20 = 10. The comparison also fixes the order of the corners.
    EXPECT_EQ(loop->corners, (std::vector<engine::Vector2>{{-20, -10}, {20, -10}, {20, 10}, {-20, 10}}));
    ASSERT_NE(walls.get_component<Rigidbody>(), nullptr);
    EXPECT_EQ(walls.get_component<Rigidbody>()->body_type(), BodyType::Static);

    // Walls push from the inside only: a car that starts outside drives in, and then stays in.
    CarController& car = car_at(world.world(), "Late", {0, 0, -30});
    car.hold_input({1, 0, 0});
    world.seconds(6);
    const engine::Vector3 p = car.transform().position();
    // The car starts 20 m short of the near wall. The first bound shows it came in through that
    // wall, the second that it did not leave by the far one.
    EXPECT_GT(p.z, -10);
    EXPECT_LT(p.z, 10);
}

TEST(WallsTest, FewerThanThreeCornersAreLoggedAndMakeNoWalls) {
    wf_test::TestWorld world;
    const engine::Vector2 two[] = {{0, 0}, {10, 0}};
    engine::GameObject& walls = build_arena_walls(world.world(), two, "Broken");
    // The call still returns a usable object for a refused loop; the absent Rigidbody shows that
    // no wall body was made.
    EXPECT_EQ(walls.get_component<Rigidbody>(), nullptr);
    EXPECT_TRUE(world.logged("Arena walls need at least 3 corners; 'Broken' has 2"));
}

}  // namespace
