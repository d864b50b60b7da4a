// The ad layer's part of "GamePlay": the level player's placement, which asks for the GP placement
// as the level starts, and the gameplay scene's placement. The level player's placement comes
// first, as the level's player object comes before the scene's own. The gameplay scene's builder
// calls this with one line.

#include "game/ad_networks/scene_placements.h"
#include "game/build/scenes/scene_builders.h"

namespace game {

void build_gameplay_ads(engine::World& world) {
    using namespace ad_networks;
    world.create_object(LevelPlayerPrefab::ObjectName).add_component<LevelPlayerPrefab>();
    world.create_object(GameplayPrefab::ObjectName).add_component<GameplayPrefab>();
}

}  // namespace game
