/*
 * Runs the pulse as two tweens that start each other: the completion callback of one leg begins
 * the other, so no per-frame update is needed. Each callback holds a Ref and goes on only while
 * the component still exists and is active and enabled.
 */
#include "game/gameplay/bubble_fast.h"

#include "engine/core/transform.h"
#include "kit/tween/ease.h"

namespace gameplay {

void BubbleFast::on_enable() { shrink(); }

void BubbleFast::on_disable() {
    kit::tween::cancel(id1);
    kit::tween::cancel(id2);
}

// Each leg starts from the scale the last one left, so the pulse keeps its size.
void BubbleFast::shrink() {
    engine::Ref<BubbleFast> self = this;
    id1 = kit::tween::scale(transform(), transform().local_scale() * kShrink, kLegSeconds,
                            kit::tween::TweenOptions().ease(kit::tween::Ease::InOutSine).on_complete([self] {
                                if (self && self->is_active_and_enabled()) self->grow();
                            }));
}

void BubbleFast::grow() {
    engine::Ref<BubbleFast> self = this;
    // Dividing by kShrink undoes the other leg: a scale of 1 goes to 0.98 and back to 1.
    id2 = kit::tween::scale(transform(), transform().local_scale() * (1 / kShrink), kLegSeconds,
                            kit::tween::TweenOptions().ease(kit::tween::Ease::InOutSine).on_complete([self] {
                                if (self && self->is_active_and_enabled()) self->shrink();
                            }));
}

}  // namespace gameplay
