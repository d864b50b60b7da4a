// The main menu's promotion: another app's icon in the bottom-left corner, rotating through the
// promoted apps (it switches itself off on Android), the popup view with its button that opens
// the house full screen, and the button that opens the GIF scene; the buttons in the menu's look.

#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "game/build/scenes/promotion_builders.h"
#include "game/build/scenes/screen_style.h"
#include "game/promotion/mini_ad_icon.h"
#include "game/promotion/popup_view.h"
#include "game/promotion/promotion_builders.h"

namespace game {

void build_main_menu_promotion(engine::World& world, engine::Transform& root, const Content& content) {
    const promotion::PromotionConfig config = promotion::launch_promotion_config(world, content.json, content.file);
    promotion::MiniADdIcon_script& icon = promotion::build_promotion_icon(world, root, config);
    if (engine::Transform* close = icon.transform().find(promotion::object_names::IconClose))
        style::dress(close->game_object(), style::palette::Muted, 20);
    promotion::PopupView& popup = promotion::build_popup_view(world, root);
    if (engine::Transform* home = popup.transform().find(promotion::object_names::HomeAdButton))
        style::dress(home->game_object(), style::palette::Secondary, 26);
    style::dress(promotion::build_gif_scene_button(world, root).game_object(), style::palette::Secondary, 26);
}

}  // namespace game
