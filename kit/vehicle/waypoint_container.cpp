/*
 * Answers route queries for waypoints held as the child transforms of the container's object.
 * waypoint() wraps an index onto the children, position() places the chosen child with the route's
 * cached world frame, and nearest() runs position() over the whole route. frame() compares the
 * cache with the live parent chain before reusing it, so code that moves the route has nothing to
 * invalidate.
 */
#include "kit/vehicle/waypoint_container.h"

#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace kit::vehicle {

int WaypointContainer::count() const { return transform().child_count(); }

engine::Transform* WaypointContainer::waypoint(int index) const {
    const int n = count();
    if (n == 0) return nullptr;
    // With 4 waypoints, index 5 becomes 1. In C++ -1 % 4 is -1, so the next line adds 4 and gives
    // 3, the last waypoint.
    index %= n;
    if (index < 0) index += n;
    return transform().get_child(index);
}

namespace {

// Bit for bit, so that a value that compares equal but would place differently (-0 for 0) counts as a change.
template <typename T>
bool same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

const WaypointContainer::Frame& WaypointContainer::frame() const {
    Frame& f = m_frame;
    if (f.valid) {
        std::size_t i = 0;
        for (const engine::Transform* t = &transform(); t; t = t->parent(), ++i) {
            // The live chain has grown longer than the cached one; leaving here keeps chain[i] in
            // range.
            if (i == f.chain.size()) {
                f.valid = false;
                break;
            }
            // The stored parent pointer is only compared, never followed, so it may outlast the
            // transform it named.
            const Frame::Link& link = f.chain[i];
            if (t->parent() != link.parent || !same(t->local_position(), link.local_position) ||
                !same(t->local_rotation(), link.local_rotation) || !same(t->local_scale(), link.local_scale)) {
                f.valid = false;
                break;
            }
        }
        if (f.valid && i == f.chain.size()) return f;
    }
    f.chain.clear();
    for (const engine::Transform* t = &transform(); t; t = t->parent())
        f.chain.push_back({t->parent(), t->local_position(), t->local_rotation(), t->local_scale()});
    f.rotation = transform().rotation();
    f.scale = transform().lossy_scale();
    f.position = transform().position();
    f.valid = true;
    return f;
}

engine::Vector3 WaypointContainer::position(int index) const {
    const engine::Transform* w = waypoint(index);
    if (!w) return {};
    // What the waypoint's own position() computes through its parent, this route, with the route's
    // world values taken from the frame: the same operations in the same order.
    const Frame& f = frame();
    const engine::Vector3 p = f.rotation * engine::Vector3::scale(f.scale, w->local_position()) + engine::Vector3{};
    return p + f.position;
}

engine::Transform& WaypointContainer::add(engine::Vector3 position) {
    // count() is read before the child exists, so a route of 3 waypoints gets "Waypoint 3".
    engine::GameObject& point = world().create_object("Waypoint " + std::to_string(count()), &transform());
    point.transform().set_position(position);
    return point.transform();
}

int WaypointContainer::nearest(engine::Vector3 point) const {
    int best = 0;
    float best_distance = 0;
    const int n = count();
    for (int i = 0; i < n; ++i) {
        const engine::Vector3 d = position(i) - point;
        // The y difference is left out, and squared distances order the points without a square
        // root. The strict comparison below lets the lowest index win a tie.
        const float distance = d.x * d.x + d.z * d.z;
        if (i == 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace kit::vehicle
