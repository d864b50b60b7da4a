/*
 * Finds objects by scanning the world's whole list for an exact name, and presses one through the
 * world's input queue.
 */
#include "scene_objects.h"

#include <stdexcept>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/ui_input.h"

namespace wf_test {

engine::GameObject* find_named(const engine::World& world, std::string_view name) {
    for (engine::GameObject* go : world.all_objects(engine::IncludeInactive::Yes))
        if (go->name() == name) return go;
    return nullptr;
}

engine::GameObject& object_named(const engine::World& world, std::string_view name) {
    if (engine::GameObject* go = find_named(world, name)) return *go;
    throw std::runtime_error("no object named " + std::string(name));
}

void press_in_next_frame(engine::World& world, engine::GameObject& go) {
    engine::Ref<engine::GameObject> target = go;
    // The lambda keeps its own Ref because it runs after this statement, once step_frame reaches
    // the queued input.
    world.queue_input([target] { engine::press(target); });
    world.step_frame();
}

}  // namespace wf_test
