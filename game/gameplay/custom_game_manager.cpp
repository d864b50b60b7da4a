/*
 * Makes the shared mission counters on demand and keeps them in launch-local storage.
 */
#include "game/gameplay/custom_game_manager.h"

namespace gameplay {

engine::LaunchLocal<std::shared_ptr<CustomGameManager>> CustomGameManager::instance;

CustomGameManager& CustomGameManager::Instance() {
    // Bound by reference, so the new object is stored for later calls.
    std::shared_ptr<CustomGameManager>& current = *instance;
    if (!current) current = std::make_shared<CustomGameManager>();
    return *current;
}

}  // namespace gameplay
