// The entry scene of the channel build (build index 0): the entry canvas with its start button,
// and the framework objects.

#include "game/build/scenes/scene_builders.h"
#include "game/channel_ads/entry_canvas_builder.h"
#include "game/channel_ads/zelk_canvas_controller.h"

namespace game {

void build_entry_scene(engine::World& world, engine::Scene&, const Content& content) {
    engine::GameObject& canvas = channel_ads::build_entry_canvas(world);
    canvas.get_component<channel_ads::Zelk_CanvasController>()->MINI_LOADING_TIME =
        engine::json_field(content.framework(), "min_loading_time", 2.0f, content.framework_place());
    build_framework_objects(world, content);
}

}  // namespace game
