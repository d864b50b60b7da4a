#pragma once
// The base of every drawn widget (text, image, raw image): a colour with alpha, whether it takes
// part in press hit-testing (raycast target), and the behaviour's own enabled flag, which for a
// widget means drawn or not. Limit: nothing is drawn headless but screenshots
// (engine/ui/screenshot.h); otherwise the state is kept for game code, the dump and tests to read.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;

class Graphic : public Behaviour {
public:
    Color color() const { return m_color; }
    void set_color(Color color) { m_color = color; }
    float alpha() const { return m_color.a; }
    void set_alpha(float alpha) { m_color.a = alpha; }

    bool raycast_target() const { return m_raycast_target; }
    void set_raycast_target(bool on) { m_raycast_target = on; }

    // The nearest canvas on this object or above it, or nullptr.
    Canvas* canvas() const;

private:
    Color m_color = Color::white();
    bool m_raycast_target = true;
};

}  // namespace engine
