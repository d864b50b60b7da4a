/*
 * Turns the public tween calls into records for the current world's registry, which does the
 * moving. Starting calls all go through start(), which may create the registry; cancelling and
 * asking use only one that already exists, so they never create it. punch_curve() is separate, a
 * pure function giving the swing of a punch.
 */
#include "kit/tween/tween.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "kit/tween/tween_registry.h"

namespace kit::tween {

namespace {

using detail::Property;
using detail::TweenRecord;
using detail::TweenRegistry;

// The property must fit the target's real type, because the registry casts the component by
// property alone; the typed functions below keep the two paired. The start value is left unset,
// since it is read on the first move.
TweenId start(engine::Component& target, Property property, engine::Vector3 to, double duration,
              const TweenOptions& options) {
    TweenRegistry* registry = TweenRegistry::current();
    if (!registry) return {};
    TweenRecord r;
    r.property = property;
    r.to = to;
    r.duration = duration;
    r.delay = options.delay();
    r.ease = options.ease();
    r.clock = options.clock();
    r.loop = options.loop();
    // Zero stands for playing without end, so negative counts are folded into it. The registry
    // sets this to 1 for Loop::Once.
    r.plays_left = options.plays() > 0 ? options.plays() : 0;
    return registry->start(target, std::move(r), options.on_complete());
}

}  // namespace

TweenId move_local(engine::Transform& target, engine::Vector3 to, double duration, const TweenOptions& options) {
    return start(target, Property::LocalPosition, to, duration, options);
}

TweenId move_anchored(engine::RectTransform& target, engine::Vector2 to, double duration, const TweenOptions& options) {
    return start(target, Property::AnchoredPosition, {to.x, to.y, 0}, duration, options);
}

TweenId scale(engine::Transform& target, engine::Vector3 to, double duration, const TweenOptions& options) {
    return start(target, Property::LocalScale, to, duration, options);
}

TweenId punch_scale(engine::Transform& target, engine::Vector3 amount, double duration, const TweenOptions& options) {
    // Here the record's end value holds the size of the swing, not a scale to arrive at.
    return start(target, Property::PunchScale, amount, duration, options);
}

TweenId fade(engine::Graphic& target, float to, double duration, const TweenOptions& options) {
    // Alpha travels in x alone; y and z are unused.
    return start(target, Property::GraphicAlpha, {to, 0, 0}, duration, options);
}

TweenId fade(engine::CanvasGroup& target, float to, double duration, const TweenOptions& options) {
    return start(target, Property::GroupAlpha, {to, 0, 0}, duration, options);
}

bool cancel(TweenId id) {
    TweenRegistry* registry = TweenRegistry::existing();
    // The record is only marked as ended here and is removed in a later sweep, so cancelling from
    // inside a callback does not disturb the list being walked.
    return registry && id.valid() && registry->cancel(id);
}

int cancel(const engine::GameObject& target) {
    TweenRegistry* registry = TweenRegistry::existing();
    return registry ? registry->cancel_object(target.instance_id()) : 0;
}

bool is_running(TweenId id) {
    TweenRegistry* registry = TweenRegistry::existing();
    return registry && id.valid() && registry->running(id);
}

bool is_tweening(const engine::GameObject& target) {
    TweenRegistry* registry = TweenRegistry::existing();
    return registry && registry->tweening(target.instance_id());
}

std::size_t running_count() {
    TweenRegistry* registry = TweenRegistry::existing();
    return registry ? registry->count() : 0;
}

// An eased time at or beyond either end gives 0, so an overshooting ease holds the scale at its
// start there.
float punch_curve(float t) {
    // Five half swings, the first peaking at t = 0.1, under an envelope that falls to nothing at
    // the end and is scaled to be 1 at that first peak.
    constexpr float swings = 5;
    constexpr float first_peak = 1 / (2 * swings);
    // The envelope's raw height at the first peak, 0.9 * 0.9 = 0.81. Dividing by it gives exactly
    // the full amount at t = 0.1, and about -0.49 / 0.81 = -0.6 at t = 0.3.
    constexpr float norm = (1 - first_peak) * (1 - first_peak);
    if (!(t > 0) || t >= 1) return 0;
    const float envelope = (1 - t) * (1 - t) / norm;
    return std::sin(std::numbers::pi_v<float> * swings * t) * envelope;
}

}  // namespace kit::tween
