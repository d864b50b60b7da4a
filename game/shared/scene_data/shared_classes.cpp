// The classes of game_shared that scenes carry.

#include "game/shared/game_id.h"
#include "game/shared/scene_data/scene_classes.h"

namespace shared::scene_data {

void register_shared_classes(SceneClasses& classes) {
    classes.add<shared::GameId>("GameId").field("gameid", &shared::GameId::gameid);
}

}  // namespace shared::scene_data
