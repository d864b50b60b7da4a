#pragma once
// Colliders mark the shape a physics world tests; triggers report entry instead of pushing back.
// The runtime has no physics solver of its own: a world step registered by the vehicle kit moves
// bodies and reports triggers and collisions through World::dispatch_trigger_enter and
// World::dispatch_collision_enter, which reach the behaviours of the objects involved.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;

class Collider : public Component {
public:
    bool is_trigger = false;
    bool enabled = true;
    Vector3 center{};
    Vector3 size = Vector3::one();
};

// One collision as the object receiving it sees it. Velocities and the normal lie in the ground
// plane (y = 0).
struct Collision {
    GameObject* game_object = nullptr;  // the other object
    Collider* collider = nullptr;       // the other collider
    Vector3 relative_velocity{};        // this object's velocity minus the other's, at the contact
    Vector3 contact_point{};            // the middle of the contact points
    int contact_count = 0;              // points in the contact manifold
    Vector3 normal{};                   // unit, from this object towards the other
    float normal_speed = 0;             // speed of approach along the normal (> 0 while closing)
};

}  // namespace engine
