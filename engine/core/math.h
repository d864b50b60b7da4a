/*
 * Plain aggregates hold the numbers and small inline functions combine them by value; apart from
 * += and -= the operators leave their operands alone, and no state is shared. Quaternion products
 * compose turns, and a quaternion times a vector applies the result. Both the rotation and the
 * inverse rely on unit length, which the operators do not restore. Comparisons are exact,
 * component by component, with no tolerance for rounding.
 */
#pragma once
// Small value types for positions, rotations and colours. Rotations are quaternions built from
// Euler angles in degrees, applied Z, then X, then Y, the usual game-engine convention.

#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vector2 a, Vector2 b) = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator*(float s, Vector3 a) { return a * s; }
    friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vector3& operator+=(Vector3 b) { return *this = *this + b; }
    Vector3& operator-=(Vector3 b) { return *this = *this - b; }
    friend bool operator==(Vector3 a, Vector3 b) = default;
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // A length of 1e-6 or less gives the zero vector, so a zero input never leads to a division by
    // zero; callers may get a result whose length is 0, not 1.
    Vector3 normalized() const {
        const float m = magnitude();
        return m > 1e-6f ? *this / m : Vector3{};
    }
    static float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
    static Vector3 lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    static Quaternion euler(Vector3 degrees);
    Vector3 euler_angles() const;
    // Negating the vector part gives the inverse only for a quaternion of unit length, as there is
    // no division by the squared length.
    Quaternion inverse() const { return {-x, -y, -z, w}; }

    // The right operand turns first: (a * b) * v equals a * (b * v) for unit quaternions, so
    // swapping operands changes the rotation.
    friend Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates without building a matrix. For 90 degrees about Y, q is about (0, 0.707, 0, 0.707);
    // forward (0, 0, 1) gives t = (1.414, 0, 0), and the sum (0, 0, 1) + (1, 0, 0) + (0, 0, -1) is
    // right, (1, 0, 0).
    friend Vector3 operator*(Quaternion q, Vector3 v) {
        const Vector3 u{q.x, q.y, q.z};
        const Vector3 t = Vector3::cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::cross(u, t);
    }
    // q and its negation describe the same rotation but compare unequal.
    friend bool operator==(Quaternion a, Quaternion b) = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    friend bool operator==(Color a, Color b) = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(Rect a, Rect b) = default;
};

// NaN fails both comparisons and comes back as NaN.
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// a + b for the 32-bit integers of the settings store (balances, counters, level numbers), held
// at the ends of the range instead of wrapping: a stored value may be anything.
inline int add_clamped(int a, int b) {
    // Widening before the addition matters, since overflow of a signed int is undefined. For
    // 2147483647 + 1 the sum is 2147483648, above high, so 2147483647 is returned.
    const long long sum = static_cast<long long>(a) + b;
    constexpr long long low = -2147483647LL - 1, high = 2147483647LL;
    return static_cast<int>(sum < low ? low : (sum > high ? high : sum));
}

}  // namespace engine
