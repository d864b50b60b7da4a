/*
 * Funnels value writes through set(), which clamps and rounds, drops a result equal to the stored
 * value, and stores before notifying. The range setters update their field first, then pass the
 * current value through set() again.
 */
#include "engine/ui/slider.h"

#include <cmath>

namespace engine {

float Slider::clamp_value(float value) const {
    float v = value;
    if (v < m_min)
        v = m_min;
    else if (v > m_max)
        v = m_max;
    // nearbyint rounds halves to even under the default rounding mode, as the engine's Round did.
    if (m_whole_numbers) v = std::nearbyint(v);
    return v;
}

void Slider::set(float value, Notify notify) {
    const float v = clamp_value(value);
    // Compared after clamping, so pushing past an end already reached raises nothing.
    if (v == m_value) return;
    m_value = v;
    if (notify == Notify::Listeners) onValueChanged.invoke(m_value);
}

void Slider::set_min_value(float min) {
    if (min == m_min) return;
    m_min = min;
    set(m_value, Notify::Listeners);
}

void Slider::set_max_value(float max) {
    if (max == m_max) return;
    m_max = max;
    set(m_value, Notify::Listeners);
}

void Slider::set_whole_numbers(bool on) {
    if (on == m_whole_numbers) return;
    m_whole_numbers = on;
    set(m_value, Notify::Listeners);
}

float Slider::normalized_value() const {
    // A near-empty range would otherwise divide by zero.
    if (std::fabs(m_max - m_min) < 1e-6f) return 0;
    return clamp01((m_value - m_min) / (m_max - m_min));
}

// With whole numbers on a 0 to 5 range, 0.5 gives 2.5, stored as 2.
void Slider::set_normalized_value(float fraction) { set_value(m_min + (m_max - m_min) * clamp01(fraction)); }

}  // namespace engine
