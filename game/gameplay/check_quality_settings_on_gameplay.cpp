/*
 * Switches the scene's sound and music objects on or off from the stored settings. start() applies
 * them once, and the method table offers CheckSettings by name so that they can be applied again
 * after a change.
 */
#include "game/gameplay/check_quality_settings_on_gameplay.h"

#include "engine/core/game_object.h"
#include "engine/media/audio_source.h"
#include "game/shared/settings_keys.h"

namespace gameplay {

void CheckQualitySettingsOnGamePlay::start() {
    // Volume is set once here; the switch itself works by activating the object, not by its
    // volume.
    if (soundSource)
        if (auto* audio = soundSource->get_component<engine::AudioSource>()) audio->set_volume(1);
    CheckSettings();
}

void CheckQualitySettingsOnGamePlay::CheckSettings() {
    const engine::SettingsStore& prefs = shared::prefs();
    if (soundSource) soundSource->set_active(prefs.get_int(shared::keys::Sound) == 0);
    if (musicSource) musicSource->set_active(prefs.get_int(shared::keys::Music) == 0);
}

const engine::MethodTable& CheckQualitySettingsOnGamePlay::methods() const {
    static const auto table = engine::MethodTable::of<CheckQualitySettingsOnGamePlay>({
        {"CheckSettings", &CheckQualitySettingsOnGamePlay::CheckSettings},
    });
    return table;
}

}  // namespace gameplay
