// The gameplay section of game.json: a value of the wrong type, or one the physics cannot take,
// throws naming the file and the key; the shipped levels keep everything inside their walls and
// grow harder from one to the next.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/json_fields.h"
#include "game/gameplay/gameplay_content.h"
#include "game/shared/settings_keys.h"
#include "kit/vehicle/ai_car_controller.h"

namespace {

constexpr const char* File = "game.json";

// The error reading the file `text` throws, or "" when it reads.
std::string read_error(const std::string& text) {
    try {
        gameplay::read_gameplay_content(nlohmann::json::parse(text), File);
        return "";
    } catch (const engine::DataFileError& e) {
        return e.what();
    }
}

TEST(GameplayContent, AWrongValueThrowsNamingItsKey) {
    struct Case {
        const char* gameplay;
        const char* error;  // after "<file>: "
    };
    const Case cases[] = {
        {R"("gameplay": 3)", R"("gameplay" is a number, not an object)"},
        {R"("gameplay": {"player_cars": [{"name": "A", "mass": 0}]})",
         R"("gameplay.player_cars[0].mass" is not a number above 0)"},
        {R"("gameplay": {"player_cars": [{"mass": 1000}]})",
         R"("gameplay.player_cars[0].name" is not a template name)"},
        {R"("gameplay": {"rival_cars": [{"name": "R", "size": [2, 1, -4]}]})",
         R"("gameplay.rival_cars[0].size[2]" is not a size above 0)"},
        {R"("gameplay": {"rival_cars": [{"name": "R", "size": [2, 1]}]})",
         R"("gameplay.rival_cars[0].size" is not an array of 3 numbers)"},
        {R"("gameplay": {"rival_cars": [{"name": "R", "ai": "Wander"}]})",
         R"("gameplay.rival_cars[0].ai" is not "FollowWaypoints" or "ChaseTarget")"},
        {R"("gameplay": {"rival_cars": [{"name": "R", "health": 0}]})",
         R"("gameplay.rival_cars[0].health" is not a whole number above 0)"},
        {R"("gameplay": {"levels": [{"Enemy": 2}]})", R"("gameplay.levels[0]" has no "player_spawn")"},
        {R"("gameplay": {"levels": [{"Enemy": -1, "player_spawn": {"at": [0, 0]}}]})",
         R"("gameplay.levels[0].Enemy" is not a whole number of 0 or more)"},
        {R"("gameplay": {"levels": [{"player_spawn": {"at": [0, "0"]}}]})",
         R"("gameplay.levels[0].player_spawn.at[1]" is not a number in the range of a float)"},
        {R"("gameplay": {"levels": [{"player_spawn": {"at": [0, 0]}, "waypoints": [[1, 2], 3]}]})",
         R"("gameplay.levels[0].waypoints[1]" is not an array of 2 numbers)"},
        {R"("gameplay": {"levels": [{"player_spawn": {"at": [0, 0]}, "checkpoints": [{"yaw": 3}]}]})",
         R"("gameplay.levels[0].checkpoints[0]" has no "at")"},
        {R"("gameplay": {"checkpoint_size": [12, 0, 4]})", R"("gameplay.checkpoint_size[1]" is not a size above 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameplay);
        EXPECT_EQ(read_error(std::string("{") + c.gameplay + "}"), std::string(File) + ": " + c.error);
    }
}

// The scene builds every level at once, so a list longer than the level keys allow is refused
// before anything is built (100,000 of them once took a minute to reach level 1).
TEST(GameplayContent, MoreLevelsThanTheKeysAllowAreRefused) {
    const auto levels = [](int count) {
        std::string list;
        for (int i = 0; i < count; ++i) list += std::string(i ? ", " : "") + R"({"player_spawn": {"at": [0, 0]}})";
        return R"({"gameplay": {"levels": [)" + list + "]}}";
    };
    EXPECT_EQ(read_error(levels(shared::keys::LevelCount)), "");
    EXPECT_EQ(read_error(levels(shared::keys::LevelCount + 1)),
              std::string(File) + R"(: "gameplay.levels" is not a list of at most 10 levels (it has 11))");
}

// Whether `p` lies inside the convex loop `corners`, at least `margin` metres from every wall.
bool inside(const std::vector<engine::Vector2>& corners, engine::Vector2 p, float margin) {
    float sign = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const engine::Vector2 a = corners[i], b = corners[(i + 1) % corners.size()];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        const float side = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length;
        if (sign == 0) sign = side > 0 ? 1.0f : -1.0f;
        if (side * sign < margin) return false;
    }
    return true;
}

TEST(GameplayContent, TheShippedLevelsHoldEverythingInsideTheirWallsAndGrowHarder) {
    std::ifstream in(std::string(WF_SOURCE_DIR) + "/assets/game.json");
    const gameplay::GameplayContent g = gameplay::read_gameplay_content(nlohmann::json::parse(in), File);
    ASSERT_EQ(int(g.player_cars.size()), shared::keys::VehicleCount);
    EXPECT_GE(g.rival_cars.size(), 2u);
    bool chaser = false, follower = false;
    for (const auto& rival : g.rival_cars) (rival.ai == kit::vehicle::AiType::ChaseTarget ? chaser : follower) = true;
    EXPECT_TRUE(chaser && follower) << "rivals that chase and rivals that drive the route";
    ASSERT_EQ(int(g.levels.size()), shared::keys::LevelCount);
    for (std::size_t i = 0; i < g.levels.size(); ++i) {
        SCOPED_TRACE("level index " + std::to_string(i));
        const gameplay::LevelSpec& level = g.levels[i];
        ASSERT_GE(level.arena.size(), 3u);
        EXPECT_GE(level.rival_spawns.size(), std::size_t(level.Enemy)) << "a spawn point for every rival";
        EXPECT_GE(level.waypoints.size(), 3u);
        EXPECT_GE(level.checkpoints.size(), 3u);
        EXPECT_GT(level.chasepoint, 0);
        EXPECT_GT(level.Enemy, 0);
        EXPECT_TRUE(inside(level.arena, level.player_spawn.at, 5));
        for (const auto& p : level.rival_spawns) EXPECT_TRUE(inside(level.arena, p.at, 5));
        for (const auto& p : level.waypoints) EXPECT_TRUE(inside(level.arena, p, 8)) << "room to turn at a waypoint";
        for (const auto& p : level.checkpoints) EXPECT_TRUE(inside(level.arena, p.at, 8));
        if (i == 0) continue;
        const gameplay::LevelSpec& before = g.levels[i - 1];
        EXPECT_GE(level.Enemy, before.Enemy) << "no fewer rivals than the level before";
        EXPECT_GE(level.chasepoint, before.chasepoint) << "no fewer checkpoints";
        EXPECT_LE(level.matchtime, before.matchtime) << "no more time";
    }
    EXPECT_LT(g.levels.front().Enemy, g.levels.back().Enemy);
    EXPECT_LT(g.levels.front().chasepoint, g.levels.back().chasepoint);
    EXPECT_GT(g.levels.front().matchtime, g.levels.back().matchtime);
}

}  // namespace
