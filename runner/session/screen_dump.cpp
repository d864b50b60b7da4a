/*
 * Writes the state of the world as text in two degrees of detail. dump_screen goes through the
 * whole object tree of the loaded scenes and the persistent one, by way of the recursive
 * dump_object, and ends with the level. describe_panels looks only at the screen's canvases and
 * their direct children.
 */
#include "runner/session/screen_dump.h"

#include <sstream>

#include "engine/ui/canvas.h"
#include "engine/ui/describe_widgets.h"
#include "engine/ui/screen_rect.h"
#include "runner/session/level_view.h"

namespace runner {

namespace {
void dump_object(const engine::GameObject& go, int depth, std::ostringstream& out) {
    // The indent is two spaces at depth 0, four at depth 1 and so on. The sign shows the state in
    // the hierarchy, not the object's own flag.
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

std::string describe_panels(engine::World& world) {
    std::ostringstream out;
    const engine::Scene* active = world.active_scene();
    out << "scene " << (active ? active->name() : std::string("(none)")) << ", time scale " << world.time().time_scale()
        << '\n';
    const std::vector<engine::Canvas*> canvases = engine::screen_canvases(world);
    // Top first: the canvases that show something, and on each its shown children, the one drawn
    // last (on top) first.
    bool first = true;
    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and
    // an empty list is skipped. The top canvas is expected last in the list.
    for (std::size_t i = canvases.size(); i-- > 0;) {
        const engine::GameObject& go = canvases[i]->game_object();
        std::vector<std::string> shown;
        const auto& children = go.transform().children();
        for (std::size_t c = children.size(); c-- > 0;)
            if (children[c]->game_object().active_self()) shown.push_back(children[c]->game_object().name());
        if (shown.empty()) continue;
        out << (first ? "on top: " : "under it: ") << go.name() << " (order " << canvases[i]->sorting_order() << "): ";
        // With eight shown children the line has six names and then "and 2 more".
        constexpr std::size_t kShown = 6;
        for (std::size_t k = 0; k < shown.size() && k < kShown; ++k) out << (k ? ", " : "") << shown[k];
        if (shown.size() > kShown) out << " and " << shown.size() - kShown << " more";
        out << '\n';
        first = false;
    }
    // `first` is still true only when no canvas got a line.
    if (first) out << "no canvas on the screen shows anything\n";
    return out.str();
}

}  // namespace runner
