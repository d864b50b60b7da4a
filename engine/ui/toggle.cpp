/*
 * Clicks and both setters go through set, which applies the group's rules, stores the state, tells
 * the group and then raises the event, while set_group and on_destroy keep the group's
 * registration in step.
 */
#include "engine/ui/toggle.h"

#include "engine/core/game_object.h"
#include "engine/ui/toggle_group.h"

namespace engine {

void Toggle::set(bool on, Notify notify) {
    if (m_is_on == on) return;
    ToggleGroup* group = m_group.get();
    // Group rules hold only while both sides are active and enabled; otherwise the toggle switches
    // freely.
    const bool group_acts = group && group->is_active_and_enabled() && is_active_and_enabled();
    // The last toggle that is on in a group that must keep one stays on.
    if (group_acts && !on && !group->allow_switch_off()) {
        bool another_on = false;
        for (Toggle* t : group->active_toggles())
            if (t != this) another_on = true;
        if (!another_on) return;
    }
    // Stored before the group and listeners are called, so they read the new state.
    m_is_on = on;
    if (group_acts && on) group->notify_toggle_on(*this, notify);
    if (notify == Notify::Listeners) onValueChanged.invoke(m_is_on);
}

void Toggle::set_group(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.get()) old->unregister_toggle(*this);
    m_group = group;
    if (!group) return;
    group->register_toggle(*this);
    if (m_is_on && group->is_active_and_enabled() && is_active_and_enabled())
        group->notify_toggle_on(*this, Notify::Listeners);
}

void Toggle::on_pointer_click(const PointerEventData&) {
    if (!is_active_and_enabled() || !is_interactable()) return;
    set_is_on(!m_is_on);
}

void Toggle::on_destroy() {
    if (ToggleGroup* group = m_group.get()) group->unregister_toggle(*this);
    m_group.reset();
}

}  // namespace engine
