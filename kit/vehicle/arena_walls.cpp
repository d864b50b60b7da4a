/*
 * Builds the object that carries an arena's walls: a collider holding the corner loop and a static
 * body. The rectangle form derives four corners and goes through the general one.
 */
#include "kit/vehicle/arena_walls.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "kit/vehicle/rigidbody.h"

namespace kit::vehicle {

engine::GameObject& build_arena_walls(engine::World& world, std::span<const engine::Vector2> corners, std::string name,
                                      engine::Transform* parent) {
    engine::GameObject& walls = world.create_object(std::move(name), parent);
    // The object is returned even then, with neither collider nor body, so the caller's reference
    // is valid either way.
    if (corners.size() < 3) {
        engine::log_error("Arena walls need at least 3 corners; '" + walls.name() + "' has " +
                          std::to_string(corners.size()) + " and stays open");
        return walls;
    }
    walls.add_component<ArenaWallCollider>().corners.assign(corners.begin(), corners.end());
    walls.add_component<Rigidbody>(BodyType::Static);
    return walls;
}

engine::GameObject& build_arena_walls(engine::World& world, engine::Rect area, std::string name,
                                      engine::Transform* parent) {
    const float x0 = area.x, z0 = area.y, x1 = area.x + area.width, z1 = area.y + area.height;
    // In order around the edge: x -10, y -5, width 20, height 10 gives (-10, -5), (10, -5), (10,
    // 5), (-10, 5).
    const engine::Vector2 corners[] = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
    return build_arena_walls(world, corners, std::move(name), parent);
}

}  // namespace kit::vehicle
