// Build index 2: the cross-promotion GIF scene. Its GIF button gives its place to the GIF panel,
// which shows a random promotion GIF of the launch's GIF service, opens the promoted app's store
// page when tapped, and leaves through its exit button.

#include "game/build/scenes/scene_builders.h"
#include "game/promotion/promotion_builders.h"

namespace game {

void build_promotion_gif_scene(engine::World& world, engine::Scene&, const Content&) {
    promotion::build_promotion_gif_canvas(world);
}

}  // namespace game
