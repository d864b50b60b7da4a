#pragma once
// bubbleEffect makes its scene object pulse: from its first frame it shrinks to 0.9 times its
// scale over 0.6 s and grows back over 0.6 s, eased in and out, without end and whatever the time
// scale. The newest unlocked level's button carries an enabled one. Limit: the pulse starts from
// the scale the object has at its first frame and ends only with the object.

#include "engine/core/behaviour.h"
#include "kit/tween/tween.h"

namespace frontend {

class bubbleEffect : public engine::Behaviour {
public:
    static constexpr float Shrink = 0.9f;
    static constexpr double HalfBeat = 0.6;

    void start() override;

    // The pulse's tween, for as long as it runs.
    kit::tween::TweenId pulse() const { return m_pulse; }

private:
    kit::tween::TweenId m_pulse;
};

}  // namespace frontend
