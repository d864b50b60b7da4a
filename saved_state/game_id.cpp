/*
 * Logs the configured identifier, then writes it to the settings store.
 */
#include "saved_state/game_id.h"

#include "engine/core/log.h"
#include "saved_state/settings_keys.h"

namespace saved_state {

void GameId::awake() {
    engine::log(gameid);
    prefs().set_string(keys::GameId, gameid);
}

}  // namespace saved_state
