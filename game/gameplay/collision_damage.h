#pragma once
// The game's addition to the vehicle kit's collision handling: hits cost health by the speed of
// the car that hits.
//   - every car's controller, inside the kit's own damage handling (which accepts a hit with a
//     contact, at least the car's minimum collision force along the normal, damage handling on and
//     the other car's layer in the mask): a car going faster than its minimum collision force that
//     hits a rival hurts that rival by its own speed;
//   - every rival's AI controller, for every collision: a rival going faster than 5 m/s that hits
//     the player's car hurts it by the rival's speed.
// The speed is the one the car went into the physics step with, the speed of the hit, not what is
// left of it once the solver has dealt with the hit.

#include "kit/vehicle/ai_car_controller.h"
#include "kit/vehicle/car_controller.h"

namespace gameplay {

// The speed above which a rival hurts the player's car, m/s.
inline constexpr float kRivalDamageSpeed = 5;

void add_collision_damage(kit::vehicle::CarController& car);
void add_rival_collision_damage(kit::vehicle::AiCarController& ai);

}  // namespace gameplay
