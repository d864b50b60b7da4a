/*
 * Logs the behaviour's gameid and saves it to the settings on awake.
 */
#include "frontend/game_id.h"

#include "engine/core/log.h"
#include "frontend/settings_keys.h"

namespace frontend {

void GameId::awake() {
    engine::log(gameid);
    prefs().set_string(keys::GameId, gameid);
}

}  // namespace frontend
