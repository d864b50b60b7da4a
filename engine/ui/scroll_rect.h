#pragma once
// A scroll rect (the scroll view's component): a content rectangle moved inside a viewport, along
// the axes that are enabled. The position is kept normalised, 0..1 per axis (0 = left / bottom),
// clamped on every write; onValueChanged is raised when it changes. Limit: no layout or inertia;
// the content is not moved, only the normalised position is kept.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ScrollRect : public Behaviour {
public:
    UiEvent<Vector2> onValueChanged{"ScrollRect.onValueChanged"};

    // The scrolled content, or nullptr when unset or destroyed.
    RectTransform* content() const { return m_content.get(); }
    void set_content(RectTransform* content) { m_content = content; }
    RectTransform* viewport() const { return m_viewport.get(); }
    void set_viewport(RectTransform* viewport) { m_viewport = viewport; }

    bool horizontal() const { return m_horizontal; }
    void set_horizontal(bool on) { m_horizontal = on; }
    bool vertical() const { return m_vertical; }
    void set_vertical(bool on) { m_vertical = on; }

    Vector2 normalized_position() const { return m_position; }
    void set_normalized_position(Vector2 position);
    float horizontal_normalized_position() const { return m_position.x; }
    void set_horizontal_normalized_position(float x) { set_normalized_position({x, m_position.y}); }
    float vertical_normalized_position() const { return m_position.y; }
    void set_vertical_normalized_position(float y) { set_normalized_position({m_position.x, y}); }

private:
    Ref<RectTransform> m_content;
    Ref<RectTransform> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    Vector2 m_position{0, 1};  // a fresh view shows the top of its content
};

}  // namespace engine
