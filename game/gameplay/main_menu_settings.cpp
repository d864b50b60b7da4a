// The game's settings in the main menu's settings panel: sound and music on or off and the four
// driving control methods, each option with its highlight, and cancel. They sit beside the
// framework's music controls in a box widened for both; the settings screen starts when the
// panel is first shown.

#include <memory>
#include <string>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "game/frontend/main_menu_layout.h"
#include "game/gameplay/game_settings_manager.h"
#include "game/gameplay/gameplay_objects.h"
#include "game/gameplay/gameplay_scenes.h"
#include "game/shared/screen_style.h"

namespace gameplay {

namespace {

namespace names = objects;
using namespace shared::style;

constexpr engine::Vector2 OptionSize{112, 56};

// A highlight behind an option's button: a lit frame, hidden until the option is chosen.
engine::GameObject& glow(engine::World& world, const std::string& name, engine::Transform& parent, engine::Vector2 at) {
    engine::GameObject& go =
        panel(world, name, parent, palette::Gold, {.position = at, .size = {OptionSize.x + 12, OptionSize.y + 12}})
            .game_object();
    go.set_active(false);
    return go;
}

engine::Button& option(engine::World& world, const std::string& name, engine::Transform& parent, const char* caption,
                       engine::Vector2 at) {
    return button(world, name, parent, caption, palette::Secondary, {.position = at, .size = OptionSize}, 24);
}

// The caption, the two highlights and the two buttons of an on/off switch in a row at height `y`.
void switch_row(engine::World& world, GameSettingsManager& manager, engine::Transform& panel, const char* what,
                const char* caption, float y, std::vector<engine::Ref<engine::GameObject>>& glows,
                void (GameSettingsManager::*set)(int)) {
    label(world, std::string(what) + "Caption", panel, caption, 26, {.position = {-190, y}, .size = {120, 56}});
    const char* captions[] = {"开", "关"};
    for (int value = 0; value < 2; ++value) {
        const engine::Vector2 at{float(-50 + 130 * value), y};
        glows.emplace_back(&glow(world, names::glow(what, value), panel, at));
        option(world, names::switch_button(what, value == 0), panel, captions[value], at)
            .onClick.add_listener(&manager, [target = engine::Ref<GameSettingsManager>(manager), set, value] {
                if (target) ((*target).*set)(value);
            });
    }
}

}  // namespace

GameSettingsManager& build_game_settings_panel(engine::World& world, engine::Transform& parent) {
    engine::GameObject& root =
        panel(world, names::SettingsPanel, parent, palette::Band, {.size = {520, 330}}).game_object();
    engine::Transform& box = root.transform();
    GameSettingsManager& manager = root.add_component<GameSettingsManager>();

    switch_row(world, manager, box, "Sound", "音效", 120, manager.soundsGlow, &GameSettingsManager::SetSound);
    switch_row(world, manager, box, "Music", "音乐", 45, manager.musicglow, &GameSettingsManager::SetMusic);
    label(world, "ControlsCaption", box, "操控方式", 26, {.position = {0, -20}, .size = {300, 40}});
    const char* methods[] = {"按键", "方向盘", "摇杆", "重力"};
    for (int value = 0; value < 4; ++value) {
        const engine::Vector2 at{float(-186 + 124 * value), -80};
        manager.controlsGlow.emplace_back(&glow(world, names::glow("Controls", value), box, at));
        option(world, names::controls_button(value), box, methods[value], at)
            .onClick.add_listener(&manager, [target = engine::Ref<GameSettingsManager>(manager), value] {
                if (target) target->SetControls(value);
            });
    }
    button(world, names::SettingsCancelButton, box, "取消", palette::Muted, {.position = {0, -140}, .size = {160, 44}},
           24)
        .onClick.add_listener(&manager, &GameSettingsManager::CancelSettings);

    // The sources the switches show and hide; the music source also clicks for the buttons.
    engine::GameObject& sound = world.create_object(names::SettingsSound, &box);
    manager.soundAudioSource = sound.add_component<engine::AudioSource>();
    manager.soundAudioSource->set_clip(std::make_shared<engine::AudioClip>("menu_sounds", 1.0));
    engine::GameObject& music = world.create_object(names::SettingsMusic, &box);
    manager.musicAudioSource = music.add_component<engine::AudioSource>();
    manager.musicAudioSource->set_clip(std::make_shared<engine::AudioClip>("click", 0.2));
    return manager;
}

void build_main_menu_settings(engine::World& world, frontend::MainMenuLayout& menu) {
    // The settings box grows to hold the framework's music controls on the left and these on the right.
    engine::Transform* box = menu.settings.transform().get_child(0);
    if (!box) return;
    place(*box->game_object().rect_transform(), {.size = {1160, 520}});
    if (engine::Transform* music = box->find("Zelk_MusicSettingPanel"))
        place(*music->game_object().rect_transform(), {.position = {-300, 0}, .size = {520, 200}});
    GameSettingsManager& settings = build_game_settings_panel(world, *box);
    place(*settings.game_object().rect_transform(), {.position = {285, 0}, .size = {520, 330}});
}

}  // namespace gameplay
