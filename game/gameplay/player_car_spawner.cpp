/*
 * Builds the player's car once, in start: it settles the template index, spawns the car at the
 * given point, puts it under the level manager's car holder and then applies the damage relief of
 * the early levels. A missing template or a failed spawn ends start early, leaving spawnedCar
 * empty.
 */
#include "game/gameplay/player_car_spawner.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/gameplay/chosen_vehicle.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/health_player.h"
#include "game/shared/settings_keys.h"
#include "kit/vehicle/player_car.h"

namespace gameplay {

namespace {

// What the spawner logs for each vehicle it maps; the last two have templates of their own.
const char* const kVehicleLog[] = {"car0", "car1", "car2", "car3", "car4", "5", "car6", "car7"};

}  // namespace

void PlayerCarSpawner::start() {
    CurrLevel = shared::prefs().get_int(shared::keys::Level);
    if (!carCamera) carCamera = world().find_object_of_type<kit::vehicle::CarCamera>();

    // A choice outside the eight known vehicles is ignored and the scene's selectedIndex stands.
    // The index is then checked again below, against the templates actually configured, before it
    // is used.
    const int chosen = chosen_vehicle_index();
    if (chosen >= 0 && chosen < int(std::size(kVehicleLog))) {
        selectedIndex = chosen;
        engine::log(kVehicleLog[chosen]);
    }
    if (selectedIndex < 0 || selectedIndex >= int(spawnableVehicles.size())) {
        engine::log_error("PlayerCarSpawner has no car template " + std::to_string(selectedIndex));
        return;
    }
    // Without a spawn point the car starts where the spawner itself stands.
    const engine::Transform& at = spawnPosition ? *spawnPosition : transform();
    spawnedCar = kit::vehicle::spawn_player_car(world(), spawnableVehicles[std::size_t(selectedIndex)], at.position(),
                                                at.rotation(), kit::vehicle::Controllable::Yes,
                                                kit::vehicle::EngineState::Running);
    if (!spawnedCar) return;
    if (GameManager::instance) spawnedCar->transform().set_parent(GameManager::instance->carHolder.get());
    SetExtraDamagePlayer();
    if (carCamera)
        if (auto* orbit = carCamera->game_object().get_component<kit::vehicle::CarSelectionOrbit>())
            orbit->set_enabled(true);
}

// Levels count from 0 here, so 0 to 2 are the first three. With -5 a hit of 20 costs 15. The
// method can also be called by name through methods(), hence its own check for a car.
void PlayerCarSpawner::SetExtraDamagePlayer() {
    if (CurrLevel < 0 || CurrLevel > 2 || !spawnedCar) return;
    if (auto* health = spawnedCar->get_component<HealthPlayer>()) health->ExtraDamage = -5;
}

const engine::MethodTable& PlayerCarSpawner::methods() const {
    static const auto table = engine::MethodTable::of<PlayerCarSpawner>({
        {"SetExtraDamagePlayer", &PlayerCarSpawner::SetExtraDamagePlayer},
    });
    return table;
}

}  // namespace gameplay
