#pragma once
// An outline effect on the text or image of the same object: a colour and a distance in the two
// axes. As a behaviour it can be switched off without removing it. Limit: only screenshots draw
// the effect (engine/ui/screenshot.h).

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class Outline : public Behaviour {
public:
    Color effect_color() const { return m_color; }
    void set_effect_color(Color color) { m_color = color; }
    Vector2 effect_distance() const { return m_distance; }
    void set_effect_distance(Vector2 distance) { m_distance = distance; }
    // Whether the outline's alpha is multiplied by the graphic's.
    bool use_graphic_alpha() const { return m_use_graphic_alpha; }
    void set_use_graphic_alpha(bool on) { m_use_graphic_alpha = on; }

private:
    Color m_color{0, 0, 0, 0.5f};
    Vector2 m_distance{1, -1};
    bool m_use_graphic_alpha = true;
};

}  // namespace engine
