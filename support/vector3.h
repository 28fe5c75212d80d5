#pragma once

#include <cmath>

// A 3-vector of floats in world units, with the few operations the camera needs.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

inline Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator*(float s, Vector3 v) { return {s * v.x, s * v.y, s * v.z}; }

inline Vector3 cross(Vector3 a, Vector3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Unit length; a vector of length 0 (or not a number) becomes the zero vector
// instead of being divided by zero.
inline Vector3 normalize(Vector3 v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > 0.0f))
        return {};
    return {v.x / length, v.y / length, v.z / length};
}
