#include "engine/core/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/callback_guard.h"
#include "engine/core/collider.h"
#include "engine/core/launch_local.h"
#include "engine/core/log.h"

namespace engine {

namespace {
World* g_current = nullptr;
std::uint64_t g_last_launch_id = 0;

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

World::World(WorldConfig config)
    : m_config(std::move(config)),
      m_launch_id(++g_last_launch_id),
      m_random(m_config.seed),
      m_scenes(m_config.async_load_frames),
      m_routines(m_time) {
    if (g_current) {
        std::fprintf(stderr, "fatal: a second world was created while one is running; a launch is one world\n");
        std::abort();
    }
    m_time.m_frame_step = m_config.frame_step;
    m_trace.set_clock([this] { return Trace::Clock{m_time.m_frame, m_time.m_time, m_time.m_real_time}; });
    g_current = this;
}

World::~World() {
    // Teardown as at quit: every object goes with its disable and destroy calls, then the
    // routine frames, then the launch's statics and services. Destroy calls may make new objects
    // (in the scene being unloaded, or in the persistent scene once no other is left); they go
    // too, with their calls, until none come.
    for (Scene* scene : m_scenes.loaded_scenes()) unload_now(*scene);
    std::vector<GameObject*>& persistent = m_scenes.persistent_scene().m_roots;
    for (int pass = 0; !persistent.empty(); ++pass) {
        if (pass == 64) {
            std::fprintf(stderr,
                         "fatal: the launch never ends: its objects keep making new ones in their destroy calls\n");
            std::abort();
        }
        const std::vector<GameObject*> roots = persistent;
        std::vector<std::shared_ptr<bool>> alive;
        alive.reserve(roots.size());
        for (GameObject* root : roots) alive.push_back(root->life_token());
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (*alive[i]) destroy_now(*roots[i]);
    }
    flush_destroyed();
    m_routines.destroy_all();
    m_objects.clear();
    detail::reset_launch_locals();
    m_services.clear();
    g_current = nullptr;
}

// ---- the frame loop ---------------------------------------------------------------------

void World::step_frame() {
    // 1. Time. The unscaled step is fixed, so a session replays exactly; scaled time stands
    //    still while the time scale is 0.
    advance_clocks();

    // 2. Asynchronous scene loads that finished take effect; their behaviours are created and
    //    enabled here, before any of them reaches its first frame in step 3.
    flush_async_scene_operations();

    // 3. First-frame calls, for every behaviour enabled since the last frame.
    flush_first_frames();

    // 4. Physics steps in fixed scaled time; none while the game is frozen. Routines waiting
    //    for a physics step resume after each one.
    flush_physics_steps();

    // 5. Interface events and object messages queued since the last frame (the host's answers
    //    once they are due). Work queued while they are delivered waits for the next frame.
    flush_input_and_messages();

    // 6. Per-frame calls; then outside work that finishes between frames (web transfers), so a
    //    routine waiting on it resumes this frame; then routines whose wait is over; then timed
    //    invocations that are due.
    flush_per_frame_calls();
    m_services.run_before_routines();
    m_routines.resume_due();
    flush_invocations();

    // 7. The kits' late step, then the late per-frame calls. Tweens move here, after everything
    //    that may start or cancel one this frame, and before the late calls, so those see this
    //    frame's animated values and may still have the last word on them.
    m_late_update.raise_guarded("late_update");
    flush_late_per_frame_calls();

    // 8. End of frame: routines waiting for it resume, synchronous scene loads asked for this
    //    frame happen, then destroyed objects go. This comes last because anything that destroys
    //    an object earlier in the frame may still expect to use it until the frame is over.
    flush_end_of_frame();
}

void World::run_frames(int count) {
    for (int i = 0; i < count; ++i) step_frame();
}

void World::run_seconds(double seconds) {
    const double until = m_time.m_real_time + seconds - kTimeEpsilon;
    while (m_time.m_real_time < until) step_frame();
}

void World::advance_clocks() {
    m_frame_start_real_time = m_time.m_real_time;
    m_time.m_frame++;
    m_time.m_unscaled_delta = m_time.m_frame_step;
    m_time.m_delta = m_time.m_frame_step * m_time.m_time_scale;
    if (m_config.max_frame_delta > 0) m_time.m_delta = std::min(m_time.m_delta, m_config.max_frame_delta);
    m_time.m_time += m_time.m_delta;
    m_time.m_unscaled_time += m_time.m_unscaled_delta;
    m_time.m_real_time += m_time.m_unscaled_delta;
}

template <typename Call>
void World::run_step(Behaviour::Step step, const char* name, Call call) {
    std::vector<Behaviour*>& list = m_step_lists[step];
    const unsigned idle = Behaviour::kIdleBit[step];
    // By index: behaviours created by these calls join the list as it is walked (they have had no
    // first frame yet, so they are passed over).
    for (std::size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b || !b->runs_frames()) continue;
        call_guarded(*b, name, [&call, b] { call(*b); });
        // The base class's step marks itself idle: that behaviour leaves the list for good. One
        // that the call destroyed has left it already, and is not read.
        if (list[i] == b && (b->m_idle_steps & idle)) {
            list[i] = nullptr;
            m_step_lists_dirty = true;
        }
    }
}

void World::compact_behaviour_lists() {
    if (m_behaviours_dirty) {
        std::erase(m_behaviours, nullptr);
        for (std::size_t i = 0; i < m_behaviours.size(); ++i) m_behaviours[i]->m_slot = i;
        m_behaviours_dirty = false;
    }
    if (m_step_lists_dirty) {
        for (unsigned step = 0; step < Behaviour::kStepCount; ++step) {
            std::vector<Behaviour*>& list = m_step_lists[step];
            std::erase(list, nullptr);
            for (std::size_t i = 0; i < list.size(); ++i) list[i]->m_step_slot[step] = i;
        }
        m_step_lists_dirty = false;
    }
}

void World::flush_async_scene_operations() {
    for (auto& unload : m_scenes.take_async_unloads()) {
        if (Scene* s = m_scenes.scene_by_handle(unload.handle)) unload_now(*s);
        SceneManager::complete(*unload.operation);
    }
    for (auto& load : m_scenes.take_finished_async_loads()) {
        load_now(load.build_index, load.mode);
        SceneManager::complete(*load.operation);
    }
}

void World::flush_first_frames() {
    if (m_start_queue.empty()) return;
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
            call_guarded(*b, "start", [b] { b->start(); });
        }
    }
}

void World::flush_physics_steps() {
    const double fixed = m_time.m_fixed_delta;
    m_time.m_fixed_accumulator += m_time.m_delta;
    const double frame_delta = m_time.m_delta;
    while (m_time.m_fixed_accumulator + kTimeEpsilon >= fixed) {
        m_time.m_fixed_accumulator -= fixed;
        m_time.m_delta = fixed;  // inside a physics step, the step is the frame's delta
        run_step(Behaviour::kFixedUpdateStep, "fixed_update", [](Behaviour& b) { b.fixed_update(); });
        m_physics_step.raise_guarded("physics_step", fixed);
        m_routines.resume_waiting_for(WaitKind::FixedStep);
    }
    m_time.m_delta = frame_delta;
}

void World::flush_input_and_messages() {
    for (auto& event : m_messages.take_input()) {
        try {
            event();
        } catch (const std::exception& e) {
            log_error(std::string("an input event threw: ") + e.what());
        } catch (...) {
            log_error("an input event threw an exception that is no std::exception");
        }
    }
    for (const ObjectMessage& m : m_messages.take_due(m_frame_start_real_time)) deliver_message(m);
}

void World::flush_per_frame_calls() {
    run_step(Behaviour::kUpdateStep, "update", [](Behaviour& b) { b.update(); });
}

void World::flush_invocations() {
    m_invocations.run_due(m_time.m_time, [](Behaviour& owner, const std::string& method) {
        const MethodTable::Entry* entry = owner.methods().find(method);
        if (!entry) {
            log_error("Trying to Invoke method: " + owner.name() + "." + method + " couldn't be called.");
            return;
        }
        if (entry->call)
            call_guarded(owner, method, [&] { entry->call(owner, {}); });
        else if (owner.game_object().active_in_hierarchy())
            owner.start_routine(method);
    });
}

void World::flush_late_per_frame_calls() {
    run_step(Behaviour::kLateUpdateStep, "late_update", [](Behaviour& b) { b.late_update(); });
}

void World::flush_end_of_frame() {
    m_routines.resume_waiting_for(WaitKind::EndOfFrame);
    for (const auto& load : m_scenes.take_sync_loads()) load_now(load.build_index, load.mode);
    for (auto& d : m_delayed_destroys) {
        if (*d.alive && d.due <= m_time.m_time + kTimeEpsilon) {
            destroy(*d.object);
            d.alive = std::make_shared<bool>(false);
        }
    }
    std::erase_if(m_delayed_destroys, [](const DelayedDestroy& d) { return !*d.alive; });
    flush_destroyed();
    compact_behaviour_lists();
    m_services.run_at_end_of_frame();
}

// ---- messages -------------------------------------------------------------------------------

void World::send_message(std::string object_name, std::string method, std::string value) {
    m_messages.send({std::move(object_name), std::move(method), std::move(value)}, m_time.m_real_time);
}

void World::send_message_at(double due, std::string object_name, std::string method, std::string value) {
    m_messages.send_at({std::move(object_name), std::move(method), std::move(value)}, due);
}

void World::deliver_message(const ObjectMessage& m) {
    GameObject* target = find(m.object);
    bool listed = false;
    if (target)
        for (Behaviour* b : target->get_components<Behaviour>())
            if (b->methods().find(m.method)) listed = true;
    m_trace.record(TraceKind::ObjectMessage, m.method, {m.object, m.value}, {},
                   listed ? TraceOutcome::Ok : TraceOutcome::Failed);
    if (!target) {
        log_warning("SendMessage: object " + m.object + " not found!");
        return;
    }
    target->send_message(m.method, m.value);
}

void World::dispatch_trigger_enter(GameObject& self, Collider& other) {
    if (!self.m_active_in_hierarchy) return;
    for (Behaviour* b : self.get_components<Behaviour>())
        call_guarded(*b, "on_trigger_enter", [&] { b->on_trigger_enter(other); });
}

void World::dispatch_trigger_exit(GameObject& self, Collider& other) {
    if (!self.m_active_in_hierarchy) return;
    for (Behaviour* b : self.get_components<Behaviour>())
        call_guarded(*b, "on_trigger_exit", [&] { b->on_trigger_exit(other); });
}

void World::dispatch_collision_enter(GameObject& self, const Collision& collision) {
    if (!self.m_active_in_hierarchy) return;
    for (Behaviour* b : self.get_components<Behaviour>())
        call_guarded(*b, "on_collision_enter", [&] { b->on_collision_enter(collision); });
}

void World::pause_application() {
    for (std::size_t i = 0; i < m_behaviours.size(); ++i)
        if (Behaviour* b = m_behaviours[i])
            call_guarded(*b, "on_application_pause", [b] { b->on_application_pause(true); });
}

void World::resume_application() {
    for (std::size_t i = 0; i < m_behaviours.size(); ++i)
        if (Behaviour* b = m_behaviours[i])
            call_guarded(*b, "on_application_pause", [b] { b->on_application_pause(false); });
}

// ---- scenes ---------------------------------------------------------------------------------

void World::load_first_scene() {
    if (m_scenes.scene_count_in_build_settings() == 0) {
        log_error("no scene in the build list; nothing to load");
        return;
    }
    load_now(0, LoadSceneMode::Single);
}

void World::load_now(int build_index, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single)
        for (Scene* s : m_scenes.loaded_scenes()) unload_now(*s);
    Scene& scene = m_scenes.open_scene(build_index);
    m_trace.record(TraceKind::SceneLoad, scene.name(),
                   {std::to_string(build_index), mode == LoadSceneMode::Single ? "single" : "additive"});

    Scene* previous_building = m_building_scene;
    m_building_scene = &scene;
    const std::size_t mark = m_authored.size();
    ++m_authoring;
    m_scenes.entry_at(build_index).build(*this, scene);
    --m_authoring;
    m_building_scene = previous_building;
    m_scenes.mark_loaded(scene);

    // Every object of the scene turns active first, then every behaviour of it is created and
    // enabled, so creation calls find the whole scene; first frames come later.
    finish_authoring(mark);
    m_scene_loaded.raise_guarded("scene_loaded", scene, mode);
}

void World::unload_now(Scene& scene) {
    // Destroy calls may make new objects in this scene; they go too, before the scene does.
    for (int pass = 0; !scene.m_roots.empty(); ++pass) {
        if (pass == 64) {
            std::fprintf(stderr,
                         "fatal: unloading scene '%s' never ends: its objects keep making new ones in their "
                         "destroy calls\n",
                         scene.name().c_str());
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
    std::unique_ptr<Scene> closed = m_scenes.close_scene(scene);
    if (!closed) return;
    m_trace.record(TraceKind::SceneUnload, closed->name());
    m_scene_unloaded.raise_guarded("scene_unloaded", *closed);
}

// ---- time -----------------------------------------------------------------------------------

void World::set_time_scale(double scale) {
    char buf[96];
    if (!(scale >= 0)) {
        std::snprintf(buf, sizeof buf, "Time scale %g is out of range: it must be 0 or more; it stays %g", scale,
                      m_time.m_time_scale);
        log_error(buf);
        return;
    }
    if (scale == m_time.m_time_scale) return;
    m_time.m_time_scale = scale;
    std::snprintf(buf, sizeof buf, "%g", scale);
    m_trace.record(TraceKind::TimeScale, buf);
}

void World::set_frame_step(double seconds) {
    if (seconds > 0) m_time.m_frame_step = seconds;
}

}  // namespace engine
