// The main menu (build index 1). Until the menu itself is built, it carries the framework's own
// controls: music switch and volume, service e-mail, policy, more games, log-out, the video icon
// and the timed tip.

#include "channel_ads/framework_builders.h"
#include "game/scenes/scene_builders.h"

namespace game {

void build_main_menu_scene(engine::World& world, engine::Scene&, const Content&) {
    engine::GameObject& canvas = channel_ads::build_framework_canvas(world, "MainMenuCanvas");
    engine::Transform& root = canvas.transform();
    channel_ads::build_music_setting(world, root);
    channel_ads::build_email_label(world, root);
    channel_ads::build_policy_button(world, root);
    channel_ads::build_more_game_button(world, root);
    channel_ads::build_log_out_button(world, root);
    channel_ads::build_video_icon(world, root);
    channel_ads::build_tip_timer(world, root);
    build_main_menu_consent(world, root);
}

}  // namespace game
