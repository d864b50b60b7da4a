// Build index 2: the cross-promotion GIF scene. The promotion subsystem fills it; until then it
// loads empty.

#include "game/scenes/scene_builders.h"

namespace game {

void build_promotion_gif_scene(engine::World&, engine::Scene&, const Content&) {}

}  // namespace game
