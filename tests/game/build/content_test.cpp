// The build's content, assets/game.json: read once per launch from game.json, each subsystem's
// section into its own type, and shared by every scene of the list; the build's defaults when the
// file is missing or unparsable; and a value of the wrong type, in whichever section, stops the
// launch with an error that names the file and the key. tests/game/<subsystem>/ hold the sections'
// own readers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/io/files.h"
#include "engine/io/json_fields.h"
#include "game/build/content.h"
#include "game/build/launch.h"
#include "game/build/scene_list.h"
#include "game/shared/scene_data/scene_classes.h"
#include "game/shared/scene_data/scene_document.h"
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
    EXPECT_EQ(content->framework.min_loading_time, 3);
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
        EXPECT_TRUE(content->json.empty());
        EXPECT_EQ(content->framework.min_loading_time, 2);
        EXPECT_TRUE(content->frontend.vehicles.empty());
        EXPECT_TRUE(content->gameplay.levels.empty());
        EXPECT_TRUE(content->promotion.icons.empty());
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

// A case or two of each section (its own suite holds the rest): the launch stops with the error.
TEST_F(GameContent, AValueOfTheWrongTypeInAnySectionStopsTheLaunchNamingTheFileAndTheKey) {
    struct Case {
        const char* json;
        const char* error;  // after "<file>: "
    };
    const Case cases[] = {
        {R"({"game_id": 5})", R"("game_id" is a number, not a string)"},
        {R"({"framework": 5})", R"("framework" is a number, not an object)"},
        {R"({"framework": {"timed_reminder": 1}})", R"("framework.timed_reminder" is a number, not true or false)"},
        {R"({"ad_networks": 5})", R"("ad_networks" is a number, not an object)"},
        {R"({"ad_networks": {"banner_position": "LEFT"}})",
         R"("ad_networks.banner_position" is "LEFT", not "TOP" or "BOTTOM")"},
        {R"({"frontend": []})", R"("frontend" is an array, not an object)"},
        {R"({"gameplay": {"levels": [{"Enemy": 2}]}})", R"("gameplay.levels[0]" has no "player_spawn")"},
        {R"({"promotion": {"gifs": [3]}})", R"("promotion.gifs[0]" is a number, not a string)"},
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

TEST_F(GameContent, EverySectionIsReadIntoItsSubsystemsType) {
    wf_test::TestWorld world({}, wf_test::DataFolder::None);
    write_game_json(R"({"framework": {"min_loading_time": 4, "reminder_interval": 60},
                        "ad_networks": {"banner_position": "TOP", "product_name": "P"},
                        "promotion": {"server": "http://promo", "gifs": ["a.gif"]},
                        "gameplay": {"checkpoint_size": [10, 2, 3]}})");
    const auto content = game::load_content(m_assets.path());
    EXPECT_EQ(content->framework.min_loading_time, 4);
    EXPECT_EQ(content->framework.reminder_interval, 60);
    EXPECT_FALSE(content->framework.reminder_survives_loads) << "absent: the reminder keeps its own";
    EXPECT_EQ(content->ad_layer.banner_position, ad_networks::AdsUtils::BannerPosition::TOP);
    EXPECT_EQ(content->ad_layer.product_name, "P");
    EXPECT_EQ(content->promotion.server, "http://promo");
    EXPECT_EQ(content->promotion.gifs, std::vector<std::string>{"a.gif"});
    EXPECT_FLOAT_EQ(content->gameplay.checkpoint_size.x, 10);
}

}  // namespace

namespace {

// A launch's scene that adds one object to the build's main menu, named `name`.
void write_menu_extension(const fs::path& assets, const std::string& name) {
    fs::create_directories(assets / "scenes");
    engine::files::write_all_text(
        assets / "scenes" / "MainMenu.json",
        R"({"scene": "MainMenu", "extends": true, "objects": [{"name": ")" + name + R"("}]})");
}

bool menu_has(const shared::scene_data::SceneLibrary& library, const std::string& name) {
    for (const auto& entry : library.scene("MainMenu")->objects)
        if (entry.name == name) return true;
    return false;
}

}  // namespace

// Launches of one process read the scene files once while nothing changes; a changed file, other
// content named by the scenes, or a class registered anew gives a fresh read (a kept one would point at freed fields).
TEST(Content, TheSceneFilesAreReadAgainOnlyWhenTheirFilesOrTheClassesChange) {
    TestWorld world({}, wf_test::DataFolder::None);
    TemporaryFolder assets;
    write_menu_extension(assets.path(), "Marker");
    const auto first = game::load_content(assets.path())->scenes;
    ASSERT_TRUE(first);
    EXPECT_TRUE(menu_has(*first, "Marker"));
    EXPECT_EQ(game::load_content(assets.path())->scenes, first) << "nothing changed";

    write_menu_extension(assets.path(), "OtherMarker");
    const auto changed = game::load_content(assets.path())->scenes;
    EXPECT_NE(changed, first);
    EXPECT_TRUE(menu_has(*changed, "OtherMarker"));
    EXPECT_FALSE(menu_has(*changed, "Marker"));

    auto& classes = shared::scene_data::scene_classes();
    shared::scene_data::register_engine_classes(classes);
    const auto reregistered = game::load_content(assets.path())->scenes;
    EXPECT_NE(reregistered, changed) << "the classes were registered anew";
    EXPECT_TRUE(menu_has(*reregistered, "OtherMarker"));
}
