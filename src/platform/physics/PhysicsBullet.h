// The Bullet objects behind the physics world, for engine facilities that are
// built on Bullet themselves (vehicles). Game code uses Rigidbody and Physics::.
// A body's Bullet object lives from its enabled moment to its disabled one.
#pragma once

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace platform {

class PhysicsWorld;
class Rigidbody;

btDiscreteDynamicsWorld& BulletDynamicsWorld(PhysicsWorld& world);
// Null while the body is not in a world.
btRigidBody* BulletBody(const Rigidbody& body);

}  // namespace platform
