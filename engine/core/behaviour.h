#pragma once
// A behaviour is game code attached to a game object. The runtime calls it at fixed moments, in
// this order: creation (awake) when its object is first active; on_enable / on_disable whenever
// the object or the behaviour is switched; start once before its first per-frame step, only while
// enabled; then update, late_update and fixed_update (physics step), trigger and collision
// callbacks; on_destroy when it goes, if it was created. Application pause/resume and quit too.
//
// A behaviour's routines stop when its object is deactivated or destroyed; its timed invocations
// keep running while the object is inactive and stop only when the behaviour goes or cancels them.
// Event subscriptions made through connect() belong to the behaviour and end when it is destroyed,
// right before its on_destroy, so none of its handlers runs from then on.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/method_table.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    bool enabled() const { return m_enabled; }
    void set_enabled(bool enabled);
    bool is_active_and_enabled() const;

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    // The per-frame steps. These do nothing and tell the frame loop so, which calls a step no more
    // for a behaviour whose class does not override it: an override calls the base's never.
    virtual void update() { m_idle_steps |= kIdleUpdate; }
    virtual void late_update() { m_idle_steps |= kIdleLateUpdate; }
    virtual void fixed_update() { m_idle_steps |= kIdleFixedUpdate; }
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_application_pause(bool) {}
    virtual void on_application_quit() {}

    // The methods this class exposes by name (invocations, routines by name, object messages).
    virtual const MethodTable& methods() const;

    // Routines. A routine cannot start on an inactive object (logged, nothing runs).
    RoutineHandle start_routine(Routine routine);
    RoutineHandle start_routine(std::string_view method, const MethodArgument& argument = {});
    void stop_routine(RoutineHandle handle);
    // Stops the routines this behaviour started by that name (by name, invocation or message).
    void stop_routine(std::string_view method);
    void stop_all_routines();

    // Timed invocations by method name, in scaled time. cancel_invoke() and is_invoking() without
    // a name mean every invocation of this behaviour; with a name, only those of that name (an
    // empty name matches none).
    void invoke(std::string_view method, double delay);
    void invoke_repeating(std::string_view method, double delay, double rate);
    void cancel_invoke();
    void cancel_invoke(std::string_view method);
    bool is_invoking() const;
    bool is_invoking(std::string_view method) const;

    // Subscribes a member of this behaviour to an event for as long as the behaviour lives:
    //     connect(Zelk_CanvasController::ShowPausePanel.sink(), &Zelk_CanvasController::ShowPauseInfo);
    template <typename T, typename R, typename... Params, typename... Args>
    void connect(EventSink<Args...> sink, R (T::*method)(Params...)) {
        keep_connection(sink.connect(self_as<T>(), method));
    }
    // Keeps a connection for as long as this behaviour lives.
    void keep_connection(Connection connection);
    // Ends the first subscription of that member to the event, if there is one.
    template <typename T, typename R, typename... Params, typename... Args>
    void disconnect(EventSink<Args...> sink, R (T::*method)(Params...)) {
        sink.disconnect(self_as<T>(), method);
    }

    // Whether this behaviour has had its creation call and its first-frame call.
    bool awoken() const { return m_awoken; }
    bool started() const { return m_started; }

private:
    friend class World;
    template <typename T>
    T* self_as() {
        static_assert(std::is_base_of_v<Behaviour, T>, "connect() takes a member of the behaviour's own class");
        T* self = dynamic_cast<T*>(this);
        if (!self) {
            std::fprintf(stderr, "fatal: connect() was given a member of a class this behaviour is not\n");
            std::abort();
        }
        return self;
    }
    // Whether the frame loop calls the per-frame steps. on_enable/on_disable are delivered at
    // once whenever the behaviour or its object switches, so "enable delivered" is "enabled and
    // active in hierarchy" whenever the loop looks, and the loop need not reach the game object.
    bool runs_frames() const { return m_started && m_enable_delivered; }
    static constexpr unsigned kIdleUpdate = 1, kIdleLateUpdate = 2, kIdleFixedUpdate = 4;
    // The per-frame steps in the order of the world's step lists (world.h), with their idle bits.
    enum Step : unsigned { kUpdateStep, kLateUpdateStep, kFixedUpdateStep, kStepCount };
    static constexpr unsigned kIdleBit[kStepCount] = {kIdleUpdate, kIdleLateUpdate, kIdleFixedUpdate};
    unsigned char m_idle_steps = 0;  // the steps found not overridden
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_start_queued = false;
    bool m_enable_delivered = false;           // on_enable was called and on_disable not yet
    std::size_t m_slot = 0;                    // index in the world's list of created behaviours
    std::size_t m_step_slot[kStepCount] = {};  // index in each of the world's step lists
    bool m_destroy_called = false;             // its object is going and it has had its calls
    std::vector<Connection> m_connections;     // subscriptions that end with the behaviour
};

}  // namespace engine
