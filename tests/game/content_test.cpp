// The build's content, assets/game.json: read once per launch from game.json and shared by every
// scene of the list; the build's defaults when the file is missing or unparsable; and a value of
// the wrong type stops the launch with an error that names the file and the key, wherever the
// value is read.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/files.h"
#include "engine/io/json_fields.h"
#include "game/content.h"
#include "game/launch.h"
#include "game/scene_list.h"
#include "saved_state/settings_keys.h"
#include "test_world.h"

namespace {

namespace fs = std::filesystem;
using wf_test::TemporaryFolder;
using wf_test::TestWorld;

// Sharing is checked by counting owners of the one Content object, after its values have been seen
// to come from the file.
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
    // One owner is the local `content` and each of the eight scene entries is another, which makes
    // nine. A scene holding its own copy would lower the count; an extra owner kept elsewhere
    // would raise it.
    EXPECT_EQ(content.use_count(), long(1 + list.size())) << "one copy, held by each scene";
}

TEST(Content, AMissingOrMalformedFileGivesTheDefaultsWithAnError) {
    // The empty text stands for a missing file, since nothing is written for it below. The second
    // text cannot be parsed, and the third is valid JSON but not an object; all three end in the
    // same defaults.
    for (const char* text : {"", "{ not json", "[1, 2]"}) {
        TestWorld world({}, wf_test::DataFolder::None);
        TemporaryFolder assets;
        if (*text) engine::files::write_all_text(assets.path() / "game.json", text);
        std::shared_ptr<const game::Content> content = game::load_content(assets.path());
        EXPECT_EQ(content->game_id, "wreckfield") << text;
        EXPECT_TRUE(content->framework().empty());
        // The world is new in each pass, so this counts the errors of one load: exactly one,
        // whichever way the file is wrong.
        EXPECT_EQ(world.log_lines("error").size(), 1u) << text;
    }
}

// Gives each test its own assets and data folders, and turns a launch into a text that can be
// compared. A test writes game.json first, then launches or loads from the assets folder.
class GameContent : public ::testing::Test {
protected:
    // Opening the stream truncates the file, so a loop can call this for each case. The temporary
    // stream closes before the function returns, and the launch then finds the whole text.
    void write_game_json(const std::string& text) { std::ofstream(m_assets.path() / "game.json") << text; }
    std::string file() const { return (m_assets.path() / "game.json").string(); }

    // Launches the game on the test's assets; the launch's error text, or "" when it started.
    std::string launch_error() {
        game::LaunchOptions options;
        options.data_folder = m_phone.path();
        options.assets_folder = m_assets.path();
        try {
            // The launch is a local, so it ends when this function returns and the next case can
            // start another one.
            game::Launch launch = game::launch(options);
            return "";
        } catch (const engine::DataFileError& e) {
            return e.what();
        }
    }

    // Both folders last for the whole test, so launches made in a loop use the same two.
    wf_test::TemporaryFolder m_assets;
    wf_test::TemporaryFolder m_phone;
};

TEST_F(GameContent, AValueOfTheWrongTypeNamesTheFileAndTheKey) {
    struct Case {
        const char* json;
        const char* error;  // after "<file>: "
    };
    // Values are not converted to fit: the text "2" is no number and 1 is no boolean. 1e300 is a
    // number in JSON but far above the largest float, about 3.4e38, which is why its message says
    // "number" on both sides. 2.5 fails because the interval must be whole.
    const Case cases[] = {
        {R"({"game_id": 5})", R"("game_id" is a number, not a string)"},
        {R"({"framework": 5})", R"("framework" is a number, not an object)"},
        {R"({"framework": {"min_loading_time": "2"}})", R"("framework.min_loading_time" is a string, not a number in the range of a float)"},
        {R"({"framework": {"min_loading_time": 1e300}})", R"("framework.min_loading_time" is a number, not a number in the range of a float)"},
        {R"({"framework": {"timed_reminder": 1}})", R"("framework.timed_reminder" is a number, not true or false)"},
        {R"({"framework": {"reminder_interval": 2.5}})", R"("framework.reminder_interval" is a number, not a whole number from -2147483648 to 2147483647)"},
        {R"({"framework": {"reminder_survives_loads": "yes"}})", R"("framework.reminder_survives_loads" is a string, not true or false)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        write_game_json(c.json);
        // Comparing the whole message also proves that the file's path comes first and that a
        // nested key is written with its parents, as in "framework.min_loading_time".
        EXPECT_EQ(launch_error(), file() + ": " + c.error);
    }
}

TEST_F(GameContent, RightTypesAndMissingKeysLaunch) {
    // The empty object leaves out every key, so a missing key must not be treated like one of the
    // wrong type.
    for (const char* json : {R"({})", R"({"game_id": "g", "framework": {"min_loading_time": 3, "reminder_interval": 60,
                                 "timed_reminder": false, "reminder_survives_loads": false}})"}) {
        SCOPED_TRACE(json);
        write_game_json(json);
        EXPECT_EQ(launch_error(), "");
    }
    // A launch without an error does not show which id was used, so the file is loaded directly to
    // see that it replaced the default.
    write_game_json(R"({"game_id": "g7"})");
    EXPECT_EQ(game::load_content(m_assets.path())->game_id, "g7");
}

// ---- the front end's section ------------------------------------------------------------------

// A "frontend" section with `vehicles` vehicles and `levels` levels, each right, and the first
// vehicle's fields replaced by `first` when given.
std::string frontend_json(int vehicles, int levels, const std::string& first = "") {
    std::string v, l;
    for (int i = 0; i < vehicles; ++i) {
        // Only vehicle 0 takes the replacement. With two vehicles the second one stays right, so
        // an error can come from the first alone.
        const std::string fields = i == 0 && !first.empty()
                                       ? first
                                       : R"("name": "V", "price": 100, "paint": "#a0b0c0", "speed": 1, "acceleration": 2,
                                            "handling": 3, "armour": 10)";
        // The comma goes before every entry but the first, which keeps the array valid for any
        // count; zero vehicles give an empty array.
        v += std::string(i ? "," : "") + "{" + fields + "}";
    }
    for (int i = 0; i < levels; ++i) l += std::string(i ? "," : "") + R"({"name": "L", "description": "D"})";
    return R"({"frontend": {"vehicles": [)" + v + R"(], "levels": [)" + l + "]}}";
}

TEST_F(GameContent, TheShippedFileFillsEveryUnlockKeyAndEveryLevel) {
    const auto content = game::load_content(game::default_assets_folder());
    const auto& vehicles = content->frontend.vehicles;
    // Stops here on a wrong count, since the next line reads the first vehicle.
    ASSERT_EQ(int(vehicles.size()), saved_state::keys::VehicleCount);
    EXPECT_EQ(vehicles[0].price, 0) << "the first vehicle is always unlocked";
    // Each price must be strictly higher than the one before it, so equal prices fail, and only
    // the first vehicle is free.
    for (std::size_t i = 1; i < vehicles.size(); ++i) EXPECT_GT(vehicles[i].price, vehicles[i - 1].price) << i;
    ASSERT_EQ(int(content->frontend.levels.size()), saved_state::keys::LevelCount);
    for (const auto& level : content->frontend.levels) {
        EXPECT_FALSE(level.name.empty());
        EXPECT_FALSE(level.description.empty());
    }
}

TEST_F(GameContent, TheFrontEndSectionIsReadWhole) {
    write_game_json(frontend_json(2, 10));
    const auto content = game::load_content(m_assets.path());
    ASSERT_EQ(content->frontend.vehicles.size(), 2u);
    // The second vehicle and, below, the tenth level are inspected, so a reader that stopped after
    // the first entry would fail.
    const game::VehicleContent& v = content->frontend.vehicles[1];
    EXPECT_EQ(v.name, "V");
    EXPECT_EQ(v.price, 100);
    // The paint is "#a0b0c0": hexadecimal a0 is 160 and c0 is 192, each divided by 255 to give a
    // colour channel from 0 to 1.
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
    // Every field but the price is here. Used alone it gives the missing-price case; the other
    // cases append a price to it.
    const std::string ok = R"("name": "A", "paint": "#000000", "speed": 1, "acceleration": 1, "handling": 1, "armour": 1)";
    // The counts sit just outside the limits: 0 and 9 vehicles fail, while 8 pass and the error
    // moves on to the levels. A price of -1 is a whole number and fails on its range, whereas "9"
    // fails on its type. When the vehicles are missing and the levels are empty, the vehicles are
    // reported.
    const Case cases[] = {
        {R"({"frontend": []})", R"("frontend" is an array, not an object)"},
        {R"({"frontend": {"levels": []}})", R"("frontend.vehicles" is missing)"},
        {frontend_json(0, 10), R"("frontend.vehicles" has 0 vehicles, not 1 to 8 (one per unlock key))"},
        {frontend_json(9, 10), R"("frontend.vehicles" has 9 vehicles, not 1 to 8 (one per unlock key))"},
        {frontend_json(8, 9), R"("frontend.levels" has 9 levels, not 10)"},
        {frontend_json(1, 10, ok), R"("frontend.vehicles[0].price" is missing)"},
        {frontend_json(1, 10, ok + R"(, "price": -1)"), R"("frontend.vehicles[0].price" is -1, not from 0 to 2147483647)"},
        {frontend_json(1, 10, ok + R"(, "price": "9")"), R"("frontend.vehicles[0].price" is a string, not a whole number from -2147483648 to 2147483647)"},
        {frontend_json(2, 10, R"("name": "A", "price": 1, "paint": "red", "speed": 1, "acceleration": 1, "handling": 1, "armour": 1)"),
         R"("frontend.vehicles[0].paint" is "red", not a colour #rrggbb)"},
        {frontend_json(1, 10, R"("name": "A", "price": 1, "paint": "#000000", "speed": 11, "acceleration": 1, "handling": 1, "armour": 1)"),
         R"("frontend.vehicles[0].speed" is 11, not from 0 to 10)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        write_game_json(c.json);
        EXPECT_EQ(launch_error(), file() + ": " + c.error);
    }
}

TEST_F(GameContent, AFileWithoutTheFrontEndSectionLaunchesWithEmptyScreens) {
    // This world is here for its log, which the last check reads.
    wf_test::TestWorld world({}, wf_test::DataFolder::None);
    write_game_json(R"({"game_id": "g"})");
    const auto content = game::load_content(m_assets.path());
    EXPECT_TRUE(content->frontend.vehicles.empty());
    // The levels keep their full count even without texts, so code that indexes them by level
    // still finds an entry.
    EXPECT_EQ(int(content->frontend.levels.size()), saved_state::keys::LevelCount);
    // The whole list is compared, so the missing section must be logged once and with no other
    // error beside it.
    EXPECT_EQ(world.log_lines("error"), (std::vector<std::string>{
                                            file() + ": \"frontend\" is missing; the selection screens have no vehicles and no level texts"}));
}

}  // namespace
