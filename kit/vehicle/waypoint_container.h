#pragma once
// A waypoint container is a route for AI cars: its object's children, in sibling order, are the
// waypoints, and the route closes (after the last comes the first again). Waypoints are plain
// objects, so a level can place, move or add them like any other; only their positions count.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Transform;
}

namespace kit::vehicle {

class WaypointContainer final : public engine::Component {
public:
    int count() const;
    // The waypoint at `index`, wrapped onto the route (so -1 is the last); nullptr on an empty route.
    engine::Transform* waypoint(int index) const;
    engine::Vector3 position(int index) const;
    // A new child "Waypoint <n>" at `position` (world space), the last of the route.
    engine::Transform& add(engine::Vector3 position);
    // The index of the waypoint nearest to a point; 0 on an empty route.
    int nearest(engine::Vector3 point) const;
};

}  // namespace kit::vehicle
