// The world's lifecycle of objects: making them, bringing them to life in two passes, switching
// them on and off, and destroying them with their disable and destroy calls. world.cpp holds the
// frame loop that decides when these run.

#include "engine/core/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/callback_guard.h"
#include "engine/core/log.h"

namespace engine {

// ---- objects ------------------------------------------------------------------------------

GameObject& World::make_object(std::string name, Transform* parent, bool ui) {
    GameObject& go = m_objects.add(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), ui)));
    Scene* scene = m_building_scene ? m_building_scene : m_scenes.active_scene();
    if (parent) scene = parent->game_object().scene();
    if (!scene) scene = &m_scenes.persistent_scene();
    go.m_scene = scene;
    go.m_authoring = m_authoring > 0;
    if (go.m_authoring) m_authored.push_back(&go);
    if (parent) {
        go.m_transform->m_parent = parent;
        parent->m_children.push_back(go.m_transform);
    } else {
        scene->m_roots.push_back(&go);
    }
    refresh_active(go, parent ? parent->game_object().m_active_in_hierarchy : true);
    return go;
}

GameObject& World::create_object(std::string name, Transform* parent) {
    return make_object(std::move(name), parent, false);
}
GameObject& World::create_ui_object(std::string name, Transform* parent) {
    return make_object(std::move(name), parent, true);
}

void World::destroy(Object& object, double delay) {
    if (dynamic_cast<Transform*>(&object)) {
        log_error("Destroying the transform component is not permitted; destroy its game object instead.");
        return;
    }
    if (delay > 0) {
        m_delayed_destroys.push_back({&object, object.life_token(), m_time.m_time + delay});
        return;
    }
    if (object.m_pending_destroy) return;
    object.m_pending_destroy = true;
    m_destroy_queue.emplace_back(&object, object.life_token());
}

void World::destroy(GameObject& object, double delay) { destroy(static_cast<Object&>(object), delay); }

void World::flush_destroyed() {
    while (!m_destroy_queue.empty()) {
        std::vector<std::pair<Object*, std::shared_ptr<bool>>> queue;
        queue.swap(m_destroy_queue);
        for (auto& [object, alive] : queue) {
            if (!*alive) continue;  // went earlier: with a parent, in an unload, with the world
            if (auto* go = dynamic_cast<GameObject*>(object))
                destroy_now(*go);
            else
                destroy_component_now(*static_cast<Component*>(object));
        }
    }
}

void World::release_behaviour(Behaviour& b) {
    b.m_connections.clear();
    m_routines.stop_all_of(b);
    m_invocations.cancel_all(b);
    for (auto& slot : m_start_queue)
        if (slot == &b) slot = nullptr;
    if (b.m_awoken && b.m_slot < m_behaviours.size() && m_behaviours[b.m_slot] == &b) {
        m_behaviours[b.m_slot] = nullptr;
        m_behaviours_dirty = true;
    }
    for (unsigned step = 0; step < Behaviour::kStepCount; ++step) {
        std::vector<Behaviour*>& list = m_step_lists[step];
        const std::size_t slot = b.m_step_slot[step];
        if (slot < list.size() && list[slot] == &b) {
            list[slot] = nullptr;
            m_step_lists_dirty = true;
        }
    }
}

void World::destroy_now(GameObject& root) {
    // Everything in the subtree goes, and so does whatever its disable and destroy calls add to
    // it (a component, a child): the calls repeat for newcomers until none come.
    std::vector<GameObject*> doomed;
    std::vector<std::shared_ptr<bool>> alive;
    for (int pass = 0;; ++pass) {
        if (pass == 64) {
            std::fprintf(stderr, "fatal: destroying '%s' never ends: its destroy calls keep adding to it\n",
                         root.m_name.c_str());
            std::abort();
        }
        std::vector<GameObject*> stack{&root};
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            if (!go->m_dying) {
                go->m_dying = true;
                doomed.push_back(go);
                alive.push_back(go->life_token());
            }
            const auto& children = go->m_transform->m_children;
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->game_object());
        }
        std::vector<Behaviour*> fresh;
        for (std::size_t i = 0; i < doomed.size(); ++i) {
            if (!*alive[i]) continue;
            for (Behaviour* b : doomed[i]->get_components<Behaviour>()) {
                if (b->m_destroy_called) continue;
                b->m_destroy_called = true;
                fresh.push_back(b);
            }
        }
        if (fresh.empty()) break;
        // Disable calls first, for the whole subtree, then destroy calls.
        for (Behaviour* b : fresh)
            if (b->m_enable_delivered) disable_behaviour(*b);
        // A behaviour's subscriptions end before its destroy call, so from then on no event
        // reaches it, not even one raised by that call or a sibling's.
        for (Behaviour* b : fresh) {
            b->m_connections.clear();
            if (b->m_awoken) call_guarded(*b, "on_destroy", [b] { b->on_destroy(); });
            release_behaviour(*b);
        }
    }
    if (!*alive[0]) return;
    // Routine frames may refer to their owners, so they go before the objects do: the routines
    // of the going behaviours, and the routines of the going objects that others await.
    std::vector<const Object*> going;
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        if (!*alive[i]) continue;
        going.push_back(doomed[i]);
        for (const auto& c : doomed[i]->m_components) going.push_back(c.get());
    }
    m_routines.end_members_of(going);
    m_routines.destroy_stopped();
    // Unhook each object from what stays: its parent, or its scene's roots. A destroy call may
    // have moved one out of the subtree; it goes all the same, having had its calls.
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        if (!*alive[i]) continue;
        GameObject& go = *doomed[i];
        if (Transform* parent = go.m_transform->m_parent) {
            if (!parent->game_object().m_dying) {
                auto& siblings = parent->m_children;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), go.m_transform), siblings.end());
            }
        } else if (go.m_scene) {
            auto& roots = go.m_scene->m_roots;
            roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
        }
    }
    for (std::size_t i = doomed.size(); i-- > 0;)
        if (*alive[i]) m_objects.remove(*doomed[i]);
}

void World::destroy_component_now(Component& c) {
    GameObject& go = c.game_object();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (b->m_enable_delivered) disable_behaviour(*b);
        b->m_connections.clear();
        if (b->m_awoken) call_guarded(*b, "on_destroy", [b] { b->on_destroy(); });
        release_behaviour(*b);
        m_routines.end_members_of({b});
        m_routines.destroy_stopped();
    }
    std::erase_if(go.m_components, [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void World::dont_destroy_on_load(GameObject& go) {
    if (go.m_transform->m_parent) {
        log_warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    move_to_scene(go, m_scenes.persistent_scene());
}

void World::move_to_scene(GameObject& go, Scene& scene) {
    if (go.m_scene == &scene) return;
    if (go.m_scene && !go.m_transform->m_parent) {
        auto& roots = go.m_scene->m_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
    }
    if (!go.m_transform->m_parent) scene.m_roots.push_back(&go);
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->m_scene = &scene;
        for (Transform* c : g->m_transform->m_children) stack.push_back(&c->game_object());
    }
}

Ref<GameObject> World::instantiate(std::string_view template_name, Vector3 position, Quaternion rotation,
                                   Transform* parent) {
    const TemplateBuild* build = m_objects.find_template(template_name);
    if (!build) {
        log_error("The object you want to instantiate is null: no template named '" + std::string(template_name) + "'");
        return nullptr;
    }
    // The template is authored like a scene object, then created and enabled as one piece; made
    // while a scene is built, it comes to life with the rest of that scene.
    const std::size_t mark = m_authored.size();
    ++m_authoring;
    GameObject& go = make_object(std::string(template_name) + "(Clone)", parent, false);
    (*build)(*this, go);
    --m_authoring;
    go.m_transform->set_position(position);
    go.m_transform->set_rotation(rotation);
    finish_authoring(mark);
    return go;
}

void World::author(const std::function<void()>& build) {
    const std::size_t mark = m_authored.size();
    ++m_authoring;
    try {
        build();
    } catch (...) {
        --m_authoring;
        finish_authoring(mark);
        throw;
    }
    --m_authoring;
    finish_authoring(mark);
}

void World::finish_authoring(std::size_t mark) {
    if (m_authoring > 0 || mark >= m_authored.size()) return;
    const std::vector<GameObject*> batch(m_authored.begin() + std::ptrdiff_t(mark), m_authored.end());
    m_authored.resize(mark);
    // The tops of the batch: objects whose parent is not being authored with them (a builder may
    // hang an object under one that already lives, a persistent one for instance).
    std::vector<GameObject*> tops;
    for (GameObject* g : batch) {
        const Transform* parent = g->m_transform->m_parent;
        if (!parent || !parent->game_object().m_authoring) tops.push_back(g);
    }
    for (GameObject* g : batch) g->m_authoring = false;
    std::vector<GameObject*> changed;
    for (GameObject* top : tops) {
        const Transform* parent = top->m_transform->m_parent;
        collect_active_changes(*top, parent ? parent->game_object().m_active_in_hierarchy : true, changed);
    }
    deliver_active_changes(changed);
}

// ---- lifecycle ------------------------------------------------------------------------------

void World::on_component_attached(GameObject& go, Component& component) {
    if (go.m_authoring) {
        component.editor_setup();
        return;
    }
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b || !go.m_active_in_hierarchy) return;
    create_behaviour(*b);
    if (b->m_enabled && go.m_active_in_hierarchy && !b->m_enable_delivered) enable_behaviour(*b);
}

void World::on_active_changed(GameObject& go) {
    Transform* parent = go.m_transform->m_parent;
    refresh_active(go, parent ? parent->game_object().m_active_in_hierarchy : true);
}

void World::on_parent_changed(GameObject& go) {
    Transform* parent = go.m_transform->m_parent;
    Scene* scene = parent ? parent->game_object().m_scene : go.m_scene;
    auto& old_roots = go.m_scene->m_roots;
    old_roots.erase(std::remove(old_roots.begin(), old_roots.end(), &go), old_roots.end());
    go.m_scene = nullptr;
    move_to_scene(go, *scene);
    if (parent) {
        auto& roots = scene->m_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
    }
    refresh_active(go, parent ? parent->game_object().m_active_in_hierarchy : true);
}

void World::on_behaviour_enabled_changed(Behaviour& b) {
    GameObject& go = b.game_object();
    if (go.m_authoring || !go.m_active_in_hierarchy) return;
    if (b.m_enabled && !b.m_enable_delivered) {
        if (!b.m_awoken) create_behaviour(b);
        enable_behaviour(b);
    } else if (!b.m_enabled && b.m_enable_delivered) {
        disable_behaviour(b);
    }
}

void World::refresh_active(GameObject& go, bool parent_active) {
    std::vector<GameObject*> changed;
    collect_active_changes(go, parent_active, changed);
    if (!changed.empty()) deliver_active_changes(changed);
}

void World::collect_active_changes(GameObject& go, bool parent_active, std::vector<GameObject*>& changed) {
    const bool now = parent_active && go.m_active_self && !go.m_authoring;
    if (now != go.m_active_in_hierarchy) {
        go.m_active_in_hierarchy = now;
        changed.push_back(&go);
    }
    for (Transform* child : go.m_transform->m_children) collect_active_changes(child->game_object(), now, changed);
}

void World::deliver_active_changes(const std::vector<GameObject*>& changed) {
    std::vector<std::shared_ptr<bool>> alive;
    alive.reserve(changed.size());
    for (GameObject* g : changed) alive.push_back(g->life_token());
    // A call may switch an object back (an on_enable that deactivates its own object), so each
    // behaviour is brought to the state its object has when its turn comes; the calls made by
    // that nested switch are not repeated.
    for (std::size_t i = 0; i < changed.size(); ++i) {
        if (!*alive[i]) continue;
        GameObject& go = *changed[i];
        const std::vector<Behaviour*> behaviours = go.get_components<Behaviour>();
        for (Behaviour* b : behaviours) {
            if (!*alive[i]) break;
            if (go.m_active_in_hierarchy) {
                if (!b->m_awoken) create_behaviour(*b);
                if (b->m_enabled && !b->m_enable_delivered && go.m_active_in_hierarchy) enable_behaviour(*b);
            } else {
                if (b->m_enable_delivered) disable_behaviour(*b);
                m_routines.stop_all_of(*b);
            }
        }
    }
}

void World::create_behaviour(Behaviour& b) {
    b.m_awoken = true;
    b.m_slot = m_behaviours.size();
    m_behaviours.push_back(&b);
    for (unsigned step = 0; step < Behaviour::kStepCount; ++step) {
        if (b.m_idle_steps & Behaviour::kIdleBit[step]) continue;
        b.m_step_slot[step] = m_step_lists[step].size();
        m_step_lists[step].push_back(&b);
    }
    call_guarded(b, "awake", [&b] { b.awake(); });
}

void World::enable_behaviour(Behaviour& b) {
    b.m_enable_delivered = true;
    if (!b.m_started && !b.m_start_queued) {
        b.m_start_queued = true;
        m_start_queue.push_back(&b);
    }
    call_guarded(b, "on_enable", [&b] { b.on_enable(); });
}

void World::disable_behaviour(Behaviour& b) {
    b.m_enable_delivered = false;
    call_guarded(b, "on_disable", [&b] { b.on_disable(); });
}

}  // namespace engine
