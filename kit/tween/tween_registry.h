#pragma once
// The tween registry is the launch's list of running tweens and the one place that moves them:
// the world's late step calls tick() once a frame. It belongs to the kit; game code goes through
// tween.h and typewriter.h.
//
// Tweens are kept in start order, which is id order (ids only grow), so an id is found by binary
// search and the moving order is the start order. A tween started at any time goes to a pending
// list first and joins the moving ones at the start of the next late step, so neither list grows
// while the tweens are moved and callbacks can start tweens safely; cancelling only marks a tween,
// and ended tweens are swept out after the step. The registry is owned by the late-step
// subscription it makes on its world, so it goes with that world.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "kit/tween/tween.h"

namespace engine {
class AudioClip;
class AudioSource;
class Time;
class World;
}  // namespace engine

namespace kit::tween::detail {

enum class Property : unsigned char {
    LocalPosition,
    AnchoredPosition,
    LocalScale,
    PunchScale,
    GraphicAlpha,
    GroupAlpha,
    Typewriter,
};

struct TypewriterState {
    std::string text;
    // Byte offset just past each character (code point) of `text`.
    std::vector<std::size_t> ends;
    std::size_t shown = 0;
    double char_delay = 0;
    engine::Ref<engine::AudioSource> sound;
    std::shared_ptr<engine::AudioClip> clip;
};

// What few tweens carry, kept out of the record so that the records stay small.
struct TweenExtras {
    std::function<void()> on_complete;
    std::unique_ptr<TypewriterState> typing;
};

struct TweenRecord {
    std::uint64_t id = 0;
    engine::Ref<engine::Component> target;
    engine::ObjectId target_object = 0;  // the target's game object, for cancelling by object
    std::uint64_t start_frame = 0;       // the frame it was started in, in which it does not move
    double delay = 0;                    // seconds left before it starts
    double elapsed = 0;                  // seconds into the current play
    double duration = 0;
    engine::Vector3 from{};  // read when it starts; an alpha is in x
    engine::Vector3 to{};    // the end value, or a punch's amount
    int plays_left = 1;      // 0: without end
    Property property = Property::LocalPosition;
    Ease ease = Ease::Linear;
    Clock clock = Clock::Unscaled;
    Loop loop = Loop::Once;
    bool started = false;
    bool backwards = false;  // on the way back of a ping-pong
    bool ended = false;
    std::unique_ptr<TweenExtras> extras;
};

class TweenRegistry {
public:
    explicit TweenRegistry(const engine::World& world) : m_world(&world) {}

    // The running launch's registry, made and hooked onto its world's late step on first use;
    // nullptr with no world running.
    static TweenRegistry* current();
    // The same, but never made: nullptr when this launch has started no tween yet.
    static TweenRegistry* existing();

    // Starts a tween on `target` from the record's settings; gives its id.
    TweenId start(engine::Component& target, TweenRecord record, std::function<void()> on_complete);

    bool cancel(TweenId id);
    int cancel_object(engine::ObjectId object);
    bool running(TweenId id) const;
    bool tweening(engine::ObjectId object) const;
    std::size_t count() const;

    // Moves every tween by the frame's delta of its clock; the world's late step calls it.
    void tick(const engine::Time& time);

private:
    TweenRecord* find(TweenId id);
    const TweenRecord* find(TweenId id) const;

    const engine::World* m_world;
    std::vector<TweenRecord> m_moving;
    std::vector<TweenRecord> m_pending;
    std::uint64_t m_next_id = 1;
    bool m_sweep = false;  // some moving tween has ended since the last sweep
};

// Moves one typewriter by `dt` seconds past its start; true when its last character shows.
bool advance_typewriter(TweenRecord& record, double dt);

}  // namespace kit::tween::detail
