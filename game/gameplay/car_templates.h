#pragma once
// The cars of the game as object templates, built from the gameplay content: the player's eight
// (tagged "Player"), the rivals (tagged "Rival", with the kit's AI and the chase-target routine)
// and a wreck for each. Every car carries the kit's car controller with the game's damage hook;
// what the cars wear besides (the HealthPlayer with its fires, a rival's health bar over it, a
// wreck's smoke) are the parts the level scene's file lays out, its templates "PlayerCarParts",
// "RivalCarParts" and "WreckParts", put on each copy as it is made; the car's numbers (its health,
// its wreck) come from the content.

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/gameplay/gameplay_content.h"

namespace gameplay {

// Names of a car template's parts, as the scene and its tests find them.
namespace car_parts {
inline constexpr const char* SmallFire = "SmallFire";
inline constexpr const char* LargeFire = "LargeFire";
inline constexpr const char* HealthBar = "HealthBar";
inline constexpr const char* Smoke = "Smoke";
}  // namespace car_parts

// The wreck that takes the place of a destroyed car of this template.
std::string wreck_template(const std::string& car);

// Puts the parts `part` ("PlayerCarParts", ...) on the car being made.
using CarParts = std::function<void(engine::World&, engine::GameObject& car, const char* part)>;

// Registers (or registers again) every car of `content` and its wreck with the world.
void register_car_templates(engine::World& world, const GameplayContent& content, CarParts parts);

}  // namespace gameplay
