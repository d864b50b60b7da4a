#pragma once
// A slider: a value between a minimum and a maximum. Every write is clamped to [min, max] and, with
// whole numbers, rounded (halves to even); onValueChanged is raised with the new value only when the
// stored value really changes. Changing min, max or whole numbers re-applies the value (raising the
// event if that moves it). Limit: no drag geometry; a drag is a set_value (see ui_input.h).

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Slider : public Selectable {
public:
    UiEvent<float> onValueChanged{"Slider.onValueChanged"};

    float min_value() const { return m_min; }
    void set_min_value(float min);
    float max_value() const { return m_max; }
    void set_max_value(float max);
    bool whole_numbers() const { return m_whole_numbers; }
    void set_whole_numbers(bool on);

    float value() const { return m_value; }
    void set_value(float value) { set(value, Notify::Listeners); }
    void set_value_without_notify(float value) { set(value, Notify::Nobody); }
    // The value as a fraction of the range, 0 when the range is empty.
    float normalized_value() const;
    void set_normalized_value(float fraction);

private:
    void set(float value, Notify notify);
    float clamp_value(float value) const;

    float m_min = 0;
    float m_max = 1;
    bool m_whole_numbers = false;
    float m_value = 0;
};

}  // namespace engine
