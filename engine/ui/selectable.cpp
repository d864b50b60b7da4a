/*
 * Consults the canvas groups above the object only while the widget's own flag is set.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::is_interactable() const {
    return m_interactable && CanvasGroup::groups_allow_interaction(game_object());
}

}  // namespace engine
