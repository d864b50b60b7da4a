#pragma once
// Zelk_MusicSetting is the settings widget of the framework's background music: a toggle that
// switches the music on and off, and a 0 to 10 volume slider with an optional "音量：" label. It
// applies the stored state and volume when it starts and writes the volume on every change.
// Limit: without a music manager in the game it does nothing at all, not even read the store.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace channel_ads {

class Zelk_MusicSetting : public engine::Behaviour {
public:
    engine::Ref<engine::Toggle> _BGMController;
    engine::Ref<engine::Text> _volumeValue;
    engine::Ref<engine::Slider> _volumeSlider;

    void start() override;

    // Stores the slider's value as a whole number 0..10, shows it and sets the music's volume.
    void BGM_Volume_Setting();

    const engine::MethodTable& methods() const override;

private:
    void on_toggle_changed(bool on);
    void on_slider_changed(float value);
};

}  // namespace channel_ads
