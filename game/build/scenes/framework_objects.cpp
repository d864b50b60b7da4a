/*
 * Makes the objects that the first scenes of both flavours share, setting the framework's own from
 * the content and leaving the ad layer's and the promotion's to their builders.
 */
#include "game/build/scenes/promotion_builders.h"
#include "game/build/scenes/scene_builders.h"
#include "game/channel_ads/framework_builders.h"
#include "game/channel_ads/show_ad_manager.h"
#include "game/channel_ads/zelk_pause_panel_manager.h"
#include "game/shared/game_id.h"

namespace game {

void build_framework_objects(engine::World& world, const Content& content) {
    const nlohmann::json& tunables = content.framework();
    const engine::JsonPlace place = content.framework_place();
    world.create_object("GameId").add_component<shared::GameId>().gameid = content.game_id;
    world.create_object("Zelk_ADManager").add_component<channel_ads::ShowADManager>();
    // A content without "timed_reminder" counts as true.
    channel_ads::Zelk_PausePanelManager& reminder =
        channel_ads::build_pause_panel_manager(world, engine::json_field(tunables, "timed_reminder", true, place));
    // The field's present value is the fallback here and in the next line, so a setting left out
    // keeps what the component was built with.
    reminder.TipDelay = engine::json_field(tunables, "reminder_interval", reminder.TipDelay, place);
    reminder.跨场景展示 = engine::json_field(tunables, "reminder_survives_loads", reminder.跨场景展示, place);
    channel_ads::build_bgm_manager(world);
    build_ad_layer_objects(world, content);
    build_promotion_services(world, content);
}

}  // namespace game
