/*
 * Converts between rotations, flat directions and yaw angles in degrees, without keeping any
 * state.
 */
#include "kit/vehicle/ground_plane.h"

#include <cmath>

namespace kit::vehicle {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;
}  // namespace

float yaw_of(engine::Quaternion rotation) { return yaw_towards(rotation * engine::Vector3::forward()); }

engine::Quaternion yaw_rotation(float yaw_degrees) {
    const float half = yaw_degrees * kDegToRad * 0.5f;
    return {0, std::sin(half), 0, std::cos(half)};
}

engine::Vector3 heading(float yaw_degrees) {
    const float r = yaw_degrees * kDegToRad;
    return {std::sin(r), 0, std::cos(r)};
}

// The zero check also covers negative zeros, for which atan2 could answer 180 degrees.
float yaw_towards(engine::Vector3 direction) {
    if (direction.x == 0 && direction.z == 0) return 0;
    return std::atan2(direction.x, direction.z) * kRadToDeg;
}

float yaw_difference(float from_degrees, float to_degrees) {
    // fmod leaves less than a full turn either way, so one correction is enough: 170 to -170 gives
    // -340, then 20.
    float d = std::fmod(to_degrees - from_degrees, 360.0f);
    if (d <= -180.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

}  // namespace kit::vehicle
