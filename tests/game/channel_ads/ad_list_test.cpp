// The button list asset is loaded once per launch and shared; a later launch in the same process
// (tests run worlds one after another) reads its own asset, not the edited copy of the last one.

#include <gtest/gtest.h>

#include <memory>

#include "channel_fixture.h"
#include "engine/io/resources.h"
#include "game/channel_ads/ad_list.h"
#include "test_world.h"

namespace {

using channel_ads::ADType;

TEST(ADListTest, OneCopyPerLaunch) {
    std::unique_ptr<wf_test::TestWorld> first = std::make_unique<wf_test::TestWorld>();
    first->world().resources().add_data("btnManager", channel_test::btn_manager({{ADType::OV都弹广告按钮, {"A"}}}));
    std::shared_ptr<channel_ads::ADList> list = channel_ads::load_btn_manager();
    ASSERT_NE(list, nullptr);
    list->按钮列表[0].Add("EditedAtRunTime");
    EXPECT_EQ(channel_ads::load_btn_manager(), list);
    first.reset();

    // Likely built where the first world was.
    wf_test::TestWorld second;
    second.world().resources().add_data("btnManager", channel_test::btn_manager({{ADType::不接广告的按钮, {"B"}}}));
    std::shared_ptr<channel_ads::ADList> fresh = channel_ads::load_btn_manager();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->按钮列表[0].Contains("A"));
    EXPECT_FALSE(fresh->按钮列表[0].Contains("EditedAtRunTime"));
    EXPECT_TRUE(fresh->按钮列表[7].Contains("B"));
}

// The asset is edited by hand: a value of the wrong type is logged once, naming the key, and the
// launch goes on as if the asset were missing.
TEST(ADListTest, AValueOfTheWrongTypeIsLoggedAndTheListIsLeftOut) {
    struct Case {
        const char* asset;
        const char* logged;
    };
    const Case cases[] = {
        {R"({"关闭Log": 0})", R"(btnManager.json: "关闭Log" is a number, not true or false)"},
        {R"({"打印按钮名字": null})", R"(btnManager.json: "打印按钮名字" is null, not true or false)"},
        {R"([1, 2])", "btnManager.json: the top level is an array, not an object"},
        {R"({"按钮列表": {"a": 1}})", R"(btnManager.json: "按钮列表" is an object, not an array)"},
        {R"({"按钮列表": [5]})", R"(btnManager.json: "按钮列表[0]" is a number, not an object)"},
        {R"({"按钮列表": [{"按钮列表": []}, {"按钮列表": ["A", 7]}]})",
         R"(btnManager.json: "按钮列表[1].按钮列表[1]" is a number, not a string)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        wf_test::TestWorld world;
        world->resources().add_data("btnManager", nlohmann::json::parse(c.asset));
        EXPECT_EQ(channel_ads::load_btn_manager(), nullptr);
        EXPECT_EQ(channel_ads::load_btn_manager(), nullptr);
        EXPECT_EQ(world.log_lines("error"),
                  std::vector<std::string>{std::string(c.logged) + "; the button list is not used"});
    }
}

TEST(ADListTest, NoAssetMeansNoList) {
    wf_test::TestWorld world;
    EXPECT_EQ(channel_ads::load_btn_manager(), nullptr);
}

}  // namespace
