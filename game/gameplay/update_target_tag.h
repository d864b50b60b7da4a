#pragma once
// UpdateTargetTag keeps a rival switching the car it chases: every 5 s (game time) its AI
// controller's chase target becomes a car of the level picked at random among the children of the
// level manager's car holder, the rival itself never among them. The kit's AI uses the target
// when the rival is of the chasing type; the others drive their route whatever it is.

#include "engine/core/routine.h"
#include "kit/vehicle/ai_car_controller.h"

namespace gameplay {

inline constexpr double kTargetSwitchSeconds = 5;

engine::Routine UpdateTargetTag(kit::vehicle::AiCarController& self);

// Sets the AI controller's start hook so that the routine starts when the controller starts.
void add_update_target_tag(kit::vehicle::AiCarController& ai);

}  // namespace gameplay
