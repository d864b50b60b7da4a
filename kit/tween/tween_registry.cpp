#include "kit/tween/tween_registry.h"

#include <algorithm>
#include <utility>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace kit::tween::detail {

namespace {

// The same tolerance as the frame loop's waits: sixty steps of 1/60 s add up to a second.
constexpr double time_epsilon = 1e-9;

// The launch's registry. The world owns it through its late-step subscription, so this lapses
// when that world goes, and a later world (even one built at the same address) makes its own.
std::weak_ptr<TweenRegistry> g_registry;

engine::Vector3 read_value(const TweenRecord& r, engine::Component& target) {
    switch (r.property) {
        case Property::LocalPosition: return static_cast<engine::Transform&>(target).local_position();
        case Property::AnchoredPosition: {
            const engine::Vector2 p = static_cast<engine::RectTransform&>(target).anchored_position();
            return {p.x, p.y, 0};
        }
        case Property::LocalScale:
        case Property::PunchScale: return static_cast<engine::Transform&>(target).local_scale();
        case Property::GraphicAlpha: return {static_cast<engine::Graphic&>(target).alpha(), 0, 0};
        case Property::GroupAlpha: return {static_cast<engine::CanvasGroup&>(target).alpha(), 0, 0};
        case Property::Typewriter: break;
    }
    return {};
}

// Writes the value at `share` of the way (the eased progress).
void write_value(const TweenRecord& r, engine::Component& target, float share) {
    const engine::Vector3 value = r.from + (r.to - r.from) * share;
    switch (r.property) {
        case Property::LocalPosition: static_cast<engine::Transform&>(target).set_local_position(value); break;
        case Property::AnchoredPosition:
            static_cast<engine::RectTransform&>(target).set_anchored_position({value.x, value.y});
            break;
        case Property::LocalScale: static_cast<engine::Transform&>(target).set_local_scale(value); break;
        case Property::PunchScale:
            static_cast<engine::Transform&>(target).set_local_scale(r.from + r.to * punch_curve(share));
            break;
        case Property::GraphicAlpha: static_cast<engine::Graphic&>(target).set_alpha(engine::clamp01(value.x)); break;
        case Property::GroupAlpha: static_cast<engine::CanvasGroup&>(target).set_alpha(value.x); break;
        case Property::Typewriter: break;
    }
}

// Moves one tween by `dt` seconds of its clock; true when it has reached its end.
bool advance(TweenRecord& r, engine::Component& target, double dt) {
    if (r.delay > 0) {
        r.delay -= dt;
        if (r.delay > time_epsilon) return false;
        dt = std::max(0.0, -r.delay);  // what the frame had left after the delay counts already
        r.delay = 0;
    }
    if (r.property == Property::Typewriter) {
        r.started = true;
        return advance_typewriter(r, dt);
    }
    if (!r.started) {
        r.started = true;
        r.from = read_value(r, target);
    }
    r.elapsed += dt;
    while (r.elapsed + time_epsilon >= r.duration) {
        if (r.loop == Loop::Once || r.plays_left == 1) {
            write_value(r, target, r.backwards ? 0.0f : 1.0f);
            return true;
        }
        if (r.plays_left > 1) --r.plays_left;
        if (r.loop == Loop::PingPong) r.backwards = !r.backwards;
        // A looping tween of no length would never leave this loop: one play per frame.
        if (r.duration <= time_epsilon) {
            r.elapsed = 0;
            break;
        }
        r.elapsed -= r.duration;  // the next play keeps the overshoot, so loops do not drift
    }
    float progress = r.duration > time_epsilon ? static_cast<float>(r.elapsed / r.duration) : 0.0f;
    if (r.backwards) progress = 1 - progress;
    write_value(r, target, evaluate(r.ease, progress));
    return false;
}

auto by_id(TweenId id) {
    return [v = id.value()](const TweenRecord& r) { return r.id < v; };
}

template <typename List>
auto* find_in(List& list, TweenId id) {
    auto it = std::partition_point(list.begin(), list.end(), by_id(id));
    return it != list.end() && it->id == id.value() ? &*it : nullptr;
}

}  // namespace

TweenRegistry* TweenRegistry::existing() {
    if (!engine::has_current_world()) return nullptr;
    const std::shared_ptr<TweenRegistry> registry = g_registry.lock();
    if (!registry || registry->m_world != &engine::current_world()) return nullptr;
    return registry.get();  // the world's subscription keeps it
}

TweenRegistry* TweenRegistry::current() {
    if (TweenRegistry* registry = existing()) return registry;
    if (!engine::has_current_world()) return nullptr;
    engine::World& world = engine::current_world();
    auto registry = std::make_shared<TweenRegistry>(world);
    // The world's late step owns the registry: it lasts as long as that world's event does.
    world.late_update().connect([registry] { registry->tick(registry->m_world->time()); }, registry.get()).release();
    g_registry = registry;
    return registry.get();
}

TweenId TweenRegistry::start(engine::Component& target, TweenRecord record, std::function<void()> on_complete) {
    record.id = m_next_id++;
    record.target = engine::Ref<engine::Component>(target);
    record.target_object = target.game_object().instance_id();
    record.start_frame = m_world->time().frame_count();
    record.delay = std::max(0.0, record.delay);
    record.duration = std::max(0.0, record.duration);
    if (record.loop == Loop::Once) record.plays_left = 1;
    if (on_complete) {
        if (!record.extras) record.extras = std::make_unique<TweenExtras>();
        record.extras->on_complete = std::move(on_complete);
    }
    const TweenId id{record.id};
    m_pending.push_back(std::move(record));
    return id;
}

TweenRecord* TweenRegistry::find(TweenId id) {
    if (TweenRecord* r = find_in(m_moving, id)) return r;
    return find_in(m_pending, id);
}

const TweenRecord* TweenRegistry::find(TweenId id) const {
    if (const TweenRecord* r = find_in(m_moving, id)) return r;
    return find_in(m_pending, id);
}

bool TweenRegistry::cancel(TweenId id) {
    TweenRecord* r = find(id);
    if (!r || r->ended) return false;
    r->ended = true;
    m_sweep = true;
    return true;
}

int TweenRegistry::cancel_object(engine::ObjectId object) {
    int count = 0;
    for (auto* list : {&m_moving, &m_pending})
        for (TweenRecord& r : *list)
            if (!r.ended && r.target_object == object) {
                r.ended = true;
                ++count;
            }
    if (count) m_sweep = true;
    return count;
}

bool TweenRegistry::running(TweenId id) const {
    const TweenRecord* r = find(id);
    return r && !r->ended && r->target.alive();
}

bool TweenRegistry::tweening(engine::ObjectId object) const {
    for (const auto* list : {&m_moving, &m_pending})
        for (const TweenRecord& r : *list)
            if (!r.ended && r.target_object == object && r.target.alive()) return true;
    return false;
}

std::size_t TweenRegistry::count() const {
    std::size_t n = 0;
    for (const auto* list : {&m_moving, &m_pending})
        for (const TweenRecord& r : *list)
            if (!r.ended && r.target.alive()) ++n;
    return n;
}

void TweenRegistry::tick(const engine::Time& time) {
    // Tweens started since the last step join the moving ones; their ids are larger than any of
    // those, so the list stays in start order. The ones started this very frame wait below.
    if (!m_pending.empty()) {
        for (TweenRecord& r : m_pending)
            if (!r.ended) m_moving.push_back(std::move(r));
        m_pending.clear();
    }

    const std::uint64_t frame = time.frame_count();
    const double deltas[] = {time.unscaled_delta_time(), time.delta_time()};
    static_assert(static_cast<int>(Clock::Unscaled) == 0 && static_cast<int>(Clock::Scaled) == 1);

    // Nothing below adds to m_moving (new tweens go to m_pending), so `r` stays put while a
    // callback runs.
    for (TweenRecord& r : m_moving) {
        if (r.ended || r.start_frame == frame) continue;
        engine::Component* target = r.target.get();
        if (!target) {
            r.ended = true;  // its object is gone: never touched again, no callback
            m_sweep = true;
            continue;
        }
        if (!advance(r, *target, deltas[static_cast<int>(r.clock)])) continue;
        r.ended = true;
        m_sweep = true;
        if (r.extras && r.extras->on_complete) {
            // Taken out first, so whatever the callback does, it runs exactly once.
            std::function<void()> callback = std::move(r.extras->on_complete);
            r.extras->on_complete = nullptr;
            callback();
        }
    }

    if (m_sweep) {
        std::erase_if(m_moving, [](const TweenRecord& r) { return r.ended; });
        m_sweep = false;
    }
}

}  // namespace kit::tween::detail
