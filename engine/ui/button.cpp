/*
 * Turns a delivered click into onClick calls, testing the button's state at that moment.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"

namespace engine {

void Button::on_pointer_click(const PointerEventData&) {
    if (!is_active_and_enabled() || !is_interactable()) return;
    onClick.invoke();
}

}  // namespace engine
