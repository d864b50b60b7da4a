#pragma once
// A tween animates one value of a scene object from where it is to a given end over a duration:
// the local position of a transform, the anchored position of a rect transform, the local scale,
// a punch of the scale (out and back to where it was), or the alpha of a widget (image, text) or
// of a canvas group. Each tween has an id, an ease, an optional completion callback, a clock, an
// optional delay before it starts, and may loop or ping-pong. By default a tween follows unscaled
// time, so menus animate while the game is frozen at time scale 0; Clock::Scaled makes one stand
// still with the game instead.
//
//     using namespace kit::tween;
//     move_anchored(*header, {0, 0}, 0.45, TweenOptions().ease(Ease::OutElastic));
//     TweenId pulse = scale(button, button.local_scale() * 0.9f, 0.6,
//                           TweenOptions().ease(Ease::InOutSine).loop(Loop::PingPong));
//     fade(*loading_image, 1, 1.0, TweenOptions().on_complete([this] { ... }));
//     cancel(pulse);                    // or cancel(button.game_object()) for all of its tweens
//
// When tweens move. Every tween of a launch moves in one place of the frame, the kits' late step
// (World::late_update), which the frame loop raises at the start of its late phase: after the
// per-frame calls, the routines and the timed invocations, before the late per-frame calls. So
// whatever starts or cancels a tween in a frame has done so before tweens move, and late
// per-frame calls see the values of this frame. A tween started during a frame first moves in the
// next frame's late step, by that frame's delta of its clock: a tween of d seconds started at
// time t lands on its end value in the first frame whose clock reads t + d (plus its delay). Its
// start value is read when it first moves, after its delay, so a tween that follows another on
// the same value starts where that one left it. Tweens move in the order they were started; two
// on the same value both write it, the later one last.
//
// How tweens end. A tween ends when it reaches its end value (its callback then runs once, in the
// late step, right after that value is written), when it is cancelled (no callback; the value
// stays where it was), or when its target is destroyed: each late step checks the target's handle
// before anything else, so a destroyed target is never touched and its tweens end quietly, with
// no callback and no log line (a pulse that runs without end normally ends this way, when its
// scene goes). A tween that loops without end never calls back. Tweens of an inactive object go
// on moving. A callback may start tweens (they move from the next frame), cancel tweens (a
// cancelled one does not move again, not even later in the same late step) and destroy objects.
//
// Tweens belong to the launch that started them: they go with its world, and a later world of the
// same process starts with none. With no world running, a tween call does nothing and gives an
// invalid id. Limit: rotation, size and colours other than alpha are not tweened; an alpha is
// clamped to [0, 1] while it moves, so an overshooting ease flattens there.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/math.h"
#include "kit/tween/ease.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;
class Transform;
}  // namespace engine

namespace kit::tween {

// Which clock a tween follows.
enum class Clock : unsigned char {
    Unscaled,  // real frame time; goes on at time scale 0
    Scaled,    // game time; stands still at time scale 0
};

enum class Loop : unsigned char {
    Once,      // plays once and ends
    Restart,   // plays again from the start value each time
    PingPong,  // plays to the end value, back to the start value, and so on
};

// A tween's id: unique within its launch, never reused, so an id kept after its tween has ended
// (or been cancelled) never reaches another tween.
class TweenId {
public:
    constexpr TweenId() = default;
    constexpr explicit TweenId(std::uint64_t value) : m_value(value) {}
    constexpr std::uint64_t value() const { return m_value; }
    // False for the id of no tween.
    constexpr bool valid() const { return m_value != 0; }
    friend constexpr bool operator==(TweenId, TweenId) = default;
    friend constexpr auto operator<=>(TweenId, TweenId) = default;

private:
    std::uint64_t m_value = 0;
};

// How a tween goes, set by chained calls:
//     TweenOptions().ease(Ease::InOutSine).loop(Loop::PingPong).on_complete([] { ... })
class TweenOptions {
public:
    TweenOptions& ease(Ease ease) {
        m_ease = ease;
        return *this;
    }
    TweenOptions& clock(Clock clock) {
        m_clock = clock;
        return *this;
    }
    // Seconds of the tween's clock before it starts moving (and reads its start value).
    TweenOptions& delay(double seconds) {
        m_delay = seconds;
        return *this;
    }
    // With Restart or PingPong, `plays` is how many plays in all, each way of a ping-pong
    // counting as one (2 is there and back); 0 or less plays without end.
    TweenOptions& loop(Loop loop, int plays = 0) {
        m_loop = loop;
        m_plays = plays;
        return *this;
    }
    // Runs once when the tween reaches its end; never for a cancelled tween, one whose target was
    // destroyed, or one that loops without end.
    TweenOptions& on_complete(std::function<void()> callback) {
        m_on_complete = std::move(callback);
        return *this;
    }

    Ease ease() const { return m_ease; }
    Clock clock() const { return m_clock; }
    double delay() const { return m_delay; }
    Loop loop() const { return m_loop; }
    int plays() const { return m_plays; }
    const std::function<void()>& on_complete() const { return m_on_complete; }

private:
    Ease m_ease = Ease::Linear;
    Clock m_clock = Clock::Unscaled;
    double m_delay = 0;
    Loop m_loop = Loop::Once;
    int m_plays = 0;
    std::function<void()> m_on_complete;
};

// The local position of a transform.
TweenId move_local(engine::Transform& target, engine::Vector3 to, double duration, const TweenOptions& options = {});
// The anchored position of a user-interface element.
TweenId move_anchored(engine::RectTransform& target, engine::Vector2 to, double duration,
                      const TweenOptions& options = {});
// The local scale of a transform.
TweenId scale(engine::Transform& target, engine::Vector3 to, double duration, const TweenOptions& options = {});
// Swings the local scale out by `amount` (the first swing reaches about scale + amount) and back,
// a few times over the duration with less each time, ending on exactly the scale it started from.
// The ease, if any, bends the time of the swing.
TweenId punch_scale(engine::Transform& target, engine::Vector3 amount, double duration,
                    const TweenOptions& options = {});
// The alpha of a widget's colour (an image's, a text's).
TweenId fade(engine::Graphic& target, float to, double duration, const TweenOptions& options = {});
// The alpha of a canvas group, which multiplies that of every widget below it.
TweenId fade(engine::CanvasGroup& target, float to, double duration, const TweenOptions& options = {});

// Ends the tween (a typewriter too) without its callback; false when it is not running.
bool cancel(TweenId id);
// Ends every running tween of any component of `target`; gives how many.
int cancel(const engine::GameObject& target);

// True from the call that started it until it ends.
bool is_running(TweenId id);
// True while a tween of any component of `target` runs.
bool is_tweening(const engine::GameObject& target);
// Tweens of this launch that have not ended yet, started this frame included.
std::size_t running_count();

// The punch curve: 0 at 0 and at 1, +1 at the first swing (t = 0.1), then swings of alternating
// sign that die away.
float punch_curve(float t);

}  // namespace kit::tween
