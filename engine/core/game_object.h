#pragma once
// A game object: a named, tagged thing in a scene with a transform, a place in the transform
// hierarchy and a list of components. It is active when it and every parent are active; only
// active objects run their behaviours, receive object messages and are found by name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class World;

// Whether a lookup includes objects that are inactive in the hierarchy.
enum class IncludeInactive { No, Yes };

class GameObject final : public Object {
public:
    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void set_tag(std::string tag) { m_tag = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void set_layer(int layer) { m_layer = layer; }

    bool active_self() const { return m_active_self; }
    bool active_in_hierarchy() const { return m_active_in_hierarchy; }
    void set_active(bool active);

    Transform& transform() const { return *m_transform; }
    // The rect transform of a user-interface object, or nullptr.
    RectTransform* rect_transform() const { return dynamic_cast<RectTransform*>(m_transform); }
    Scene* scene() const { return m_scene; }
    World& world() const { return *m_world; }

    // Attaches a new component. While a scene builder authors the object its editor set-up runs;
    // at run time on an active object the behaviour is created and enabled at once.
    template <typename T, typename... Args>
    T& add_component(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }

    template <typename T>
    T* get_component() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object, then its children depth first; inactive ones too when asked for.
    template <typename T>
    T* get_component_in_children(IncludeInactive inactive = IncludeInactive::No) const {
        if (inactive == IncludeInactive::No && !m_active_in_hierarchy) return nullptr;
        if (auto* t = get_component<T>()) return t;
        for (Transform* child : m_transform->children())
            if (auto* t = child->game_object().template get_component_in_children<T>(inactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> get_components_in_children(IncludeInactive inactive = IncludeInactive::No) const {
        std::vector<T*> out;
        collect_in_children<T>(out, inactive);
        return out;
    }
    template <typename T>
    T* get_component_in_parent() const {
        for (const Transform* t = m_transform; t; t = t->parent())
            if (auto* c = t->game_object().template get_component<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Calls the named method on every behaviour of this object that lists it (starting it when it
    // is a routine); logs when none does. An inactive object receives nothing.
    bool send_message(std::string_view method, const MethodArgument& value = {});

private:
    friend class World;
    GameObject(World& world, std::string name, bool ui);
    void attach(std::unique_ptr<Component> component);

    template <typename T>
    void collect_in_children(std::vector<T*>& out, IncludeInactive inactive) const {
        if (inactive == IncludeInactive::No && !m_active_in_hierarchy) return;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : m_transform->children())
            child->game_object().template collect_in_children<T>(out, inactive);
    }

    World* m_world;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_active_self = true;
    bool m_active_in_hierarchy = false;
    bool m_authoring = false;  // being built by a scene builder or template
    bool m_dying = false;      // being destroyed: its calls are under way, it is freed after them
    Scene* m_scene = nullptr;
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace engine
