// Build index 3: the house full-screen interstitial, loaded additively over the current scene by
// the popup view with the game paused. It shows the image the launch's full-screen saver fetched;
// its close button and a tap on the image resume the game and unload it.

#include "game/build/scenes/scene_builders.h"
#include "game/promotion/promotion_builders.h"

namespace game {

void build_house_full_screen_scene(engine::World& world, engine::Scene&, const Content&) {
    promotion::build_house_full_screen(world);
}

}  // namespace game
