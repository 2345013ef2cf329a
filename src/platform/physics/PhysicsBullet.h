// The Bullet objects behind the physics world, for engine facilities that are
// built on Bullet themselves (vehicles), and the one conversion between our
// math types and Bullet's. Game code uses Rigidbody and Physics::.
// A body's Bullet object lives from its enabled moment to its disabled one.
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "platform/math/Math.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace platform {

class PhysicsWorld;
class Rigidbody;

btDiscreteDynamicsWorld& BulletDynamicsWorld(PhysicsWorld& world);
// Null while the body is not in a world.
btRigidBody* BulletBody(const Rigidbody& body);

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace platform
