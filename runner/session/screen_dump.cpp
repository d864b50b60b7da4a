#include "runner/session/screen_dump.h"

#include <sstream>

#include "engine/ui/describe_widgets.h"
#include "runner/session/level_view.h"

namespace runner {

namespace {
void dump_object(const engine::GameObject& go, int depth, std::ostringstream& out) {
    out << std::string(std::size_t(depth) * 2 + 2, ' ') << (go.active_in_hierarchy() ? "+ " : "- ") << go.name();
    const std::string widgets = engine::describe_widgets(go);
    if (!widgets.empty()) out << "  [" << widgets << "]";
    out << '\n';
    for (const engine::Transform* child : go.transform().children()) dump_object(child->game_object(), depth + 1, out);
}

void dump_scene(const engine::Scene& scene, bool active, std::ostringstream& out) {
    out << "scene " << scene.name();
    if (scene.build_index() >= 0) out << " #" << scene.build_index();
    if (active) out << " (active)";
    out << '\n';
    for (const engine::GameObject* root : scene.root_game_objects()) dump_object(*root, 0, out);
}
}  // namespace

std::string dump_screen(engine::World& world) {
    std::ostringstream out;
    out << "screen at frame " << world.time().frame_count() << ", time scale " << world.time().time_scale() << '\n';
    for (const engine::Scene* scene : world.loaded_scenes()) dump_scene(*scene, scene == world.active_scene(), out);
    dump_scene(world.persistent_scene(), false, out);
    out << describe_level(world);
    return out.str();
}

}  // namespace runner
