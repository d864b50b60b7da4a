// The framework's background music: the stored on/off state applied at the first frame, switching
// through the music widget (pause and resume), the volume written only when a widget starts, and
// a widget that does nothing at all when the game has no music manager.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channel_fixture.h"
#include "engine/media/audio_listener.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_input.h"
#include "game/channel_ads/widget_names.h"
#include "game/channel_ads/zelk_bgm_manager.h"
#include "game/channel_ads/zelk_music_setting.h"
#include "scene_files.h"

namespace {

using channel_ads::Zelk_BgmManager;
using channel_ads::Zelk_MusicSetting;
namespace names = channel_ads::widget_names;

struct Write {
    std::string key, value;
    friend bool operator==(const Write&, const Write&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Write& w) { return os << w.key << "=" << w.value; }
};

class BgmTest : public channel_test::ChannelFixture {
protected:
    void SetUp() override { engine::AudioListener::reset_state(); }

    // "Menu" carries the music manager, "Settings" the widget (and a manager too when asked).
    void launch(bool manager_in_menu = true) {
        tw.launch({
            {"Menu",
             [manager_in_menu](engine::World& w, engine::Scene&) {
                 if (manager_in_menu)
                     wf_test::scene_component<channel_ads::Zelk_BgmManager>(w, "Entry", "/Zelk_BGM Manager")
                         ._backGroundMusic = std::make_shared<engine::AudioClip>("theme", 120.0);
             }},
            {"Settings",
             [this](engine::World& w, engine::Scene&) {
                 engine::GameObject& canvas = wf_test::screen_canvas(w, "SettingsCanvas");
                 setting = &wf_test::scene_component<channel_ads::Zelk_MusicSetting>(
                     w, "MainMenu", "/MainMenuCanvas/Dialogs/SETTIGS/SETTIGSBox/Zelk_MusicSettingPanel",
                     &canvas.transform());
             }},
        });
        tw.frames(1);
    }
    void open_settings() {
        world().load_scene("Settings");
        tw.frames(2);
    }

    std::vector<Write> writes() const {
        std::vector<Write> out;
        for (const auto& e : tw.events(engine::TraceKind::SettingsWrite)) out.push_back({e.name, e.args.at(1)});
        return out;
    }
    engine::AudioSource& source() { return *Zelk_BgmManager::instance->_aud; }

    Zelk_MusicSetting* setting = nullptr;
};

TEST_F(BgmTest, EditorSetUpNamesTheObjectAndMakesALoopingSourceThatIgnoresListenerPause) {
    launch();
    ASSERT_TRUE(Zelk_BgmManager::instance);
    EXPECT_EQ(Zelk_BgmManager::instance->game_object().name(), "Zelk_BGM Manager");
    EXPECT_TRUE(source().loop());
    EXPECT_TRUE(source().ignore_listener_pause());
    engine::AudioListener::set_pause(true);
    EXPECT_TRUE(source().is_playing());
}

struct StoredState {
    const char* name;
    std::optional<int> stored;  // none: the key is absent
    bool on;
};

class BgmStoredStateTest : public BgmTest, public ::testing::WithParamInterface<StoredState> {};

TEST_P(BgmStoredStateTest, FirstFrameAppliesTheStoredStateAndWritesItBack) {
    if (GetParam().stored) world().settings().set_int("BGM_TYPE", *GetParam().stored);
    tw.clear_trace();
    launch();
    const bool on = GetParam().on;
    EXPECT_EQ(log_lines(), (std::vector<std::string>{on ? "BGM 开启" : "BGM 关闭"}));
    EXPECT_EQ(writes(), (std::vector<Write>{{"BGM_TYPE", on ? "1" : "0"}}));
    EXPECT_EQ(source().is_playing(), on);
}

INSTANTIATE_TEST_SUITE_P(Stored, BgmStoredStateTest,
                         ::testing::Values(StoredState{"Absent", std::nullopt, true}, StoredState{"One", 1, true},
                                           StoredState{"Zero", 0, false}, StoredState{"Two", 2, false},
                                           StoredState{"MinusOne", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BgmTest, WidgetTogglePausesAndResumesWhereTheMusicStopped) {
    launch();
    open_settings();
    tw.seconds(10);
    const double before = source().time();
    tw.clear_trace();

    world().queue_input([] { engine::set_toggle(*engine::current_world().find(names::MusicToggle), false); });
    tw.frames(1);
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"BGM 关闭"}));
    EXPECT_EQ(writes(), (std::vector<Write>{{"BGM_TYPE", "0"}}));
    EXPECT_TRUE(source().is_paused());
    const double paused_at = source().time();
    tw.seconds(5);
    EXPECT_DOUBLE_EQ(source().time(), paused_at);

    world().queue_input([] { engine::set_toggle(*engine::current_world().find(names::MusicToggle), true); });
    tw.frames(1);
    EXPECT_EQ(writes().back(), (Write{"BGM_TYPE", "1"}));
    EXPECT_TRUE(source().is_playing());
    EXPECT_GE(source().time(), paused_at);
    EXPECT_NEAR(paused_at, before, 0.05);
    EXPECT_LT(source().time(), paused_at + 0.1) << "resumed from the start instead of the pause";
}

TEST_F(BgmTest, StoredVolumeReachesTheSourceOnlyWhenAWidgetStarts) {
    world().settings().set_int("BGM_VOLUME_TYPE", 3);
    launch();
    tw.seconds(1);
    EXPECT_FLOAT_EQ(source().volume(), 1.0f) << "the manager alone never reads the volume";
    tw.clear_trace();

    open_settings();
    EXPECT_FLOAT_EQ(source().volume(), 0.3f);
    EXPECT_EQ(writes(), (std::vector<Write>{{"BGM_VOLUME_TYPE", "3"}}));
    EXPECT_EQ(world().find(names::MusicVolumeLabel)->get_component<engine::Text>()->text(), "音量：3");
    EXPECT_TRUE(setting->_BGMController->is_on());
    EXPECT_EQ(setting->_volumeSlider->max_value(), 10);

    tw.clear_trace();
    world().queue_input([] { engine::set_slider(*engine::current_world().find(names::MusicVolumeSlider), 7.6f); });
    tw.frames(1);
    EXPECT_EQ(writes(), (std::vector<Write>{{"BGM_VOLUME_TYPE", "7"}}));
    EXPECT_EQ(world().find(names::MusicVolumeLabel)->get_component<engine::Text>()->text(), "音量：7");
    EXPECT_FLOAT_EQ(source().volume(), 0.76f);
}

TEST_F(BgmTest, DefaultVolumeIsSix) {
    launch();
    open_settings();
    EXPECT_FLOAT_EQ(source().volume(), 0.6f);
    EXPECT_EQ(setting->_volumeSlider->value(), 6);
}

TEST_F(BgmTest, WidgetWithoutAMusicManagerTouchesNothingAndWritesNothing) {
    launch(/*manager_in_menu=*/false);
    tw.clear_trace();
    open_settings();
    EXPECT_EQ(setting->_volumeSlider->value(), 0);
    EXPECT_EQ(setting->_volumeValue->text(), "音量：");

    world().queue_input([] {
        engine::World& w = engine::current_world();
        engine::set_toggle(*w.find(names::MusicToggle), false);
        engine::set_slider(*w.find(names::MusicVolumeSlider), 4);
    });
    tw.frames(1);
    setting->BGM_Volume_Setting();
    EXPECT_TRUE(writes().empty());
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(BgmTest, ManagerSurvivesSceneLoadsAndASecondCopyRemovesItself) {
    launch();
    Zelk_BgmManager* first = Zelk_BgmManager::instance.get();
    tw.clear_trace();
    world().load_scene("Menu");
    tw.frames(2);
    EXPECT_EQ(Zelk_BgmManager::instance.get(), first);
    EXPECT_EQ(world().find_objects_of_type<Zelk_BgmManager>().size(), 1u);
    EXPECT_TRUE(log_lines().empty());
    Zelk_BgmManager::BGM_OFF.raise();
    EXPECT_EQ(count_log("BGM 关闭"), 1) << "the removed copy still listens";
}

}  // namespace
