/*
 * Connects a toggle and a volume slider to the stored music settings and the running music
 * manager. start() fills the widgets from the store, then subscribes to them, then calls
 * BGM_Volume_Setting once; later slider changes run that same method. The toggle handler raises
 * the manager's events and writes no setting here.
 */
#include "game/channel_ads/zelk_music_setting.h"

#include <string>

#include "game/channel_ads/zelk_bgm_manager.h"
#include "game/shared/settings_keys.h"

namespace channel_ads {

void Zelk_MusicSetting::start() {
    if (!Zelk_BgmManager::instance) return;
    engine::SettingsStore& prefs = shared::prefs();
    if (_BGMController)
        _BGMController->set_is_on(prefs.get_int(Zelk_BgmManager::BGM_TYPE, shared::keys::BGM_TYPE_default) == 1);
    if (_volumeSlider) {
        // The range is set before the value, so a stored volume of 10 already lies within it.
        _volumeSlider->set_max_value(10);
        _volumeSlider->set_value(
            float(prefs.get_int(Zelk_BgmManager::BGM_VOLUME_TYPE, shared::keys::BGM_VOLUME_TYPE_default)));
        _volumeSlider->onValueChanged.add_listener(this, &Zelk_MusicSetting::on_slider_changed);
    }
    if (_BGMController) _BGMController->onValueChanged.add_listener(this, &Zelk_MusicSetting::on_toggle_changed);
    BGM_Volume_Setting();
}

void Zelk_MusicSetting::BGM_Volume_Setting() {
    if (!Zelk_BgmManager::instance || !_volumeSlider) return;
    // With the slider at 7.6 the store and the label get 7 while the music plays at 0.76; the next
    // start reads 7 and plays at 0.7.
    const float value = _volumeSlider->value();
    const int volume = int(value);  // truncated, as stored
    shared::prefs().set_int(Zelk_BgmManager::BGM_VOLUME_TYPE, volume);
    if (_volumeValue) _volumeValue->set_text("音量：" + std::to_string(volume));
    if (Zelk_BgmManager::instance->_aud) Zelk_BgmManager::instance->_aud->set_volume(value / 10);
}

void Zelk_MusicSetting::on_slider_changed(float) { BGM_Volume_Setting(); }

void Zelk_MusicSetting::on_toggle_changed(bool on) {
    if (!Zelk_BgmManager::instance) return;
    if (on)
        Zelk_BgmManager::BGM_ON.raise();
    else
        Zelk_BgmManager::BGM_OFF.raise();
}

const engine::MethodTable& Zelk_MusicSetting::methods() const {
    static const auto table = engine::MethodTable::of<Zelk_MusicSetting>({
        {"BGM_Volume_Setting", &Zelk_MusicSetting::BGM_Volume_Setting},
    });
    return table;
}

}  // namespace channel_ads
