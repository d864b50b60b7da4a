#pragma once
// BubbleFast pulses a button while it is enabled: its scale shrinks to 0.98 of what it is over
// 0.2 s, then grows back by 1/0.98 over 0.2 s, and so on without end (ease in-out sine, ignoring
// the time scale). Disabling it cancels both tweens where they stand.

#include "engine/core/behaviour.h"
#include "kit/tween/tween.h"

namespace gameplay {

class BubbleFast : public engine::Behaviour {
public:
    static constexpr float kShrink = 0.98f;
    static constexpr double kLegSeconds = 0.2;

    kit::tween::TweenId id1;  // the shrinking tween
    kit::tween::TweenId id2;  // the growing tween

    void on_enable() override;
    void on_disable() override;

private:
    void shrink();
    void grow();
};

}  // namespace gameplay
