#pragma once
// The build's scene files for tests that try one part of a scene: an object of a scene file made
// on its own, in a test's own scene, as the file makes it.

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/shared/scene_data/scene_document.h"

namespace wf_test {

// The build's scene files (assets/scenes), read once for the test program.
std::shared_ptr<const shared::scene_data::SceneLibrary> build_scenes();

// The object at `path` of the build's scene `scene` ("/MainMenuCanvas/Zelk_TipTimer") with all it
// holds, made under `parent`, as the `flavor` build makes it; call it while a scene is built. A
// std::runtime_error when the scene makes no such object.
engine::GameObject& scene_object(engine::World& world, const std::string& scene, const std::string& path,
                                 engine::Transform* parent = nullptr, const std::string& flavor = "channel");

// A root canvas `name` scaled from 1280 × 720, as the screens' canvases are, to hang a part on.
engine::GameObject& screen_canvas(engine::World& world, const std::string& name);

// The component T of that object.
template <typename T>
T& scene_component(engine::World& world, const std::string& scene, const std::string& path,
                   engine::Transform* parent = nullptr, const std::string& flavor = "channel") {
    return *scene_object(world, scene, path, parent, flavor).template get_component<T>();
}

}  // namespace wf_test
