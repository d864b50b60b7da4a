#include "engine/core/behaviour.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

const MethodTable& Behaviour::methods() const {
    static const MethodTable empty;
    return empty;
}

void Behaviour::set_enabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    world().on_behaviour_enabled_changed(*this);
}

bool Behaviour::is_active_and_enabled() const { return m_enabled && game_object().active_in_hierarchy(); }

RoutineHandle Behaviour::start_routine(Routine routine) { return world().start_routine(*this, std::move(routine)); }

RoutineHandle Behaviour::start_routine(std::string_view method, const std::string& argument) {
    const MethodTable::Entry* entry = methods().find(method);
    if (!entry || !entry->start) {
        log_error("routine '" + std::string(method) + "' is not a routine of '" + name() + "'; nothing started");
        return {};
    }
    return world().start_routine(*this, entry->start(*this, argument), method);
}

void Behaviour::stop_routine(RoutineHandle handle) { world().stop_routine(*this, handle); }

void Behaviour::stop_routine(std::string_view method) { world().stop_routines_named(*this, method); }

void Behaviour::stop_all_routines() { world().stop_routines_of(*this); }

void Behaviour::invoke(std::string_view method, double delay) { world().invoke(*this, std::string(method), delay, 0); }

void Behaviour::invoke_repeating(std::string_view method, double delay, double rate) {
    world().invoke(*this, std::string(method), delay, rate);
}

void Behaviour::cancel_invoke() { world().cancel_invoke(*this, {}); }
void Behaviour::cancel_invoke(std::string_view method) {
    if (!method.empty()) world().cancel_invoke(*this, method);
}
bool Behaviour::is_invoking(std::string_view method) const { return world().is_invoking(*this, method); }

}  // namespace engine
