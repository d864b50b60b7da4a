// The build's content, assets/game.json: read once per launch from game.json and shared by every
// scene of the list; the build's defaults when the file is missing or unparsable; and a value of
// the wrong type stops the launch with an error that names the file and the key, wherever the
// value is read.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/io/files.h"
#include "engine/io/json_fields.h"
#include "game/build/content.h"
#include "game/build/launch.h"
#include "game/build/scene_list.h"
#include "game/shared/settings_keys.h"
#include "test_world.h"

namespace {

namespace fs = std::filesystem;
using wf_test::TemporaryFolder;
using wf_test::TestWorld;

TEST(Content, IsReadOnceAndSharedByEveryScene) {
    TestWorld world({}, wf_test::DataFolder::None);
    TemporaryFolder assets;
    engine::files::write_all_text(assets.path() / "game.json",
                                  R"({"game_id": "crashfield", "framework": {"min_loading_time": 3}})");
    std::shared_ptr<const game::Content> content = game::load_content(assets.path());
    EXPECT_EQ(content->game_id, "crashfield");
    EXPECT_EQ(content->framework().value("min_loading_time", 0), 3);
    const std::vector<engine::SceneEntry> list = game::build_scene_list(game::Flavor::Channel, content);
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(content.use_count(), long(1 + list.size())) << "one copy, held by each scene";
}

TEST(Content, AMissingOrMalformedFileGivesTheDefaultsWithAnError) {
    for (const char* text : {"", "{ not json", "[1, 2]"}) {
        TestWorld world({}, wf_test::DataFolder::None);
        TemporaryFolder assets;
        if (*text) engine::files::write_all_text(assets.path() / "game.json", text);
        std::shared_ptr<const game::Content> content = game::load_content(assets.path());
        EXPECT_EQ(content->game_id, "wreckfield") << text;
        EXPECT_TRUE(content->framework().empty());
        EXPECT_EQ(world.log_lines("error").size(), 1u) << text;
    }
}

class GameContent : public ::testing::Test {
protected:
    void write_game_json(const std::string& text) { std::ofstream(m_assets.path() / "game.json") << text; }
    std::string file() const { return (m_assets.path() / "game.json").string(); }

    // Launches the game on the test's assets; the launch's error text, or "" when it started.
    std::string launch_error() {
        game::LaunchOptions options;
        options.data_folder = m_phone.path();
        options.assets_folder = m_assets.path();
        try {
            game::Launch launch = game::launch(options);
            return "";
        } catch (const engine::DataFileError& e) {
            return e.what();
        }
    }

    wf_test::TemporaryFolder m_assets;
    wf_test::TemporaryFolder m_phone;
};

TEST_F(GameContent, AValueOfTheWrongTypeNamesTheFileAndTheKey) {
    struct Case {
        const char* json;
        const char* error;  // after "<file>: "
    };
    const Case cases[] = {
        {R"({"game_id": 5})", R"("game_id" is a number, not a string)"},
        {R"({"framework": 5})", R"("framework" is a number, not an object)"},
        {R"({"framework": {"min_loading_time": "2"}})",
         R"("framework.min_loading_time" is a string, not a number in the range of a float)"},
        {R"({"framework": {"min_loading_time": 1e300}})",
         R"("framework.min_loading_time" is a number, not a number in the range of a float)"},
        {R"({"framework": {"timed_reminder": 1}})", R"("framework.timed_reminder" is a number, not true or false)"},
        {R"({"framework": {"reminder_interval": 2.5}})",
         R"("framework.reminder_interval" is a number, not a whole number from -2147483648 to 2147483647)"},
        {R"({"framework": {"reminder_survives_loads": "yes"}})",
         R"("framework.reminder_survives_loads" is a string, not true or false)"},
        {R"({"ad_networks": 5})", R"("ad_networks" is a number, not an object)"},
        {R"({"ad_networks": {"banner_position": "LEFT"}})",
         R"("ad_networks.banner_position" is "LEFT", not "TOP" or "BOTTOM")"},
        {R"({"ad_networks": {"audience_rewarded_placement_id": 7}})",
         R"("ad_networks.audience_rewarded_placement_id" is a number, not a string)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        write_game_json(c.json);
        EXPECT_EQ(launch_error(), file() + ": " + c.error);
    }
}

TEST_F(GameContent, RightTypesAndMissingKeysLaunch) {
    for (const char* json : {R"({})", R"({"game_id": "g", "framework": {"min_loading_time": 3, "reminder_interval": 60,
                                 "timed_reminder": false, "reminder_survives_loads": false}})"}) {
        SCOPED_TRACE(json);
        write_game_json(json);
        EXPECT_EQ(launch_error(), "");
    }
    write_game_json(R"({"game_id": "g7"})");
    EXPECT_EQ(game::load_content(m_assets.path())->game_id, "g7");
}

// ---- the front end's section ------------------------------------------------------------------

// A "frontend" section with `vehicles` vehicles and `levels` levels, each right, and the first
// vehicle's fields replaced by `first` when given.
std::string frontend_json(int vehicles, int levels, const std::string& first = "") {
    std::string v, l;
    for (int i = 0; i < vehicles; ++i) {
        const std::string fields =
            i == 0 && !first.empty() ? first
                                     : R"("name": "V", "price": 100, "paint": "#a0b0c0", "speed": 1, "acceleration": 2,
                                            "handling": 3, "armour": 10)";
        v += std::string(i ? "," : "") + "{" + fields + "}";
    }
    for (int i = 0; i < levels; ++i) l += std::string(i ? "," : "") + R"({"name": "L", "description": "D"})";
    return R"({"frontend": {"vehicles": [)" + v + R"(], "levels": [)" + l + "]}}";
}

TEST_F(GameContent, TheShippedFileFillsEveryUnlockKeyAndEveryLevel) {
    const auto content = game::load_content(game::default_assets_folder());
    const auto& vehicles = content->frontend.vehicles;
    ASSERT_EQ(int(vehicles.size()), shared::keys::VehicleCount);
    EXPECT_EQ(vehicles[0].price, 0) << "the first vehicle is always unlocked";
    for (std::size_t i = 1; i < vehicles.size(); ++i) EXPECT_GT(vehicles[i].price, vehicles[i - 1].price) << i;
    ASSERT_EQ(int(content->frontend.levels.size()), shared::keys::LevelCount);
    for (const auto& level : content->frontend.levels) {
        EXPECT_FALSE(level.name.empty());
        EXPECT_FALSE(level.description.empty());
    }
}

TEST_F(GameContent, TheFrontEndSectionIsReadWhole) {
    write_game_json(frontend_json(2, 10));
    const auto content = game::load_content(m_assets.path());
    ASSERT_EQ(content->frontend.vehicles.size(), 2u);
    const game::VehicleContent& v = content->frontend.vehicles[1];
    EXPECT_EQ(v.name, "V");
    EXPECT_EQ(v.price, 100);
    EXPECT_FLOAT_EQ(v.paint.r, 160 / 255.0f);
    EXPECT_FLOAT_EQ(v.paint.b, 192 / 255.0f);
    EXPECT_EQ(v.acceleration, 2);
    EXPECT_EQ(v.armour, 10);
    EXPECT_EQ(content->frontend.levels[9].description, "D");
}

TEST_F(GameContent, AWrongFrontEndSectionStopsTheLaunchNamingTheKey) {
    struct Case {
        std::string json;
        const char* error;  // after "<file>: "
    };
    const std::string ok =
        R"("name": "A", "paint": "#000000", "speed": 1, "acceleration": 1, "handling": 1, "armour": 1)";
    const Case cases[] = {
        {R"({"frontend": []})", R"("frontend" is an array, not an object)"},
        {R"({"frontend": {"levels": []}})", R"("frontend.vehicles" is missing)"},
        {frontend_json(0, 10), R"("frontend.vehicles" has 0 vehicles, not 1 to 8 (one per unlock key))"},
        {frontend_json(9, 10), R"("frontend.vehicles" has 9 vehicles, not 1 to 8 (one per unlock key))"},
        {frontend_json(8, 9), R"("frontend.levels" has 9 levels, not 10)"},
        {frontend_json(1, 10, ok), R"("frontend.vehicles[0].price" is missing)"},
        {frontend_json(1, 10, ok + R"(, "price": -1)"),
         R"("frontend.vehicles[0].price" is -1, not from 0 to 2147483647)"},
        {frontend_json(1, 10, ok + R"(, "price": "9")"),
         R"("frontend.vehicles[0].price" is a string, not a whole number from -2147483648 to 2147483647)"},
        {frontend_json(
             2, 10,
             R"("name": "A", "price": 1, "paint": "red", "speed": 1, "acceleration": 1, "handling": 1, "armour": 1)"),
         R"("frontend.vehicles[0].paint" is "red", not a colour #rrggbb)"},
        {frontend_json(
             1, 10,
             R"("name": "A", "price": 1, "paint": "#000000", "speed": 11, "acceleration": 1, "handling": 1, "armour": 1)"),
         R"("frontend.vehicles[0].speed" is 11, not from 0 to 10)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        write_game_json(c.json);
        EXPECT_EQ(launch_error(), file() + ": " + c.error);
    }
}

TEST_F(GameContent, AFileWithoutTheFrontEndSectionLaunchesWithEmptyScreens) {
    wf_test::TestWorld world({}, wf_test::DataFolder::None);
    write_game_json(R"({"game_id": "g"})");
    const auto content = game::load_content(m_assets.path());
    EXPECT_TRUE(content->frontend.vehicles.empty());
    EXPECT_EQ(int(content->frontend.levels.size()), shared::keys::LevelCount);
    EXPECT_EQ(world.log_lines("error"),
              (std::vector<std::string>{
                  file() + ": \"frontend\" is missing; the selection screens have no vehicles and no level texts"}));
}

}  // namespace

// ---- the gameplay section ---------------------------------------------------------------------

TEST_F(GameContent, AWrongGameplayValueNamesItsKey) {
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
        write_game_json(std::string("{") + c.gameplay + "}");
        EXPECT_EQ(launch_error(), file() + ": " + c.error);
    }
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

TEST_F(GameContent, TheShippedLevelsHoldEverythingInsideTheirWallsAndGrowHarder) {
    const auto content = game::load_content(game::default_assets_folder());
    const game::GameplayContent& g = content->gameplay;
    ASSERT_EQ(int(g.player_cars.size()), shared::keys::VehicleCount);
    EXPECT_GE(g.rival_cars.size(), 2u);
    bool chaser = false, follower = false;
    for (const auto& rival : g.rival_cars) (rival.ai == kit::vehicle::AiType::ChaseTarget ? chaser : follower) = true;
    EXPECT_TRUE(chaser && follower) << "rivals that chase and rivals that drive the route";
    ASSERT_EQ(int(g.levels.size()), shared::keys::LevelCount);
    for (std::size_t i = 0; i < g.levels.size(); ++i) {
        SCOPED_TRACE("level index " + std::to_string(i));
        const game::LevelSpec& level = g.levels[i];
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
        const game::LevelSpec& before = g.levels[i - 1];
        EXPECT_GE(level.Enemy, before.Enemy) << "no fewer rivals than the level before";
        EXPECT_GE(level.chasepoint, before.chasepoint) << "no fewer checkpoints";
        EXPECT_LE(level.matchtime, before.matchtime) << "no more time";
    }
    EXPECT_LT(g.levels.front().Enemy, g.levels.back().Enemy);
    EXPECT_LT(g.levels.front().chasepoint, g.levels.back().chasepoint);
    EXPECT_GT(g.levels.front().matchtime, g.levels.back().matchtime);
}
