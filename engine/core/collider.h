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

struct Collision {
    GameObject* game_object = nullptr;  // the other object
    Collider* collider = nullptr;       // the other collider
    Vector3 relative_velocity{};
    Vector3 contact_point{};
};

}  // namespace engine
