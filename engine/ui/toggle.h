#pragma once
// A toggle: an on/off selectable. A click flips it; set_is_on changes it and raises onValueChanged
// with the new state only when the state really changes; set_is_on_without_notify changes it
// silently. In a toggle group, turning one on turns the others off (each raising its own event),
// and a group that does not allow switching off keeps its last toggle on.

#include "engine/core/object.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged{"Toggle.onValueChanged"};

    bool is_on() const { return m_is_on; }
    void set_is_on(bool on) { set(on, Notify::Listeners); }
    void set_is_on_without_notify(bool on) { set(on, Notify::Nobody); }

    ToggleGroup* group() const { return m_group.get(); }
    // Joins a group (nullptr leaves it). A toggle that is on joining a group turns the others off.
    void set_group(ToggleGroup* group);

    // A click: flips the toggle, only while active, enabled and interactable.
    void on_pointer_click(const PointerEventData& event) override;

protected:
    void on_destroy() override;

private:
    friend class ToggleGroup;
    void set(bool on, Notify notify);

    bool m_is_on = true;
    Ref<ToggleGroup> m_group;
};

}  // namespace engine
