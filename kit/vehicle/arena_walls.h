#pragma once
// The walls of an arena: a closed loop of wall segments that holds bodies inside it. The loop's
// corners are points (x, z) of the ground plane, in the space of the walls' object, in either
// winding; the walls push only from the inside, so a body that starts outside can drive in but
// none inside can leave. Fast cars do not tunnel through them: a dynamic body's motion against
// walls is swept between steps.
// Limit: the loop must not cross itself, and corners must be more than 1 cm apart.

#include <span>
#include <string>
#include <vector>

#include "engine/core/collider.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace kit::vehicle {

class ArenaWallCollider final : public engine::Collider {
public:
    // The loop's corners on the plane, (x, z) in the object's space; the last joins the first.
    std::vector<engine::Vector2> corners;
};

// An object named `name` (under `parent` when given) with a static Rigidbody and the walls along
// `corners`, at the origin of its parent. Fewer than 3 corners are logged and give no walls.
engine::GameObject& build_arena_walls(engine::World& world, std::span<const engine::Vector2> corners,
                                      std::string name = "ArenaWalls", engine::Transform* parent = nullptr);
// The walls of a rectangle on the plane: area.x and area.y are its least x and z, width and height
// its extent along x and z.
engine::GameObject& build_arena_walls(engine::World& world, engine::Rect area, std::string name = "ArenaWalls",
                                      engine::Transform* parent = nullptr);

}  // namespace kit::vehicle
