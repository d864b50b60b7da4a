#pragma once
// Spawning the player's car: a copy of a car template (one with a CarController) placed at a pose,
// made the launch's player car (the one the controls drive and the car camera follows; a car that
// was the player's before stays in the level as a plain car), with its driving control and engine
// switched as asked.

#include <string_view>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "kit/vehicle/car_controller.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace kit::vehicle {

enum class Controllable { No, Yes };

// The new car's object, or an empty handle when the template is unknown (the engine logs it). A
// template without a CarController is logged and spawned all the same, as no player's car.
engine::Ref<engine::GameObject> spawn_player_car(engine::World& world, std::string_view template_name,
                                                 engine::Vector3 position, engine::Quaternion rotation,
                                                 Controllable controllable, EngineState engine);

// The launch's player car, or nullptr.
CarController* player_car(engine::World& world);

}  // namespace kit::vehicle
