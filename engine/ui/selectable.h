#pragma once
// The base of the widgets a player operates (button, toggle, slider): whether it is interactable.
// A selectable is interactable only when its own flag is set and every enabled canvas group above
// it allows interaction (up to a group that ignores its parents). Limit: there is no navigation
// between selectables and no visual transition; target_graphic is only recorded.
// A selectable takes pointer down and up itself (its pressed state), so a press on a widget never
// falls through to a pointer handler on an object behind it, interactable or not.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    // Headless there is no pressed look to show; derived widgets may react.
    void on_pointer_down(const PointerEventData&) override {}
    void on_pointer_up(const PointerEventData&) override {}

    // The widget's own flag.
    bool interactable() const { return m_interactable; }
    void set_interactable(bool on) { m_interactable = on; }
    // The flag combined with the canvas groups above the object.
    bool is_interactable() const;

    Graphic* target_graphic() const { return m_target_graphic.get(); }
    void set_target_graphic(Graphic* graphic) { m_target_graphic = graphic; }

private:
    bool m_interactable = true;
    Ref<Graphic> m_target_graphic;
};

}  // namespace engine
