/*
 * Builds game objects, attaches their components and delivers messages by method name. The
 * component list owns every component, the transform included, which m_transform merely points at.
 * A change of active state or a new component is stored here first, and the world is told
 * afterwards.
 */
#include "engine/core/game_object.h"

#include "engine/core/callback_guard.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, bool ui) : m_world(&world), m_name(std::move(name)) {
    std::unique_ptr<Transform> t = ui ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
    t->m_game_object = this;
    m_transform = t.get();
    m_components.push_back(std::move(t));
}

void GameObject::set_active(bool active) {
    if (m_active_self == active) return;
    m_active_self = active;
    m_world->on_active_changed(*this);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    // The owner is set before the world is told, as that step may run code that uses
    // game_object().
    component->m_game_object = this;
    Component& c = *component;
    m_components.push_back(std::move(component));
    m_world->on_component_attached(*this, c);
}

bool GameObject::send_message(std::string_view method, const MethodArgument& value) {
    bool received = false;
    if (!m_active_in_hierarchy) {
        log_warning("SendMessage " + std::string(method) + " has no receiver: '" + m_name + "' is inactive");
        return false;
    }
    // Copy: a receiver may add components to this object.
    std::vector<Behaviour*> behaviours = get_components<Behaviour>();
    for (Behaviour* b : behaviours) {
        const MethodTable::Entry* entry = b->methods().find(method);
        if (!entry) continue;
        // Set before the call, so a receiver that throws still counts: call_guarded logs the
        // exception and the loop goes on.
        received = true;
        if (entry->call)
            call_guarded(*b, entry->name, [&] { entry->call(*b, value); });
        else if (entry->start)
            b->start_routine(method, value);
    }
    if (!received) log_warning("SendMessage " + std::string(method) + " has no receiver on '" + m_name + "'");
    return received;
}

}  // namespace engine
