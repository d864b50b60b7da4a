// "GamePlay": one level. The gameplay subsystem fills it; until then the flow from the level
// screen ends in this empty scene.

#include "game/scenes/scene_builders.h"

namespace game {

void build_gameplay_scene(engine::World& world, engine::Scene&, const Content&) { build_gameplay_ads(world); }

}  // namespace game
