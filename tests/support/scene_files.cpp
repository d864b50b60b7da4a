/*
 * Builds single scene objects in a test's world from one shared scene library, and makes the
 * scaled canvas they can hang on.
 */
#include "scene_files.h"

#include <stdexcept>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "game/build/content.h"
#include "game/build/launch.h"
#include "game/shared/scene_data/scene_builder.h"

namespace wf_test {

std::shared_ptr<const shared::scene_data::SceneLibrary> build_scenes() {
    // The first call loads the content and later calls share the result. If loading throws, the
    // static stays uninitialised and the next call tries again.
    static const std::shared_ptr<const shared::scene_data::SceneLibrary> scenes =
        game::load_content(game::default_assets_folder())->scenes;
    return scenes;
}

engine::GameObject& scene_object(engine::World& world, const std::string& scene, const std::string& path,
                                 engine::Transform* parent, const std::string& flavor) {
    engine::GameObject* go =
        shared::scene_data::build_scene_object(world, build_scenes(), scene, path, {flavor}, parent);
    // A null result becomes an exception naming the scene and path, so the reference returned
    // below is always to a real object.
    if (!go) throw std::runtime_error("the scene " + scene + " makes no object " + path);
    return *go;
}

engine::GameObject& screen_canvas(engine::World& world, const std::string& name) {
    engine::GameObject& root = world.create_ui_object(name);
    root.add_component<engine::Canvas>();
    engine::CanvasScaler& scaler = root.add_component<engine::CanvasScaler>();
    scaler.set_ui_scale_mode(engine::ScaleMode::ScaleWithScreenSize);
    scaler.set_reference_resolution({1280, 720});
    return root;
}

}  // namespace wf_test
