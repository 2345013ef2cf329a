/*
 * Builds and takes apart rotations on glm quaternions and supplies the scalar and vector helpers
 * around them. Angles go in and out in degrees and are turned into radians where glm or the
 * trigonometric functions need them. Larger functions rest on smaller ones: RotateTowards measures
 * with Angle and moves with Slerp, and DeltaAngle wraps with Repeat. No state is kept here; the
 * spring's velocity belongs to the caller.
 */
#include "platform/math/Math.h"

#include <algorithm>

namespace platform {

Quat AngleAxis(float degrees, Vec3 axis) {
  return glm::angleAxis(degrees * kDeg2Rad, SafeNormalize(axis));
}

Quat Euler(Vec3 d) {
  const Quat ry = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
  const Quat rx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
  const Quat rz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
  return Normalized(ry * rx * rz);
}

namespace {
// fmod keeps the sign, so -30 needs the added 360 to become 330. A tiny negative such as -1e-6
// rounds to exactly 360 in that sum, which the last test turns into 0.
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 EulerAngles(Quat q) {
  // M = Ry * Rx * Rz. Row 1, column 2 of M is -sin(x).
  const glm::mat3 m = glm::mat3_cast(Normalized(q));
  // glm is column-major: m[col][row].
  const float sx = -m[2][1];
  float x, y, z;
  // Within about 0.26 degrees of straight up or down, yaw and roll turn about nearly the same axis
  // and can't be told apart.
  if (sx > 0.99999f || sx < -0.99999f) {
    // Gimbal lock: put everything into yaw.
    x = (sx > 0 ? 90.0f : -90.0f);
    // With z at 0, column 0 of Ry * Rx is (cos y, 0, -sin y), which gives the yaw even where
    // cos(x) vanishes.
    y = std::atan2(-m[0][2], m[0][0]) * kRad2Deg;
    z = 0;
  } else {
    x = std::asin(std::clamp(sx, -1.0f, 1.0f)) * kRad2Deg;
    // Both arguments carry the factor cos(x), which is positive here and cancels out; the same
    // holds for z.
    y = std::atan2(m[2][0], m[2][2]) * kRad2Deg;
    z = std::atan2(m[0][1], m[1][1]) * kRad2Deg;
  }
  return {Wrap360(x), Wrap360(y), Wrap360(z)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (SqrMagnitude(forward) < 1e-12f) return Identity();
  const Vec3 f = glm::normalize(forward);
  // The order matters for the left-handed axes: up (0, 1, 0) crossed with forward (0, 0, 1) gives
  // right (1, 0, 0).
  Vec3 r = glm::cross(up, f);
  if (SqrMagnitude(r) < 1e-12f) {
    // Forward is parallel to up: pick any right perpendicular to forward.
    r = glm::cross(std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return Normalized(glm::quat_cast(m));
}

Quat Normalized(Quat q) {
  const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (len < 1e-20f) return Identity();
  return Quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

Quat Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float cosTheta = glm::dot(a, b);
  // q and -q are the same rotation; a negative dot means the stored signs would lead the long way
  // round.
  if (cosTheta < 0) {
    b = -b;
    cosTheta = -cosTheta;
  }
  // Less than about 3.6 degrees apart, sin(theta) is too small to divide by well, so a straight
  // blend, normalised, takes its place.
  if (cosTheta > 0.9995f) return Normalized(a + (b - a) * t);
  const float theta = std::acos(cosTheta);
  const float s = std::sin(theta);
  return Normalized(a * (std::sin((1 - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

float Angle(Quat a, Quat b) {
  // The dot product is the cosine of half the angle. Its sign is dropped because q and -q are
  // equal rotations, and the cap keeps acos in its domain.
  const float d = std::min(std::abs(glm::dot(Normalized(a), Normalized(b))), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = Angle(from, to);
  // Guards the division below. For 90 degrees apart and a step of 30, t is 1/3.
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  const Vec3 f = SafeNormalize(from), t = SafeNormalize(to);
  const float d = glm::dot(f, t);
  if (d > 1.0f - 1e-6f) return Identity();
  // Opposite vectors have no single turning axis, so any perpendicular serves for the half turn;
  // the second cross product covers f along x.
  if (d < -1.0f + 1e-6f) {
    Vec3 axis = glm::cross(Vec3(1, 0, 0), f);
    if (SqrMagnitude(axis) < 1e-6f) axis = glm::cross(Vec3(0, 1, 0), f);
    return glm::angleAxis(kPi, glm::normalize(axis));
  }
  return Normalized(glm::rotation(f, t));
}

bool Approximately(float a, float b) {
  // The tolerance grows with the values: about 0.001 at 1000. The tiny floor lets two zeros pass
  // the strict comparison.
  const float eps = std::max(1e-6f * std::max(std::abs(a), std::abs(b)),
                             8.0f * std::numeric_limits<float>::denorm_min());
  return std::abs(b - a) < eps;
}

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = Magnitude(d);
  // The zero test matters when maxDelta is negative: the first test then fails for len 0, and d /
  // len would divide by zero.
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

float Repeat(float t, float length) {
  // floor brings negatives up: -30 with length 360 gives 330. The clamp catches rounding errors at
  // both ends.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x), the decay of the spring over dt.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float original = target;
  const float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  // Moves the working target to match the limited distance; the real one stays in original for the
  // overshoot test.
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Never overshoot the target.
  if ((original - current > 0.0f) == (out > original)) {
    out = original;
    // Velocity must agree with the snapped position; a zero dt would divide by zero.
    velocity = dt > 0 ? (out - original) / dt : 0.0f;
  }
  return out;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt, float maxSpeed) {
  Vec3 out;
  for (int i = 0; i < 3; ++i) {
    out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, dt, maxSpeed);
  }
  return out;
}

float AngleBetween(Vec3 from, Vec3 to) {
  const float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1, where acos gives NaN.
  return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  const float a = AngleBetween(from, to);
  const float s = glm::dot(axis, glm::cross(from, to));
  return s < 0 ? -a : a;
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
  const float sq = SqrMagnitude(normal);
  if (sq < 1e-15f) return v;
  // Dividing by the squared length lets the normal have any length: (3, 4, 0) with normal (0, 2,
  // 0) gives (3, 0, 0).
  return v - normal * (glm::dot(v, normal) / sq);
}

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
  const float sq = SqrMagnitude(v);
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

Vec3 SafeNormalize(Vec3 v) {
  const float len = Magnitude(v);
  return len > 1e-5f ? v / len : Vec3(0);
}

}  // namespace platform
