#pragma once
// `AutoDestroy` removes its object 5 seconds of game time after the object is enabled (a spark, a
// floating score). Every enabling schedules one destruction, so an object switched off and on
// again within those seconds still goes at the first schedule. Limit: game time, so the countdown
// stands still while the game is frozen.

#include "engine/core/behaviour.h"

namespace behaviours {

class AutoDestroy : public engine::Behaviour {
public:
    static constexpr double lifetime = 5;  // seconds of game time

    void on_enable() override;
};

}  // namespace behaviours
