#include "engine/core/math.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

Quaternion axis_angle(Vector3 axis, float degrees) {
    const float half = degrees * kDegToRad * 0.5f;
    // No turn (the usual case of an Euler angle): the sine of a zero is that zero and its cosine
    // 1, exactly, without asking the library.
    if (half == 0) return {axis.x * half, axis.y * half, axis.z * half, 1};
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

float wrap_degrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Noise just below zero would otherwise read as almost a full turn: -0.0001 becomes 359.9999,
    // then 0.
    if (d >= 359.9995f) d = 0;
    return d;
}
}  // namespace

Quaternion Quaternion::euler(Vector3 d) {
    // Z first, then X, then Y (applied right to left).
    return axis_angle(Vector3::up(), d.y) * axis_angle(Vector3::right(), d.x) * axis_angle(Vector3::forward(), d.z);
}

Vector3 Quaternion::euler_angles() const {
    // Inverse of euler(): R = Ry * Rx * Rz.
    const float sinx = 2.0f * (w * x - y * z);
    float ex;
    // With pitch near 90 or -90, yaw and roll turn about the same axis, so roll is returned as 0
    // and yaw takes both: (90, 30, 10) comes back as (90, 20, 0). The test also keeps asin from an
    // argument rounded past 1.
    if (std::fabs(sinx) >= 0.99999f) {
        ex = std::copysign(90.0f, sinx);
        const float ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        return {wrap_degrees(ex), wrap_degrees(-ey), 0};
    }
    ex = std::asin(sinx) * kRadToDeg;
    const float ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
    const float ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    return {wrap_degrees(ex), wrap_degrees(ey), wrap_degrees(ez)};
}

}  // namespace engine
