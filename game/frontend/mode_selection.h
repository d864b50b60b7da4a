#pragma once
// ModeSelection offers the three terrain modes. Each button shows the loading overlay, records
// its mode under "Mode" and loads the vehicle screen in the background; none asks for an ad.
// Nothing in the game reads the mode back.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace frontend {

class ModeSelection : public engine::Behaviour {
public:
    // The values "Mode" takes.
    static constexpr const char* SandStormMode = "SandStorm";
    static constexpr const char* FrozenMode = "Frozen";
    static constexpr const char* MudMode = "MUD";

    // Scene-configured: the loading overlay.
    engine::Ref<engine::GameObject> loading;

    void SANDSTORM();
    void FROZEN();
    void MUD();

    const engine::MethodTable& methods() const override;

private:
    void choose(const char* mode);
};

}  // namespace frontend
