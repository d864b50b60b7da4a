// The build's content: read once per launch from game.json, shared by every scene of the list,
// and the build's defaults when the file is missing or malformed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "game/content.h"
#include "game/launch.h"
#include "game/scene_list.h"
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
    ASSERT_EQ(list.size(), 7u);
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

}  // namespace
