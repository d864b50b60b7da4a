#pragma once
// `rotate` turns its object about its own local axes, `axis` degrees per second of game time
// (x, y and z about the local x, y and z axes). It turns in the late phase of the frame, after
// every behaviour's per-frame step, so it has the last word on the object's rotation that frame.
// Limit: game time, so it stands still while the game is frozen at time scale 0.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace behaviours {

class rotate : public engine::Behaviour {
public:
    engine::Vector3 axis{};  // degrees per second about local x, y, z; set in the scene

    void late_update() override;
};

}  // namespace behaviours
