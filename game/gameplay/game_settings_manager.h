#pragma once
// GameSettingsManager is the settings screen: sound and music on or off, and the driving control
// method (on-screen buttons, steering wheel, joystick, tilt), each option lit by its highlight,
// stored in the settings store and, for the controls, applied to the vehicle kit. Sound and music
// are switched on every time the screen starts; cancel writes back what was stored when it was
// created.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/media/audio_source.h"

namespace gameplay {

class GameSettingsManager : public engine::Behaviour {
public:
    static engine::Ref<GameSettingsManager> instance;

    std::vector<engine::Ref<engine::GameObject>> controlsGlow;  // 4, index = option
    std::vector<engine::Ref<engine::GameObject>> musicglow;     // on (0), off (1)
    std::vector<engine::Ref<engine::GameObject>> soundsGlow;    // on (0), off (1)
    engine::Ref<engine::AudioSource> soundAudioSource;
    engine::Ref<engine::AudioSource> musicAudioSource;
    int gfxValue = 0;
    int controlsValue = 0;
    int soundsValue = 0;
    int musicValue = 0;

    void awake() override;
    void start() override;

    void SetSound(int value);
    void SetMusic(int value);
    void SetControls(int value);
    void CancelSettings();
    void CheckSettings();

    const engine::MethodTable& methods() const override;
};

// Applies a stored control option (0-3) to the vehicle kit's mobile controls; false for another value.
bool apply_control_option(int option);

}  // namespace gameplay
