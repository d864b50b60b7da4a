// The settings screen and the gameplay scene's audio switches: options lit, stored and applied to
// the kit, sound and music switched on whenever the screen starts, cancel writing back what was
// stored, and the gameplay scene playing only what is switched on.

#include "game/gameplay/game_settings_manager.h"
#include "gameplay_fixture.h"
#include "kit/vehicle/vehicle_kit.h"
#include "scene_files.h"
#include "scene_objects.h"
#include "standins/host/host_stand_in.h"
#include "test_world.h"

namespace {

using gameplay_test::GameplayLaunch;
namespace names = gameplay::objects;
namespace keys = shared::keys;

class SettingsScreen : public ::testing::Test {
protected:
    // The settings panel on a canvas of its own, shown once the stored values are in place.
    void open(int sound, int music, int controls) {
        tw.launch({{"Menu", [this](engine::World& w, engine::Scene&) {
                        engine::GameObject& canvas = w.create_ui_object("Canvas");
                        canvas.set_active(false);
                        manager = &wf_test::scene_component<gameplay::GameSettingsManager>(
                            w, "MainMenu", "/MainMenuCanvas/Dialogs/SETTIGS/SETTIGSBox/SettingsPanel",
                            &canvas.transform());
                    }}});
        tw->settings().set_int(keys::Sound, sound);
        tw->settings().set_int(keys::Music, music);
        tw->settings().set_int(keys::Controls, controls);
        tw.frames(1);
        tw.clear_trace();
        manager->transform().parent()->game_object().set_active(true);
        tw.frames(1);
    }
    bool lit(const char* what, int index) { return object(names::glow(what, index)).active_self(); }
    engine::GameObject& object(const std::string& name) { return wf_test::object_named(tw.world(), name); }
    void press(const std::string& name) { wf_test::press_in_next_frame(tw.world(), object(name)); }
    std::vector<std::string> host_calls() {
        std::vector<std::string> out;
        for (const auto& e : tw.events(engine::TraceKind::HostCall)) out.push_back(e.name);
        return out;
    }
    kit::vehicle::MobileControlMode mode() { return kit::vehicle::VehicleKit::of(tw.world()).controls().mode; }

    wf_test::TestWorld tw;
    standins::host::HostStandIn& host = standins::host::install_host(tw.world());
    gameplay::GameSettingsManager* manager = nullptr;
};

TEST_F(SettingsScreen, OpeningItSwitchesSoundAndMusicOnAndCancelWritesTheStoredValuesBack) {
    open(1, 1, 2);
    EXPECT_EQ(tw->settings().get_int(keys::Sound), 0);
    EXPECT_EQ(tw->settings().get_int(keys::Music), 0);
    EXPECT_TRUE(lit("Sound", 0));
    EXPECT_FALSE(lit("Sound", 1));
    EXPECT_TRUE(object(names::SettingsSound).active_self());
    EXPECT_TRUE(lit("Music", 0));
    EXPECT_TRUE(lit("Controls", 2));
    EXPECT_EQ(mode(), kit::vehicle::MobileControlMode::Joystick) << "the stored method goes to the kit";
    EXPECT_TRUE(tw.logged("Music :0"));
    EXPECT_TRUE(tw.logged("Sound :0"));
    EXPECT_EQ(host_calls(), std::vector<std::string>{"ShowAD"});

    manager->gfxValue = 2;
    press(names::controls_button(3));
    press(names::SettingsCancelButton);
    EXPECT_EQ(tw->settings().get_int(keys::Sound), 1);
    EXPECT_EQ(tw->settings().get_int(keys::Music), 1);
    EXPECT_EQ(tw->settings().get_int(keys::Controls), 2);
    EXPECT_EQ(tw->settings().get_int(keys::Graphics), 2);
}

TEST_F(SettingsScreen, EachControlMethodSelectsItsModeAndLightsItsHighlightAlone) {
    open(0, 0, 0);
    const kit::vehicle::MobileControlMode modes[] = {
        kit::vehicle::MobileControlMode::TouchButtons, kit::vehicle::MobileControlMode::SteeringWheel,
        kit::vehicle::MobileControlMode::Joystick, kit::vehicle::MobileControlMode::Tilt};
    for (int option : {1, 3, 0, 2}) {
        tw.clear_trace();
        press(names::controls_button(option));
        EXPECT_EQ(mode(), modes[option]);
        EXPECT_EQ(tw->settings().get_int(keys::Controls), option);
        for (int other = 0; other < 4; ++other) EXPECT_EQ(lit("Controls", other), other == option) << option;
        EXPECT_TRUE(manager->musicAudioSource->is_started()) << "a click";
        for (const std::string& call : host_calls()) EXPECT_NE(call, "ShowAD") << "no ad of its own";
    }
    manager->SetControls(5);
    for (int other = 0; other < 4; ++other) EXPECT_FALSE(lit("Controls", other));
    EXPECT_EQ(tw->settings().get_int(keys::Controls), 5);
    EXPECT_EQ(mode(), kit::vehicle::MobileControlMode::Joystick) << "an unknown method leaves the kit as it was";
}

TEST_F(SettingsScreen, SwitchingSoundOffHidesItsSourceAndAnOddValueLightsNothing) {
    open(0, 0, 0);
    tw.clear_trace();
    press(names::switch_button("Sound", false));
    EXPECT_TRUE(lit("Sound", 1));
    EXPECT_FALSE(lit("Sound", 0));
    EXPECT_FALSE(object(names::SettingsSound).active_self());
    EXPECT_EQ(tw->settings().get_int(keys::Sound), 1);
    EXPECT_EQ(host_calls().front(), "ShowAD");

    manager->SetSound(2);
    EXPECT_FALSE(lit("Sound", 0));
    EXPECT_FALSE(lit("Sound", 1));
    EXPECT_FALSE(object(names::SettingsSound).active_self()) << "the source stays as it was";
    EXPECT_EQ(tw->settings().get_int(keys::Sound), 2);

    press(names::switch_button("Music", false));
    EXPECT_FALSE(object(names::SettingsMusic).active_self());
    EXPECT_EQ(tw->settings().get_int(keys::Music), 1);
}

TEST(GamePlayAudio, OnlyASwitchReading0PlaysInTheGameplayScene) {
    struct Case {
        int sound, music;
        bool sound_on, music_on;
    };
    for (const Case c : {Case{0, 0, true, true}, Case{1, 0, false, true}, Case{2, 1, false, false}}) {
        SCOPED_TRACE(std::to_string(c.sound) + "/" + std::to_string(c.music));
        GameplayLaunch launch;
        launch.prefs().set_int(keys::Sound, c.sound);
        launch.prefs().set_int(keys::Music, c.music);
        launch.play_level(0);
        EXPECT_EQ(launch.active(names::SoundSource), c.sound_on);
        EXPECT_EQ(launch.active(names::MusicSource), c.music_on);
        EXPECT_EQ(launch.object(names::SoundSource).get_component<engine::AudioSource>()->volume(), 1);
    }
}

}  // namespace
