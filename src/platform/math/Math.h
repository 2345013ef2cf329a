// Vectors, rotations and the numeric helpers the game relies on, on glm with
// the engine's conventions: x right, y up, z forward (left-handed); a positive
// turn about +y turns +z towards +x; Euler angles in degrees composed as
// Ry * Rx * Rz.
#pragma once

#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY
#endif
#include <glm/glm.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // glm stores (x, y, z, w); construct with Quat(w, x, y, z)
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline Vec3 WorldUp() { return {0, 1, 0}; }
inline Vec3 WorldForward() { return {0, 0, 1}; }
inline Vec3 WorldRight() { return {1, 0, 0}; }
inline Quat Identity() { return Quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees: roll (z) first, then pitch (x), then yaw (y).
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// The Euler angles of a rotation, each in [0, 360).
Vec3 EulerAngles(Quat q);
Quat AngleAxis(float degrees, Vec3 axis);
// Forward along `forward`, up as close to `up` as possible; zero forward gives identity.
Quat LookRotation(Vec3 forward, Vec3 up = WorldUp());
Quat Normalized(Quat q);
// Spherical interpolation with t clamped to [0, 1], along the shorter arc.
Quat Slerp(Quat a, Quat b, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
float Angle(Quat a, Quat b);
Quat FromToRotation(Vec3 from, Vec3 to);

// |b - a| < max(1e-6 * max(|a|, |b|), 8 * smallest positive float)
bool Approximately(float a, float b);
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float Repeat(float t, float length);
// Critically damped spring towards target with smoothing time `smoothTime`;
// `velocity` is the spring's state, kept by the caller between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = std::numeric_limits<float>::infinity());
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = std::numeric_limits<float>::infinity());
// Signed angle in degrees from `from` to `to` about `axis`.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
float AngleBetween(Vec3 from, Vec3 to);
Vec3 ProjectOnPlane(Vec3 v, Vec3 normal);
Vec3 ClampMagnitude(Vec3 v, float maxLength);
inline float Magnitude(Vec3 v) { return std::sqrt(glm::dot(v, v)); }
inline float SqrMagnitude(Vec3 v) { return glm::dot(v, v); }
// Unit vector, or zero for a vector too short to normalise.
Vec3 SafeNormalize(Vec3 v);
inline float Distance(Vec3 a, Vec3 b) { return Magnitude(b - a); }

}  // namespace platform
