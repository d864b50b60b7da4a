// Build index 3: the house full-screen interstitial, loaded additively. The promotion subsystem
// fills it; until then it loads empty.

#include "game/scenes/scene_builders.h"

namespace game {

void build_house_full_screen_scene(engine::World&, engine::Scene&, const Content&) {}

}  // namespace game
