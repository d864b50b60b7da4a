// The sensitive-word filter's manager: the preparation steps and their log lines on the first and
// later calls, the three tests on the shipped sample list, and word files whose trailing or
// doubled separators or Windows line ends must not turn the filter into "everything is blocked"
// or "nothing matches".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel_fixture.h"
#include "engine/core/scene.h"
#include "engine/io/resources.h"
#include "game/channel_ads/bad_word_test.h"

namespace {

using channel_ads::BadWordTest;
using Strings = std::vector<std::string>;

engine::WorldConfig with_build_assets() {
    engine::WorldConfig config;
    config.assets_folder = std::filesystem::path(WF_SOURCE_DIR) / "assets";
    return config;
}

class WordFilterTest : public channel_test::ChannelFixture {
protected:
    WordFilterTest() : ChannelFixture(with_build_assets()) {}
    void SetUp() override {
        tw.launch({{"Menu", [](engine::World&, engine::Scene&) {}}});
        tw.frames(1);
        tw.clear_trace();
    }
};

TEST_F(WordFilterTest, FirstCallCreatesTheManagerLoadsTheFileAndBuildsTheList) {
    EXPECT_FALSE(BadWordTest::instance);
    BadWordTest::HaveBadWord("你好");
    EXPECT_EQ(log_lines(), (Strings{"敏感词检测器不存在，创建敏感词检测器", "敏感词检测器已就绪", "没有加载屏蔽词文件",
                                    "屏蔽词文件加载成功", "没有加载屏蔽词列表", "屏蔽词列表加载成功"}));
    ASSERT_TRUE(BadWordTest::instance);
    engine::GameObject& manager = BadWordTest::instance->game_object();
    EXPECT_EQ(manager.name(), "BadWordTestManager");
    EXPECT_TRUE(manager.scene()->is_persistent()) << "kept across scene loads";

    tw.clear_trace();
    BadWordTest::IsBadWord("你好");
    EXPECT_EQ(log_lines(), (Strings{"敏感词检测器已创建", "已加载屏蔽词文件", "已加载屏蔽词列表"}));
}

TEST_F(WordFilterTest, ManagerOutlivesASceneLoad) {
    BadWordTest::IsBadWord("x");
    world().load_scene("Menu");
    tw.frames(2);
    tw.clear_trace();
    EXPECT_TRUE(BadWordTest::IsBadWord("badword"));
    EXPECT_EQ(log_lines().front(), "敏感词检测器已创建");
}

TEST_F(WordFilterTest, SampleListAnswersTheThreeTests) {
    struct Case {
        const char* text;
        bool have, is;
    };
    const Case cases[] = {
        {"脏话", true, true},
        {"这句话里有脏话吗", true, false},
        {"测试屏蔽词", true, true},
        {"badword", true, true},
        {"a badword here", true, false},
        {"BADWORD", false, false},    // ordinal: case counts
        {"spam", false, false},       // part of an entry is not the entry
        {"placeholder", true, true},  // the last entry, before the final line feed
        {"你好，世界", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BadWordTest::HaveBadWord(c.text), c.have) << c.text;
        EXPECT_EQ(BadWordTest::IsBadWord(c.text), c.is) << c.text;
        EXPECT_EQ(BadWordTest::IsNotBadWord(c.text), !c.is) << c.text;
    }
}

TEST_F(WordFilterTest, EmptyEntriesOfTheFileDoNotBlockEveryText) {
    world().resources().add_text("BadWord", "坏词,,spam、、\n\nbad,");
    EXPECT_FALSE(BadWordTest::HaveBadWord("hello"));
    EXPECT_FALSE(BadWordTest::IsBadWord(""));
    EXPECT_TRUE(BadWordTest::HaveBadWord("so bad"));
    EXPECT_TRUE(BadWordTest::IsBadWord("spam"));
}

TEST_F(WordFilterTest, WindowsLineEndsStillMatch) {
    world().resources().add_text("BadWord", "坏词\r\nspam\r\nbad\r\n");
    EXPECT_TRUE(BadWordTest::IsBadWord("spam"));
    EXPECT_TRUE(BadWordTest::IsBadWord("坏词"));
    EXPECT_TRUE(BadWordTest::HaveBadWord("not bad at all"));
    EXPECT_FALSE(BadWordTest::HaveBadWord("fine\r\n"));
}

TEST(WordFilterMissingFile, BlocksNothingAndSaysWhy) {
    wf_test::TestWorld tw;  // an assets folder without the word file
    tw.launch({{"Menu", [](engine::World&, engine::Scene&) {}}});
    EXPECT_FALSE(BadWordTest::HaveBadWord("badword"));
    EXPECT_TRUE(BadWordTest::IsNotBadWord("badword"));
    EXPECT_TRUE(tw.logged("屏蔽词文件加载失败"));
}

}  // namespace
