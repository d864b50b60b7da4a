// The main menu's promotion: another app's icon in the top-left corner, rotating through the
// promoted apps (it switches itself off on Android), the popup view with its button that opens
// the house full screen, and the button that opens the GIF scene.

#include "game/scenes/promotion_builders.h"
#include "promotion/promotion_builders.h"

namespace game {

void build_main_menu_promotion(engine::World& world, engine::Transform& root, const Content& content) {
    const promotion::PromotionConfig config = promotion::launch_promotion_config(world, content.json, content.file);
    promotion::build_promotion_icon(world, root, config);
    promotion::build_popup_view(world, root);
    promotion::build_gif_scene_button(world, root);
}

}  // namespace game
