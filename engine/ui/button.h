#pragma once
// A button: a selectable whose click runs its onClick listeners. A click reaches the listeners only
// while the button's object is active in the hierarchy, the button is enabled and it is
// interactable (canvas groups included); otherwise it is dropped silently. Presses come through
// ui_input.h; game code may also call on_pointer_click directly.

#include "engine/ui/pointer_handlers.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    ButtonClickedEvent onClick{"Button.onClick"};

    void on_pointer_click(const PointerEventData& event) override;
};

}  // namespace engine
