/*
 * Searches for game objects walk the id-ordered map linearly, comparing names or tags and skipping
 * objects inactive in the hierarchy unless all_objects is told to include them. The pointers they
 * return stay owned by that map and dangle once remove or clear erases the entry. Templates sit in
 * a separate map, which clear leaves alone.
 */
#include "engine/core/object_registry.h"

namespace engine {

GameObject& ObjectRegistry::add(std::unique_ptr<GameObject> object) {
    // Taken before the move below empties the pointer; the object itself stays at the same
    // address.
    GameObject& go = *object;
    m_objects.emplace(go.instance_id(), std::move(object));
    return go;
}

void ObjectRegistry::remove(const GameObject& object) { m_objects.erase(object.instance_id()); }

void ObjectRegistry::clear() { m_objects.clear(); }

GameObject* ObjectRegistry::find(std::string_view name) const {
    const std::size_t slash = name.find('/');
    // A leading slash is dropped, so "/Menu/Title" searches like "Menu/Title".
    if (slash == 0) return find(name.substr(1));
    const std::string_view head = name.substr(0, slash);
    for (const auto& [id, go] : m_objects) {
        if (!go->active_in_hierarchy() || go->name() != head) continue;
        if (slash == std::string_view::npos) return go.get();
        // For "Menu/Title" the head is "Menu" and the transform looks up "Title"; if that is
        // absent or inactive, the loop tries the next "Menu".
        Transform* t = go->transform().find(name.substr(slash + 1));
        if (t && t->game_object().active_in_hierarchy()) return &t->game_object();
    }
    return nullptr;
}

GameObject* ObjectRegistry::find_with_tag(std::string_view tag) const {
    for (const auto& [id, go] : m_objects)
        if (go->active_in_hierarchy() && go->tag() == tag) return go.get();
    return nullptr;
}

std::vector<GameObject*> ObjectRegistry::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& [id, go] : m_objects)
        if (go->active_in_hierarchy() && go->tag() == tag) out.push_back(go.get());
    return out;
}

std::vector<GameObject*> ObjectRegistry::all_objects(IncludeInactive inactive) const {
    std::vector<GameObject*> out;
    out.reserve(m_objects.size());
    for (const auto& [id, go] : m_objects)
        if (inactive == IncludeInactive::Yes || go->active_in_hierarchy()) out.push_back(go.get());
    return out;
}

void ObjectRegistry::register_template(std::string name, TemplateBuild build) {
    // Registering a name again replaces its earlier build function.
    m_templates[std::move(name)] = std::move(build);
}

const ObjectRegistry::TemplateBuild* ObjectRegistry::find_template(std::string_view name) const {
    auto it = m_templates.find(name);
    return it == m_templates.end() ? nullptr : &it->second;
}

std::vector<std::string> ObjectRegistry::template_names() const {
    std::vector<std::string> names;
    for (const auto& [name, build] : m_templates) names.push_back(name);
    return names;
}

}  // namespace engine
