#pragma once
// The ground plane: how the vehicle kit maps the game's 3D transforms onto its 2D physics world.
// A point (x, y, z) of the game lies at (x, z) on the plane; y is the terrain height, which the kit
// never changes (a car keeps the height its transform has). Only the yaw of a rotation counts:
// the turn about the up axis, in degrees, as engine::Quaternion::euler({0, yaw, 0}) makes it.
// Yaw 0 faces +z and yaw 90 faces +x, so a positive yaw turns a car to its right: clockwise seen
// from above, with +x to the right and +z up the page. Steering, yaw rates and angles of the kit
// all follow this sense (positive = to the right).
//
// Inside, the physics world is Box2D's plane with its X = x and Y = z. Box2D measures angles
// counter-clockwise in that plane, so a body's angle is -yaw, in radians; a body's local +Y axis
// is the car's forward and its local +X axis the car's right.

#include "engine/core/math.h"

namespace kit::vehicle {

// The yaw of a rotation, in degrees in (-180, 180]: the heading of its forward axis on the plane.
float yaw_of(engine::Quaternion rotation);
// The rotation that is only this yaw; the same value as Quaternion::euler({0, yaw, 0}).
engine::Quaternion yaw_rotation(float yaw_degrees);
// The unit forward direction of a yaw, on the plane (y = 0).
engine::Vector3 heading(float yaw_degrees);
// A direction on the plane as a yaw: 0 for +z, 90 for +x.
float yaw_towards(engine::Vector3 direction);
// The smallest signed turn from one yaw to another, in degrees in (-180, 180].
float yaw_difference(float from_degrees, float to_degrees);

}  // namespace kit::vehicle
