#pragma once
// A waypoint container is a route for AI cars: its object's children, in sibling order, are the
// waypoints, and the route closes (after the last comes the first again). Waypoints are plain
// objects, so a level can place, move or add them like any other; only their positions count.

#include <string>
#include <vector>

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

private:
    // The route's world frame, which places its waypoints exactly as their transforms do. It is
    // kept while the route and every parent above it have the parents and local values they had
    // when it was computed, so the AI's several look-ups a step do not walk the hierarchy each.
    struct Frame {
        struct Link {
            const engine::Transform* parent;
            engine::Vector3 local_position;
            engine::Quaternion local_rotation;
            engine::Vector3 local_scale;
        };
        std::vector<Link> chain;  // the route's transform, then each parent up to the root
        engine::Quaternion rotation{};
        engine::Vector3 scale{};
        engine::Vector3 position{};
        bool valid = false;
    };
    const Frame& frame() const;
    mutable Frame m_frame;
};

}  // namespace kit::vehicle
