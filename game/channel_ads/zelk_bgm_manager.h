#pragma once
// Zelk_BgmManager is the framework's background music: one looping source on the object
// "Zelk_BGM Manager" that survives scene loads, switched on and off through the static events
// BGM_ON and BGM_OFF, and remembered in the settings store ("BGM_TYPE": 1 on, anything else off).
// Switching off pauses, so switching on again resumes where the music stopped. Limit: the volume
// is set only by a music-setting widget (Zelk_MusicSetting); the manager itself never reads it.

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "game/shared/settings_keys.h"

namespace channel_ads {

using BGM_Event = engine::Event<>;

class Zelk_BgmManager : public engine::Behaviour {
public:
    static engine::Ref<Zelk_BgmManager> instance;

    engine::Ref<engine::AudioSource> _aud;
    std::shared_ptr<engine::AudioClip> _backGroundMusic;

    static inline const std::string BGM_TYPE = shared::keys::BGM_TYPE;
    static inline const std::string BGM_VOLUME_TYPE = shared::keys::BGM_VOLUME_TYPE;

    static BGM_Event BGM_ON;
    static BGM_Event BGM_OFF;

    static inline const std::string ObjectName = "Zelk_BGM Manager";

    void editor_setup() override;
    void awake() override;
    void start() override;

    // Handler of BGM_ON: remembers "on" and plays.
    void BGM_Play();
    // Handler of BGM_OFF: remembers "off" and pauses.
    void BGM_Stop();

    const engine::MethodTable& methods() const override;
};

}  // namespace channel_ads
