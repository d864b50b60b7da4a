#include "game/frontend/bubble_effect.h"

#include "engine/core/transform.h"

namespace frontend {

void bubbleEffect::start() {
    engine::Transform& t = transform();
    // A ping-pong between the scale and 0.9 times it: down, then back up by 1/0.9, and so on.
    m_pulse = kit::tween::scale(
        t, t.local_scale() * Shrink, HalfBeat,
        kit::tween::TweenOptions().ease(kit::tween::Ease::InOutSine).loop(kit::tween::Loop::PingPong));
}

}  // namespace frontend
