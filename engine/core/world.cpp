#include "engine/core/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/collider.h"
#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/io/settings_store.h"
#include "engine/io/web_request.h"

namespace engine {

namespace {
World* g_current = nullptr;

constexpr int kMaxPhysicsStepsPerFrame = 8;
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

World& current_world() {
    if (!g_current) {
        std::fprintf(stderr, "fatal: game code ran with no world; create an engine::World (a launch) first\n");
        std::abort();
    }
    return *g_current;
}

bool has_current_world() { return g_current != nullptr; }

std::uint64_t routine_clock_frame() { return current_world().time().frame_count(); }
double routine_clock_game_time() { return current_world().time().time(); }
double routine_clock_real_time() { return current_world().time().realtime_since_startup(); }

detail::WaitAwaiter wait_for(std::shared_ptr<AsyncOperation> operation) {
    if (!operation) return next_frame();
    return wait_until([op = std::move(operation)] { return op->is_done(); });
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log_error(std::string("a routine stopped on an exception: ") + e.what());
    } catch (...) {
        log_error("a routine stopped on an unknown exception");
    }
}

World::World(WorldConfig config)
    : m_config(std::move(config)),
      m_folders(DataFolders::for_launch(m_config.data_folder, m_config.assets_folder)),
      m_random(m_config.seed),
      m_application(*this),
      m_android(*this) {
    if (g_current) {
        std::fprintf(stderr, "fatal: a second world was created while one is running; a launch is one world\n");
        std::abort();
    }
    m_time.m_frame_step = m_config.frame_step;
    m_application.set_platform(m_config.platform);
    m_persistent = std::make_unique<Scene>();
    m_persistent->m_name = "DontDestroyOnLoad";
    m_persistent->m_build_index = -1;
    m_persistent->m_handle = 0;
    m_persistent->m_loaded = true;
    m_trace.set_clock([this] { return Trace::Clock{m_time.m_frame, m_time.m_time, m_time.m_real_time}; });
    if (!m_config.data_folder.empty()) {
        // Opening at launch makes an unreadable store a clear error before any game code runs.
        m_settings = std::make_unique<SettingsStore>((m_config.data_folder / "settings.db").string());
        m_settings->set_write_observer([this](const SettingsWrite& w) {
            const char* type = w.type == SettingsType::Int ? "int" : w.type == SettingsType::Float ? "float" : "string";
            m_trace.record(TraceKind::SettingsWrite, w.key, {type, w.value_text});
        });
    }
    g_current = this;
}

World::~World() {
    // Teardown as at quit: every object goes with its disable and destroy calls, then the
    // routine frames, then the services.
    for (auto& scene : std::vector<Scene*>(loaded_scenes())) unload_scene(*scene);
    for (GameObject* root : std::vector<GameObject*>(m_persistent->m_roots)) destroy_now(*root);
    flush_destroyed();
    for (auto& r : m_routines)
        if (r.handle) r.handle.destroy();
    m_routines.clear();
    m_objects.clear();
    m_web.reset();
    g_current = nullptr;
}

// ---- the frame loop ---------------------------------------------------------------------

void World::step_frame() {

    // 1. Time. The unscaled step is fixed, so a session replays exactly; scaled time stands
    //    still while the time scale is 0.
    m_time.m_frame++;
    m_time.m_unscaled_delta = m_time.m_frame_step;
    m_time.m_delta = m_time.m_frame_step * m_time.m_time_scale;
    m_time.m_time += m_time.m_delta;
    m_time.m_unscaled_time += m_time.m_unscaled_delta;
    m_time.m_real_time += m_time.m_unscaled_delta;

    // 2. Asynchronous scene loads that finished take effect; their behaviours are created and
    //    enabled here, before any of them reaches its first frame in step 3.
    advance_async_loads();

    // 3. First-frame calls, for every behaviour enabled since the last frame.
    if (!m_start_queue.empty()) {
        std::vector<Behaviour*> queue;
        queue.swap(m_start_queue);
        for (Behaviour* b : queue) {
            if (!b) continue;
            b->m_start_queued = false;
            // One disabled again before its first frame leaves the queue; enabling it queues it anew.
            // One whose object (or itself) was destroyed since its creation never gets its first
            // frame: a duplicate singleton that destroyed itself at creation must not act again.
            if (b->is_pending_destroy() || b->game_object().is_pending_destroy()) continue;
            if (b->m_enabled && b->game_object().m_active_in_hierarchy) {
                b->m_started = true;
                b->start();
            }
        }
    }

    // 4. Physics steps in fixed scaled time; none while the game is frozen.
    run_physics_steps();

    // 5. Interface events and object messages queued since the last frame. Work queued while
    //    they are delivered waits for the next frame.
    if (!m_input_queue.empty()) {
        std::vector<std::function<void()>> events;
        events.swap(m_input_queue);
        for (auto& e : events) e();
    }
    if (!m_message_queue.empty()) {
        std::vector<QueuedMessage> messages;
        messages.swap(m_message_queue);
        for (const QueuedMessage& m : messages) {
            GameObject* target = find(m.object);
            bool listed = false;
            if (target)
                for (Behaviour* b : target->get_components<Behaviour>())
                    if (b->methods().find(m.method)) listed = true;
            m_trace.record(TraceKind::ObjectMessage, m.method, {m.object, m.value}, {}, listed);
            if (!target) {
                log_warning("SendMessage: object " + m.object + " not found!");
                continue;
            }
            target->send_message(m.method, m.value);
        }
    }

    // 6. Per-frame calls; then routines whose wait is over (web transfers are pumped first, so
    //    a finished request resumes its routine this frame); then timed invocations that are due.
    for (std::size_t i = 0; i < m_behaviours.size(); ++i) {
        Behaviour* b = m_behaviours[i];
        if (b && b->runs_frames()) b->update();
    }
    if (m_web) m_web->pump();
    resume_routines();
    run_invocations();

    // 7. Late per-frame calls.
    for (std::size_t i = 0; i < m_behaviours.size(); ++i) {
        Behaviour* b = m_behaviours[i];
        if (b && b->runs_frames()) b->late_update();
    }

    // 8. End of frame: synchronous scene loads asked for this frame happen, then destroyed
    //    objects go. This comes last because anything that destroys an object earlier in the
    //    frame may still expect to use it until the frame is over.
    if (!m_sync_loads.empty()) {
        std::vector<PendingLoad> loads;
        loads.swap(m_sync_loads);
        for (const PendingLoad& l : loads) do_load(l.build_index, l.mode);
    }
    for (auto& d : m_delayed_destroys) {
        if (*d.alive && d.due <= m_time.m_time + kTimeEpsilon) {
            destroy(*d.object);
            d.alive = std::make_shared<bool>(false);
        }
    }
    std::erase_if(m_delayed_destroys, [](const DelayedDestroy& d) { return !*d.alive; });
    flush_destroyed();
    if (m_behaviours_dirty) {
        std::erase(m_behaviours, nullptr);
        for (std::size_t i = 0; i < m_behaviours.size(); ++i) m_behaviours[i]->m_slot = i;
        m_behaviours_dirty = false;
    }
    m_input.end_frame();
}

void World::run_frames(int count) {
    for (int i = 0; i < count; ++i) step_frame();
}

void World::run_seconds(double seconds) {
    const double until = m_time.m_real_time + seconds - kTimeEpsilon;
    while (m_time.m_real_time < until) step_frame();
}

void World::run_physics_steps() {
    const double fixed = m_time.m_fixed_delta;
    m_time.m_fixed_accumulator += m_time.m_delta;
    int steps = 0;
    const double frame_delta = m_time.m_delta;
    while (m_time.m_fixed_accumulator + kTimeEpsilon >= fixed && steps < kMaxPhysicsStepsPerFrame) {
        m_time.m_fixed_accumulator -= fixed;
        ++steps;
        m_time.m_delta = fixed;  // inside a physics step, the step is the frame's delta
        for (std::size_t i = 0; i < m_behaviours.size(); ++i) {
            Behaviour* b = m_behaviours[i];
            if (b && b->runs_frames()) b->fixed_update();
        }
        physics_step.raise(fixed);
    }
    if (steps == kMaxPhysicsStepsPerFrame) m_time.m_fixed_accumulator = std::min(m_time.m_fixed_accumulator, fixed);
    m_time.m_delta = frame_delta;
}

// ---- routines -----------------------------------------------------------------------------

RoutineHandle World::start_routine(Behaviour& owner, Routine routine, std::string_view name) {
    if (!routine.valid()) return {};
    if (!owner.game_object().active_in_hierarchy()) {
        log_error("Coroutine couldn't be started because the game object '" + owner.name() + "' is inactive!");
        return {};
    }
    RoutineEntry entry;
    entry.id = m_next_routine_id++;
    entry.owner = &owner;
    entry.owner_alive = owner.life_token();
    entry.handle = routine.release();
    entry.name = std::string(name);
    const std::size_t index = m_routines.size();
    const RoutineHandle id{entry.id};
    m_routines.push_back(std::move(entry));
    // A started routine runs at once up to its first wait.
    m_routines[index].running = true;
    m_routines[index].handle.resume();
    m_routines[index].running = false;
    after_resume(m_routines[index]);
    return id;
}

void World::mark_stopped(RoutineEntry& r) {
    r.stopped = true;
    m_routines_stopped = true;
}

void World::after_resume(RoutineEntry& r) {
    if (r.handle.promise().finished) {
        mark_stopped(r);
        return;
    }
    // The routine waits in its innermost unfinished child; its wait is copied into the entry so
    // the per-frame scan reads the entries alone, not every coroutine frame.
    Routine::Handle leaf = r.handle;
    while (leaf.promise().child && !leaf.promise().child.promise().finished) leaf = leaf.promise().child;
    const WaitState& w = leaf.promise().wait;
    r.leaf = leaf;
    r.wait_kind = w.kind;
    r.since_frame = w.since_frame;
    r.until = w.until;
}

void World::stop_routine(Behaviour& owner, RoutineHandle handle) {
    for (auto& r : m_routines)
        if (r.id == handle.id && r.owner == &owner) mark_stopped(r);
}

void World::stop_routines_named(const Behaviour& owner, std::string_view name) {
    for (auto& r : m_routines)
        if (r.owner == &owner && r.name == name) mark_stopped(r);
}

void World::stop_routines_of(const Behaviour& owner) {
    for (auto& r : m_routines)
        if (r.owner == &owner) mark_stopped(r);
}

std::size_t World::running_routine_count() const {
    return std::size_t(std::count_if(m_routines.begin(), m_routines.end(), [](const RoutineEntry& r) { return !r.stopped; }));
}

bool World::resume_ready(const RoutineEntry& entry) const {
    if (m_time.m_frame <= entry.since_frame) return false;
    switch (entry.wait_kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::ScaledSeconds: return m_time.m_time + kTimeEpsilon >= entry.until;
        case WaitKind::RealSeconds: return m_time.m_real_time + kTimeEpsilon >= entry.until;
        case WaitKind::Predicate: {
            const auto& predicate = entry.leaf.promise().wait.predicate;
            return !predicate || predicate();
        }
        case WaitKind::Child: return false;
    }
    return false;
}

void World::resume_routines() {
    // Routines started during this flush ran up to their first wait already; they are resumed
    // from the next frame on.
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_routines[i].stopped || !resume_ready(m_routines[i])) continue;
        if (!*m_routines[i].owner_alive) {  // a safety net: a going behaviour stops its routines
            mark_stopped(m_routines[i]);
            continue;
        }
        m_routines[i].running = true;
        m_routines[i].leaf.resume();
        m_routines[i].running = false;
        after_resume(m_routines[i]);
    }
    // Frames of stopped and finished routines are destroyed here, outside any routine.
    destroy_stopped_routines();
}

void World::destroy_stopped_routines() {
    // The entries leave the list before the frames go: a frame's locals may call back into the
    // world (start or stop a routine) from their destructors.
    if (!m_routines_stopped) return;
    std::vector<Routine::Handle> frames;
    bool kept_running = false;
    std::erase_if(m_routines, [&](const RoutineEntry& r) {
        if (!r.stopped) return false;
        if (r.running) {  // stopped from inside itself: its frame goes once it has suspended
            kept_running = true;
            return false;
        }
        frames.push_back(r.handle);
        return true;
    });
    m_routines_stopped = kept_running;
    for (Routine::Handle h : frames) h.destroy();
}

// ---- timed invocations ----------------------------------------------------------------------

void World::invoke(Behaviour& owner, std::string method, double delay, double rate) {
    m_invocations.push_back(
        Invocation{&owner, owner.life_token(), std::move(method), m_time.m_time + std::max(0.0, delay), rate, m_next_invocation_sequence++});
}

void World::cancel_invoke(const Behaviour& owner, std::string_view method) {
    for (auto& inv : m_invocations)
        if (inv.owner == &owner && (method.empty() || inv.method == method)) inv.cancelled = true;
}

bool World::is_invoking(const Behaviour& owner, std::string_view method) const {
    for (const auto& inv : m_invocations)
        if (!inv.cancelled && inv.owner == &owner && (method.empty() || inv.method == method)) return true;
    return false;
}

void World::run_invocations() {
    // The invocations due when the flush begins run, earliest first; any queued meanwhile
    // (even with no delay) wait for the next frame's flush.
    std::vector<std::pair<double, std::uint64_t>> due;
    for (const auto& inv : m_invocations)
        if (!inv.cancelled && inv.due <= m_time.m_time + kTimeEpsilon) due.emplace_back(inv.due, inv.sequence);
    std::sort(due.begin(), due.end());
    for (const auto& [when, sequence] : due) {
        auto it = std::find_if(m_invocations.begin(), m_invocations.end(),
                               [seq = sequence](const Invocation& inv) { return inv.sequence == seq; });
        if (it == m_invocations.end() || it->cancelled) continue;
        if (!*it->owner_alive) {
            it->cancelled = true;
            continue;
        }
        Behaviour* owner = it->owner;
        const std::string method = it->method;
        if (it->rate > 0)
            it->due += it->rate;  // a repeating invocation keeps its overshoot
        else
            it->cancelled = true;
        const MethodTable::Entry* entry = owner->methods().find(method);
        if (!entry) {
            log_error("Trying to Invoke method: " + owner->name() + "." + method + " couldn't be called.");
            continue;
        }
        if (entry->call)
            entry->call(*owner, {});
        else if (owner->game_object().active_in_hierarchy())
            owner->start_routine(method);
    }
    std::erase_if(m_invocations, [](const Invocation& inv) { return inv.cancelled; });
}

// ---- objects ------------------------------------------------------------------------------

GameObject& World::make_object(std::string name, Transform* parent, bool ui) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), ui));
    GameObject& go = *owned;
    m_objects.emplace(go.instance_id(), std::move(owned));
    Scene* scene = m_building_scene ? m_building_scene : m_active_scene;
    if (parent) scene = parent->game_object().scene();
    if (!scene) scene = m_persistent.get();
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

GameObject& World::create_object(std::string name, Transform* parent) { return make_object(std::move(name), parent, false); }
GameObject& World::create_ui_object(std::string name, Transform* parent) { return make_object(std::move(name), parent, true); }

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
    m_destroy_queue.push_back(&object);
}

void World::destroy(GameObject& object, double delay) { destroy(static_cast<Object&>(object), delay); }

void World::flush_destroyed() {
    while (!m_destroy_queue.empty()) {
        std::vector<std::pair<Object*, std::shared_ptr<bool>>> queue;
        for (Object* o : m_destroy_queue) queue.emplace_back(o, o->life_token());
        m_destroy_queue.clear();
        for (auto& [object, alive] : queue) {
            if (!*alive) continue;  // went with a parent destroyed before it
            if (auto* go = dynamic_cast<GameObject*>(object))
                destroy_now(*go);
            else
                destroy_component_now(*static_cast<Component*>(object));
        }
    }
}

void World::release_behaviour(Behaviour& b) {
    for (auto& r : m_routines)
        if (r.owner == &b) mark_stopped(r);
    for (auto& inv : m_invocations)
        if (inv.owner == &b) inv.cancelled = true;
    for (auto& slot : m_start_queue)
        if (slot == &b) slot = nullptr;
    if (b.m_awoken && b.m_slot < m_behaviours.size() && m_behaviours[b.m_slot] == &b) {
        m_behaviours[b.m_slot] = nullptr;
        m_behaviours_dirty = true;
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
        for (Behaviour* b : fresh) {
            if (b->m_awoken) b->on_destroy();
            release_behaviour(*b);
        }
    }
    if (!*alive[0]) return;
    // Routine frames may refer to their owners, so they go before the objects do.
    destroy_stopped_routines();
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
        if (*alive[i]) m_objects.erase(doomed[i]->instance_id());
}

void World::destroy_component_now(Component& c) {
    GameObject& go = c.game_object();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (b->m_enable_delivered) disable_behaviour(*b);
        if (b->m_awoken) b->on_destroy();
        release_behaviour(*b);
        destroy_stopped_routines();
    }
    std::erase_if(go.m_components, [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void World::dont_destroy_on_load(GameObject& go) {
    if (go.m_transform->m_parent) {
        log_warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    move_to_scene(go, *m_persistent);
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

GameObject* World::find(std::string_view name) const {
    const std::size_t slash = name.find('/');
    if (slash == 0) return find(name.substr(1));
    const std::string_view head = name.substr(0, slash);
    for (const auto& [id, go] : m_objects) {
        if (!go->m_active_in_hierarchy || go->m_pending_destroy || go->m_name != head) continue;
        if (slash == std::string_view::npos) return go.get();
        Transform* t = go->m_transform->find(name.substr(slash + 1));
        if (t && t->game_object().m_active_in_hierarchy) return &t->game_object();
    }
    return nullptr;
}

GameObject* World::find_with_tag(std::string_view tag) const {
    for (const auto& [id, go] : m_objects)
        if (go->m_active_in_hierarchy && go->m_tag == tag) return go.get();
    return nullptr;
}

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& [id, go] : m_objects)
        if (go->m_active_in_hierarchy && go->m_tag == tag) out.push_back(go.get());
    return out;
}

std::vector<GameObject*> World::all_objects(bool include_inactive) const {
    std::vector<GameObject*> out;
    out.reserve(m_objects.size());
    for (const auto& [id, go] : m_objects)
        if (include_inactive || go->m_active_in_hierarchy) out.push_back(go.get());
    return out;
}

void World::register_template(std::string name, TemplateBuild build) { m_templates[std::move(name)] = std::move(build); }

bool World::has_template(std::string_view name) const { return m_templates.find(name) != m_templates.end(); }

GameObject* World::instantiate(std::string_view template_name, Vector3 position, Quaternion rotation, Transform* parent) {
    auto it = m_templates.find(template_name);
    if (it == m_templates.end()) {
        log_error("The object you want to instantiate is null: no template named '" + std::string(template_name) + "'");
        return nullptr;
    }
    // The template is authored like a scene object, then created and enabled as one piece; made
    // while a scene is built, it comes to life with the rest of that scene.
    const std::size_t mark = m_authored.size();
    ++m_authoring;
    GameObject& go = make_object(std::string(template_name) + "(Clone)", parent, false);
    it->second(*this, go);
    --m_authoring;
    go.m_transform->set_position(position);
    go.m_transform->set_rotation(rotation);
    finish_authoring(mark);
    return &go;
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
                stop_routines_of(*b);
            }
        }
    }
}

void World::create_behaviour(Behaviour& b) {
    b.m_awoken = true;
    b.m_slot = m_behaviours.size();
    m_behaviours.push_back(&b);
    b.awake();
}

void World::enable_behaviour(Behaviour& b) {
    b.m_enable_delivered = true;
    if (!b.m_started && !b.m_start_queued) {
        b.m_start_queued = true;
        m_start_queue.push_back(&b);
    }
    b.on_enable();
}

void World::disable_behaviour(Behaviour& b) {
    b.m_enable_delivered = false;
    b.on_disable();
}

// ---- messages -------------------------------------------------------------------------------

void World::send_message(std::string object_name, std::string method, std::string value) {
    m_message_queue.push_back({std::move(object_name), std::move(method), std::move(value)});
}

void World::queue_input(std::function<void()> event) { m_input_queue.push_back(std::move(event)); }

void World::dispatch_trigger_enter(GameObject& self, Collider& other) {
    if (!self.m_active_in_hierarchy) return;
    for (Behaviour* b : self.get_components<Behaviour>()) b->on_trigger_enter(other);
}

void World::dispatch_trigger_exit(GameObject& self, Collider& other) {
    if (!self.m_active_in_hierarchy) return;
    for (Behaviour* b : self.get_components<Behaviour>()) b->on_trigger_exit(other);
}

void World::dispatch_collision_enter(GameObject& self, const Collision& collision) {
    if (!self.m_active_in_hierarchy) return;
    for (Behaviour* b : self.get_components<Behaviour>()) b->on_collision_enter(collision);
}

void World::application_pause(bool paused) {
    for (std::size_t i = 0; i < m_behaviours.size(); ++i)
        if (Behaviour* b = m_behaviours[i]) b->on_application_pause(paused);
}

// ---- scenes ---------------------------------------------------------------------------------

void World::set_build_list(std::vector<SceneEntry> scenes) { m_build_list = std::move(scenes); }

int World::build_index_of(std::string_view name) const {
    for (std::size_t i = 0; i < m_build_list.size(); ++i)
        if (m_build_list[i].name == name) return int(i);
    return -1;
}

const std::string& World::scene_name_at(int build_index) const {
    static const std::string none;
    if (build_index < 0 || build_index >= int(m_build_list.size())) return none;
    return m_build_list[std::size_t(build_index)].name;
}

void World::load_first_scene() {
    if (m_build_list.empty()) {
        log_error("no scene in the build list; nothing to load");
        return;
    }
    do_load(0, LoadSceneMode::Single);
}

void World::load_scene(std::string_view name, LoadSceneMode mode) {
    const int index = build_index_of(name);
    if (index < 0) {
        log_error("Scene '" + std::string(name) +
                  "' couldn't be loaded because it has not been added to the build settings or the scene list.");
        return;
    }
    load_scene(index, mode);
}

void World::load_scene(int build_index, LoadSceneMode mode) {
    if (build_index < 0 || build_index >= int(m_build_list.size())) {
        log_error("Scene with build index " + std::to_string(build_index) +
                  " couldn't be loaded because it is not in the build list.");
        return;
    }
    m_sync_loads.push_back({build_index, mode, nullptr, 0});
}

std::shared_ptr<AsyncOperation> World::queue_async_load(int build_index, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    m_async_loads.push_back({build_index, mode, op, m_config.async_load_frames});
    return op;
}

std::shared_ptr<AsyncOperation> World::load_scene_async(std::string_view name, LoadSceneMode mode) {
    const int index = build_index_of(name);
    if (index < 0) {
        log_error("Scene '" + std::string(name) +
                  "' couldn't be loaded because it has not been added to the build settings or the scene list.");
        return nullptr;
    }
    return queue_async_load(index, mode);
}

std::shared_ptr<AsyncOperation> World::load_scene_async(int build_index, LoadSceneMode mode) {
    if (build_index < 0 || build_index >= int(m_build_list.size())) {
        log_error("Scene with build index " + std::to_string(build_index) +
                  " couldn't be loaded because it is not in the build list.");
        return nullptr;
    }
    return queue_async_load(build_index, mode);
}

std::shared_ptr<AsyncOperation> World::unload_scene_async(std::string_view name) {
    Scene* scene = get_scene_by_name(name);
    if (!scene) {
        log_error("Scene to unload is invalid: " + std::string(name));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    m_async_unloads.push_back({scene->m_handle, op});
    return op;
}

std::shared_ptr<AsyncOperation> World::unload_scene_async(int build_index) {
    Scene* scene = get_scene_by_build_index(build_index);
    if (!scene) {
        log_error("Scene to unload is invalid: build index " + std::to_string(build_index));
        return nullptr;
    }
    return unload_scene_async(scene->name());
}

void World::advance_async_loads() {
    if (!m_async_unloads.empty()) {
        std::vector<PendingUnload> unloads;
        unloads.swap(m_async_unloads);
        for (auto& u : unloads) {
            if (Scene* s = scene_by_handle(u.handle)) unload_scene(*s);
            u.operation->m_progress = 1;
            u.operation->m_done = true;
            u.operation->completed.raise(*u.operation);
        }
    }
    if (m_async_loads.empty()) return;
    std::vector<PendingLoad> loads;
    loads.swap(m_async_loads);
    std::vector<PendingLoad> still_loading;
    for (auto& l : loads) {
        const int total = std::max(1, m_config.async_load_frames);
        if (l.frames_left > 0) {
            --l.frames_left;
            l.operation->m_progress = float(0.9 * double(total - l.frames_left) / double(total + 1));
            still_loading.push_back(l);
            continue;
        }
        if (!l.operation->allow_scene_activation) {
            l.operation->m_progress = 0.9f;
            still_loading.push_back(l);
            continue;
        }
        do_load(l.build_index, l.mode);
        l.operation->m_progress = 1;
        l.operation->m_done = true;
        l.operation->completed.raise(*l.operation);
    }
    // Loads asked for while these took effect come after them.
    still_loading.insert(still_loading.end(), m_async_loads.begin(), m_async_loads.end());
    m_async_loads.swap(still_loading);
}

void World::do_load(int build_index, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        for (Scene* s : loaded_scenes()) unload_scene(*s);
        m_active_scene = nullptr;
    }
    auto owned = std::make_unique<Scene>();
    Scene& scene = *owned;
    scene.m_name = m_build_list[std::size_t(build_index)].name;
    scene.m_build_index = build_index;
    scene.m_handle = m_next_scene_handle++;
    m_scenes.push_back(std::move(owned));
    m_trace.record(TraceKind::SceneLoad, scene.m_name,
                   {std::to_string(build_index), mode == LoadSceneMode::Single ? "single" : "additive"});

    Scene* previous_building = m_building_scene;
    m_building_scene = &scene;
    const std::size_t mark = m_authored.size();
    ++m_authoring;
    m_build_list[std::size_t(build_index)].build(*this, scene);
    --m_authoring;
    m_building_scene = previous_building;
    scene.m_loaded = true;
    if (!m_active_scene) m_active_scene = &scene;

    // Every object of the scene turns active first, then every behaviour of it is created and
    // enabled, so creation calls find the whole scene; first frames come later.
    finish_authoring(mark);
    scene_loaded.raise(scene, mode);
}

void World::unload_scene(Scene& scene) {
    // Destroy calls may make new objects in this scene; they go too, before the scene does.
    for (int pass = 0; !scene.m_roots.empty(); ++pass) {
        if (pass == 64) {
            std::fprintf(stderr, "fatal: unloading scene '%s' never ends: its objects keep making new ones in their "
                                 "destroy calls\n", scene.m_name.c_str());
            std::abort();
        }
        // The list is taken out first, so no root has to be searched for in it as it goes.
        std::vector<GameObject*> roots;
        roots.swap(scene.m_roots);
        std::vector<std::shared_ptr<bool>> alive;
        alive.reserve(roots.size());
        for (GameObject* root : roots) alive.push_back(root->life_token());
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (*alive[i]) destroy_now(*roots[i]);
    }
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == m_scenes.end()) return;
    std::unique_ptr<Scene> owned = std::move(*it);
    m_scenes.erase(it);
    owned->m_loaded = false;
    if (m_active_scene == owned.get()) m_active_scene = m_scenes.empty() ? nullptr : m_scenes.front().get();
    m_trace.record(TraceKind::SceneUnload, owned->m_name);
    scene_unloaded.raise(*owned);
}

bool World::set_active_scene(Scene* scene) {
    if (!scene || !scene->m_loaded || scene->is_persistent()) return false;
    m_active_scene = scene;
    return true;
}

Scene* World::get_scene_by_name(std::string_view name) const {
    for (const auto& s : m_scenes)
        if (s->m_name == name) return s.get();
    return nullptr;
}

Scene* World::get_scene_by_build_index(int index) const {
    for (const auto& s : m_scenes)
        if (s->m_build_index == index) return s.get();
    return nullptr;
}

Scene* World::scene_by_handle(int handle) const {
    for (const auto& s : m_scenes)
        if (s->m_handle == handle) return s.get();
    return nullptr;
}

std::vector<Scene*> World::loaded_scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : m_scenes) out.push_back(s.get());
    return out;
}

// ---- time and services --------------------------------------------------------------------

void World::set_time_scale(double scale) {
    if (scale < 0) scale = 0;
    if (scale == m_time.m_time_scale) return;
    m_time.m_time_scale = scale;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", scale);
    m_trace.record(TraceKind::TimeScale, buf);
}

void World::set_frame_step(double seconds) {
    if (seconds > 0) m_time.m_frame_step = seconds;
}

SettingsStore& World::settings() {
    if (!m_settings) {
        std::fprintf(stderr, "fatal: this world has no data folder, so no settings store\n");
        std::abort();
    }
    return *m_settings;
}

Resources& World::resources() {
    if (!m_resources) m_resources = std::make_unique<Resources>(m_config.assets_folder / "Resources");
    return *m_resources;
}

WebClient& World::web() {
    if (!m_web) {
        WebRequestSettings settings;
        settings.local_folders = {m_folders.persistent, m_folders.streaming_assets};  // the only local reads
        m_web = std::make_unique<WebClient>(settings);
    }
    return *m_web;
}


}  // namespace engine
