#pragma once
// A toggle group keeps at most one of its toggles on: when one turns on, the group turns the others
// off. With allow_switch_off false (the default) the toggle that is on cannot be turned off by
// itself, so the group always keeps one on once any is. A disabled or inactive group does nothing.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
public:
    bool allow_switch_off() const { return m_allow_switch_off; }
    void set_allow_switch_off(bool on) { m_allow_switch_off = on; }

    bool any_toggles_on() const;
    // The live toggles of the group that are on.
    std::vector<Toggle*> active_toggles() const;
    std::vector<Toggle*> toggles() const;

    // Turns every other toggle of the group off; called by a toggle turning on.
    void notify_toggle_on(Toggle& toggle, Notify notify);

private:
    friend class Toggle;
    void register_toggle(Toggle& toggle);
    void unregister_toggle(Toggle& toggle);

    bool m_allow_switch_off = false;
    std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace engine
