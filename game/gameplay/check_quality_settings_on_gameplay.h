#pragma once
// CheckQualitySettingsOnGamePlay applies the stored sound and music switches to the gameplay
// scene's audio objects when the scene starts: an object plays only while its switch reads 0 (on).

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace gameplay {

class CheckQualitySettingsOnGamePlay : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> soundSource;
    engine::Ref<engine::GameObject> musicSource;

    void start() override;
    void CheckSettings();

    const engine::MethodTable& methods() const override;
};

}  // namespace gameplay
