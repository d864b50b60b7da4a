/*
 * Clamps each axis, then stores the position before raising the event, so listeners read the new
 * one.
 */
#include "engine/ui/scroll_rect.h"

namespace engine {

void ScrollRect::set_normalized_position(Vector2 position) {
    const Vector2 clamped{clamp01(position.x), clamp01(position.y)};
    if (clamped == m_position) return;
    m_position = clamped;
    onValueChanged.invoke(m_position);
}

}  // namespace engine
