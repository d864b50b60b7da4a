/*
 * Each awake logs the configured id, then overwrites the stored one, even when empty.
 */
#include "game/shared/game_id.h"

#include "engine/core/log.h"
#include "game/shared/settings_keys.h"

namespace shared {

void GameId::awake() {
    engine::log(gameid);
    prefs().set_string(keys::GameId, gameid);
}

}  // namespace shared
