/*
 * Reads the route from the transform's children on every call and caches nothing, so a changed
 * child list counts at once. waypoint() does the wrapping that position() and nearest() go
 * through.
 */
#include "kit/vehicle/waypoint_container.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace kit::vehicle {

int WaypointContainer::count() const { return transform().child_count(); }

engine::Transform* WaypointContainer::waypoint(int index) const {
    const int n = count();
    // Must come before the remainder, which would otherwise divide by zero.
    if (n == 0) return nullptr;
    // The remainder keeps the sign of index: with 4 waypoints, 5 gives 1, but -1 stays -1 until n
    // is added, giving 3.
    index %= n;
    if (index < 0) index += n;
    return transform().get_child(index);
}

engine::Vector3 WaypointContainer::position(int index) const {
    const engine::Transform* w = waypoint(index);
    return w ? w->position() : engine::Vector3{};
}

engine::Transform& WaypointContainer::add(engine::Vector3 position) {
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
        // Squared and without y, so height doesn't count; a tie keeps the lower index.
        const float distance = d.x * d.x + d.z * d.z;
        if (i == 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace kit::vehicle
