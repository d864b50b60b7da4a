// The settings panel of the main menu: sound and music on or off, the four driving control
// methods, each option with its highlight, and cancel. The panel starts hidden; the menu's panel
// toggle shows it, and the settings screen starts then.

#include <memory>
#include <string>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_builder.h"
#include "game/gameplay_objects.h"
#include "game/scenes/scene_builders.h"
#include "gameplay/game_settings_manager.h"

namespace game {

namespace {

namespace names = gameplay_objects;

engine::Button& settings_button(engine::World& world, const std::string& name, engine::Transform& parent,
                                const char* caption, engine::Vector2 at) {
    engine::Button& b = engine::make_button(world, name.c_str(), parent, caption);
    b.game_object().rect_transform()->set_size(160, 56);
    b.game_object().rect_transform()->set_anchored_position(at);
    return b;
}

// A highlight behind a button: a lit frame, hidden until its option is chosen.
engine::GameObject& glow(engine::World& world, const std::string& name, engine::Transform& parent, engine::Vector2 at) {
    engine::GameObject& go = world.create_ui_object(name, &parent);
    go.rect_transform()->set_size(172, 68);
    go.rect_transform()->set_anchored_position(at);
    go.add_component<engine::Image>().set_color({1, 0.85f, 0.2f, 1});
    go.set_active(false);
    return go;
}

// The two highlights and buttons of an on/off switch in a row at height `y`.
void switch_row(engine::World& world, gameplay::GameSettingsManager& manager, engine::Transform& panel, const char* what,
                const char* caption, float y, std::vector<engine::Ref<engine::GameObject>>& glows,
                void (gameplay::GameSettingsManager::*set)(int)) {
    engine::make_text(world, (std::string(what) + "Caption").c_str(), panel, caption)
        .game_object()
        .rect_transform()
        ->set_anchored_position({-300, y});
    const char* labels[] = {"开", "关"};
    for (int value = 0; value < 2; ++value) {
        const engine::Vector2 at{float(-100 + 180 * value), y};
        glows.emplace_back(&glow(world, names::glow(what, value), panel, at));
        engine::Ref<gameplay::GameSettingsManager> target = &manager;
        settings_button(world, names::switch_button(what, value == 0), panel, labels[value], at)
            .onClick.add_listener(&manager, [target, set, value] {
                if (target) ((*target).*set)(value);
            });
    }
}

}  // namespace

gameplay::GameSettingsManager& build_game_settings_panel(engine::World& world, engine::Transform& parent) {
    engine::GameObject& panel = world.create_ui_object(names::SettingsPanel, &parent);
    panel.rect_transform()->set_size(900, 560);
    panel.add_component<engine::Image>().set_color({0.1f, 0.1f, 0.15f, 0.95f});
    gameplay::GameSettingsManager& manager = panel.add_component<gameplay::GameSettingsManager>();

    switch_row(world, manager, panel.transform(), "Sound", "音效", 180, manager.soundsGlow, &gameplay::GameSettingsManager::SetSound);
    switch_row(world, manager, panel.transform(), "Music", "音乐", 100, manager.musicglow, &gameplay::GameSettingsManager::SetMusic);

    const char* methods[] = {"按键", "方向盘", "摇杆", "重力"};
    for (int option = 0; option < 4; ++option) {
        const engine::Vector2 at{float(-300 + 200 * option), -20};
        manager.controlsGlow.emplace_back(&glow(world, names::glow("Controls", option), panel.transform(), at));
        engine::Ref<gameplay::GameSettingsManager> target = &manager;
        settings_button(world, names::controls_button(option), panel.transform(), methods[option], at)
            .onClick.add_listener(&manager, [target, option] {
                if (target) target->SetControls(option);
            });
    }
    settings_button(world, names::SettingsCancelButton, panel.transform(), "取消", {0, -200})
        .onClick.add_listener(&manager, &gameplay::GameSettingsManager::CancelSettings);

    // The sources the switches show and hide; the music source also clicks for the buttons.
    engine::GameObject& sound = world.create_object(names::SettingsSound, &panel.transform());
    manager.soundAudioSource = sound.add_component<engine::AudioSource>();
    manager.soundAudioSource->set_clip(std::make_shared<engine::AudioClip>("menu_sounds", 1.0));
    engine::GameObject& music = world.create_object(names::SettingsMusic, &panel.transform());
    manager.musicAudioSource = music.add_component<engine::AudioSource>();
    manager.musicAudioSource->set_clip(std::make_shared<engine::AudioClip>("click", 0.2));
    panel.set_active(false);
    return manager;
}

}  // namespace game
