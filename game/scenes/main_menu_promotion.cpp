// The main menu's promotion: another app's icon in the top-left corner, rotating through the
// promoted apps (it switches itself off on Android), and the popup view with its button that
// opens the house full screen.

#include "game/scenes/promotion_builders.h"
#include "promotion/promotion_builders.h"

namespace game {

void build_main_menu_promotion(engine::World& world, engine::Transform& root, const Content& content) {
    const promotion::PromotionConfig config = promotion::PromotionConfig::from_document(content.json, content.file);
    promotion::build_promotion_icon(world, root, config);
    promotion::build_popup_view(world, root);
}

}  // namespace game
