// The main menu's consent and privacy controls: the consent and withdraw buttons and the privacy
// scroll view. Only a build that asks for consent at start (its first scene is the consent
// screen) lets the player change the answer here; the channel build's menu has none.

#include "game/build/scenes/scene_builders.h"
#include "game/consent/consent_builders.h"
#include "game/shared/scene_names.h"

namespace game {

void build_main_menu_consent(engine::World& world, engine::Transform& menu_canvas) {
    if (world.scene_name_at(0) != shared::scenes::Consent) return;
    consent::build_menu_consent(world, menu_canvas);
}

}  // namespace game
