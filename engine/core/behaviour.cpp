/*
 * Gives behaviours their routines, timed invocations and event connections, mostly by passing the
 * call to the world's schedulers with the behaviour as owner. Methods given by name to
 * start_routine are looked up in the table from methods(), which a class overrides to expose its
 * own.
 */
#include "engine/core/behaviour.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

// The default is one shared empty table, so a class without an override has no routine that can be
// started by name.
const MethodTable& Behaviour::methods() const {
    static const MethodTable empty;
    return empty;
}

void Behaviour::set_enabled(bool enabled) {
    // Setting the same value again stops here, so the world is told only of real switches.
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    world().on_behaviour_enabled_changed(*this);
}

void Behaviour::keep_connection(Connection connection) {
    // Subscriptions ended since (by identity or by their event) leave no trace behind.
    std::erase_if(m_connections, [](const Connection& c) { return !c.connected(); });
    m_connections.push_back(std::move(connection));
}

bool Behaviour::is_active_and_enabled() const { return m_enabled && game_object().active_in_hierarchy(); }

RoutineHandle Behaviour::start_routine(Routine routine) { return world().routines().start(*this, std::move(routine)); }

RoutineHandle Behaviour::start_routine(std::string_view method, const MethodArgument& argument) {
    const MethodTable::Entry* entry = methods().find(method);
    // An entry without `start` names a method that is not a routine, and is refused like an
    // unknown name.
    if (!entry || !entry->start) {
        log_error("routine '" + std::string(method) + "' is not a routine of '" + name() + "'; nothing started");
        return {};
    }
    Routine routine;
    // When the entry refuses the argument, the caller gets an empty handle.
    if (!entry->start(*this, argument, routine)) return {};
    // The name goes along so that stop_routine(method) can find this routine later.
    return world().routines().start(*this, std::move(routine), method);
}

void Behaviour::stop_routine(RoutineHandle handle) { world().routines().stop(*this, handle); }

void Behaviour::stop_routine(std::string_view method) { world().routines().stop_named(*this, method); }

void Behaviour::stop_all_routines() { world().routines().stop_all_of(*this); }

// A rate of 0 stands for a single call.
void Behaviour::invoke(std::string_view method, double delay) { invoke_repeating(method, delay, 0); }

void Behaviour::invoke_repeating(std::string_view method, double delay, double rate) {
    World& w = world();
    // Negative delays count as 0: at time 10, a delay of 1.5 gives 11.5 and a delay of -2 gives
    // 10.
    w.invocations().invoke(*this, std::string(method), w.time().time() + std::max(0.0, delay), rate);
}

void Behaviour::cancel_invoke() { world().invocations().cancel_all(*this); }
void Behaviour::cancel_invoke(std::string_view method) { world().invocations().cancel(*this, method); }
bool Behaviour::is_invoking() const { return world().invocations().is_invoking_any(*this); }
bool Behaviour::is_invoking(std::string_view method) const { return world().invocations().is_invoking(*this, method); }

}  // namespace engine
