#include "platform/ik/TwoBoneIk.h"

#include <cmath>

#include "platform/scene/Transform.h"

namespace platform {

namespace {
constexpr float kTiny = 1e-5f;

// The interior angle, in radians, between two unit vectors.
float Between(Vec3 u, Vec3 v) { return std::acos(Clamp(glm::dot(u, v), -1.0f, 1.0f)); }
}  // namespace

void SolveTwoBone(Transform& upper, Transform& middle, const Transform& end, Vec3 goal, float weight, Vec3 bendNormal) {
  weight = Clamp01(weight);
  if (weight <= 0) return;
  const Vec3 a = upper.Position(), b = middle.Position(), c = end.Position();
  goal = LerpUnclamped(c, goal, weight);
  const float upperLength = Distance(a, b), lowerLength = Distance(b, c);
  if (upperLength < kTiny || lowerLength < kTiny) return;

  // The elbow angle that puts the wrist at the goal's distance (law of cosines);
  // distances are kept strictly inside what the bones can span.
  const float reach =
      Clamp(Distance(a, goal), std::fabs(upperLength - lowerLength) + kTiny, upperLength + lowerLength - kTiny);
  const float wanted = std::acos(
      Clamp((upperLength * upperLength + lowerLength * lowerLength - reach * reach) / (2 * upperLength * lowerLength),
            -1.0f, 1.0f));
  const Vec3 ba = (a - b) / upperLength, bc = (c - b) / lowerLength;
  Vec3 axis = glm::cross(ba, bc);
  // A straight limb has no bend plane of its own: bend about the given
  // normal, made square to the upper bone.
  if (SqrMagnitude(axis) < kTiny * kTiny) axis = bendNormal - ba * glm::dot(ba, bendNormal);
  if (SqrMagnitude(axis) < kTiny * kTiny) axis = glm::cross(ba, WorldRight());
  if (SqrMagnitude(axis) < kTiny * kTiny) axis = glm::cross(ba, WorldForward());
  axis = glm::normalize(axis);
  middle.SetRotation(AngleAxis((wanted - Between(ba, bc)) * kRad2Deg, axis) * middle.Rotation());

  // Swing the whole limb so that the wrist lies on the line to the goal.
  const Vec3 toEnd = end.Position() - a, toGoal = goal - a;
  if (SqrMagnitude(toEnd) > kTiny * kTiny && SqrMagnitude(toGoal) > kTiny * kTiny)
    upper.SetRotation(FromToRotation(toEnd, toGoal) * upper.Rotation());
}

}  // namespace platform
