#pragma once
// PlayerCarSpawner builds the player's chosen car in the gameplay scene at its first frame: the
// vehicle chosen on the vehicle screen picks one of the eight car templates, the kit spawns it at
// the spawn point the level manager gave, controllable with its engine running, and it joins the
// level's other cars under the car holder. On the three easiest levels every hit on the player
// costs 5 less. The car camera's showroom orbit, if it has one, circles the car while it stands.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "kit/vehicle/car_camera.h"

namespace gameplay {

class PlayerCarSpawner : public engine::Behaviour {
public:
    std::vector<std::string> spawnableVehicles;      // car templates, in vehicle order
    engine::Ref<engine::Transform> spawnPosition;    // set by the level manager
    int selectedIndex = 0;                           // scene-configured starting value
    engine::Ref<kit::vehicle::CarCamera> carCamera;  // found in the scene when not set
    int CurrLevel = 0;

    // The car this spawner built, while it lasts.
    engine::Ref<engine::GameObject> spawnedCar;

    void start() override;
    void SetExtraDamagePlayer();

    const engine::MethodTable& methods() const override;
};

}  // namespace gameplay
