// The promotion's services in the first scene of every build: they fetch the promoted GIFs and
// the house full-screen image at the start of a launch, so the GIF scene and the full screen show
// them at once.

#include "game/build/scenes/promotion_builders.h"
#include "game/promotion/promotion_builders.h"

namespace game {

void build_promotion_services(engine::World& world, const Content& content) {
    const promotion::PromotionConfig config = promotion::launch_promotion_config(world, content.json, content.file);
    promotion::build_gif_service(world, config);
    promotion::build_full_screen_saver(world, config);
}

}  // namespace game
