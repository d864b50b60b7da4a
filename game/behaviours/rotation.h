#pragma once
// `rotation` spins its object about its own local z axis, `speed` degrees per second of game time,
// in the ordinary per-frame phase (a spinner on a menu, a wheel). Limit: z only, and it stands
// still while the game is frozen at time scale 0.

#include "engine/core/behaviour.h"

namespace behaviours {

class rotation : public engine::Behaviour {
public:
    float speed = 5;  // degrees per second about local z

    void update() override;
};

}  // namespace behaviours
