/*
 * Keeps three things in step for each option: the stored value, the highlight that is lit, and the
 * effect on the game. CheckSettings() goes from the store to the screen, while the Set methods,
 * called by name through the method table, take a new value, show it and store it. Sound and music
 * act by activating the object of their source; controls act on the vehicle kit through
 * apply_control_option().
 */
#include "game/gameplay/game_settings_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/channel_ads/host_call.h"
#include "game/shared/settings_keys.h"
#include "kit/vehicle/mobile_controls.h"
#include "kit/vehicle/vehicle_kit.h"

namespace gameplay {

namespace keys = shared::keys;

engine::Ref<GameSettingsManager> GameSettingsManager::instance;

// An option without a matching mode leaves the kit untouched. Callers light a highlight only when
// this returns true, so the lit option is the one in force.
bool apply_control_option(int option) {
    const std::optional<kit::vehicle::MobileControlMode> mode = kit::vehicle::mobile_control_mode_from_option(option);
    if (!mode) return false;
    kit::vehicle::VehicleKit::of(engine::current_world()).set_mobile_control_mode(*mode);
    return true;
}

namespace {

void show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->set_active(on);
}

void hide_all(const std::vector<engine::Ref<engine::GameObject>>& glows) {
    for (const auto& glow : glows) show(glow, false);
}

// The sign is tested before the cast, as -1 turned into a size_t would become a huge index. An
// index past the list lights nothing.
void show_glow(const std::vector<engine::Ref<engine::GameObject>>& glows, int index) {
    if (index >= 0 && index < int(glows.size())) show(glows[std::size_t(index)], true);
}

// The highlights of an on/off switch and the object of its source: 0 is on, 1 off, anything
// else lights nothing and leaves the source as it is.
void show_switch(const std::vector<engine::Ref<engine::GameObject>>& glows,
                 const engine::Ref<engine::AudioSource>& source, int value) {
    // All highlights go out first, so at most one is lit afterwards, whichever was lit before.
    hide_all(glows);
    if (value != 0 && value != 1) return;
    show_glow(glows, value);
    if (source) source->game_object().set_active(value == 0);
}

void play(const engine::Ref<engine::AudioSource>& source) {
    if (source) source->play();
}

}  // namespace

void GameSettingsManager::awake() {
    instance = this;
    // These reads must come before start(), which overwrites the stored sound and music with 0;
    // read later, CancelSettings() would have only zeros to write back for those two.
    const engine::SettingsStore& prefs = shared::prefs();
    controlsValue = prefs.get_int(keys::Controls);
    soundsValue = prefs.get_int(keys::Sound);
    musicValue = prefs.get_int(keys::Music);
}

void GameSettingsManager::start() {
    engine::SettingsStore& prefs = shared::prefs();
    // Written before CheckSettings(), which reads the store again and lights the highlights from
    // it.
    prefs.set_int(keys::Music, 0);
    prefs.set_int(keys::Sound, 0);
    CheckSettings();
    engine::log("Music :" + std::to_string(prefs.get_int(keys::Music)));
    engine::log("Sound :" + std::to_string(prefs.get_int(keys::Sound)));
}

void GameSettingsManager::CheckSettings() {
    channel_ads::host_call("ShowAD");
    const engine::SettingsStore& prefs = shared::prefs();
    hide_all(controlsGlow);
    const int controls = prefs.get_int(keys::Controls);
    if (apply_control_option(controls)) show_glow(controlsGlow, controls);
    show_switch(soundsGlow, soundAudioSource, prefs.get_int(keys::Sound));
    show_switch(musicglow, musicAudioSource, prefs.get_int(keys::Music));
}

// With value 1, both highlights go out, the second one lights, the object of the sound source is
// deactivated and 1 is stored.
void GameSettingsManager::SetSound(int value) {
    channel_ads::host_call("ShowAD");
    show_switch(soundsGlow, soundAudioSource, value);
    shared::prefs().set_int(keys::Sound, value);
}

void GameSettingsManager::SetMusic(int value) {
    channel_ads::host_call("ShowAD");
    show_switch(musicglow, musicAudioSource, value);
    shared::prefs().set_int(keys::Music, value);
}

void GameSettingsManager::SetControls(int value) {
    play(musicAudioSource);
    hide_all(controlsGlow);
    if (apply_control_option(value)) show_glow(controlsGlow, value);
    shared::prefs().set_int(keys::Controls, value);
}

void GameSettingsManager::CancelSettings() {
    play(musicAudioSource);
    engine::SettingsStore& prefs = shared::prefs();
    prefs.set_int(keys::Graphics, gfxValue);
    prefs.set_int(keys::Controls, controlsValue);
    prefs.set_int(keys::Sound, soundsValue);
    prefs.set_int(keys::Music, musicValue);
}

const engine::MethodTable& GameSettingsManager::methods() const {
    static const auto table = engine::MethodTable::of<GameSettingsManager>({
        {"SetSound", &GameSettingsManager::SetSound},
        {"SetMusic", &GameSettingsManager::SetMusic},
        {"SetControls", &GameSettingsManager::SetControls},
        {"CancelSettings", &GameSettingsManager::CancelSettings},
        {"CheckSettings", &GameSettingsManager::CheckSettings},
    });
    return table;
}

}  // namespace gameplay
