// Private to the physics facility: the Bullet objects behind bodies and
// colliders, and the bookkeeping that keeps them in step with the scene and
// turns contacts into entered/left moments. Only physics .cpp files include it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/object/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBullet.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

class Engine;
class Transform;
struct BulletWorld;

// Marks collision objects and shapes that belong to a physics world.
inline constexpr int kOurs = 0x7a50;

// Kept on every collision object of the world (its user pointer).
struct ObjectTag {
  BodyEntry* body = nullptr;          // the body the object moves with
  ColliderEntry* collider = nullptr;  // the one collider it stands for; null for a body's compound
  bool trigger = false;
  bool dynamic = false;  // the compound of a body that is not kinematic
};

// One collider's Bullet shape and the triangle data a mesh shape points into.
struct ShapeStore {
  std::unique_ptr<btCollisionShape> shape;
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
  float volume = 0;  // weights the body's centre of mass
};

struct ColliderEntry {
  BulletWorld* world = nullptr;
  Collider* collider = nullptr;
  ObjectId id;
  std::uint32_t serial = 0;  // registration order: orders pairs and events
  BodyEntry* body = nullptr;  // the body it moves with, or null when static
  bool inCompound = false;    // part of the body's shape (else it has an object of its own)
  int childIndex = -1;
  std::unique_ptr<ShapeStore> shape;
  Vec3 builtScale{0};
  Vec3 center{0};        // of the shape, in the node frame, as built
  bool concave = false;  // a triangle mesh: never part of a compound
  bool pending = true;  // where it belongs must be worked out at the next flush
  bool shapeDirty = true;
  std::unique_ptr<btCollisionObject> object;
  bool objectInWorld = false;
  bool awake = false;  // placed or moved: its pairs are tested in the next step
  ObjectTag tag;
  std::uint64_t signature = 0;  // placement of the nodes it depends on, when last pushed
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  std::uint32_t serial = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderEntry*> attached;  // every collider that moves with it
  std::vector<ColliderEntry*> children;  // the compound's parts by child index
  ObjectTag tag;
  // The Bullet body's frame (its centre of mass) in the node frame, unscaled.
  btTransform offset = btTransform::getIdentity();
  bool single = false;  // one part, used as the body's shape directly (no compound)
  Vec3 builtScale{1};
  std::uint64_t signature = 0;
  int depth = 0;
  bool inWorld = false;
  bool rebuild = true;
  bool moved = false;  // MovePosition/MoveRotation ran this step
  bool fallen = false;  // below the kill height, reported
  Vec3 preVelocity{0};
  btTransform lastWritten;
  bool written = false;
};

// One touching (or overlapping) pair of colliders, lower serial first.
struct ContactPair {
  std::uint64_t key = 0;
  ColliderEntry* a = nullptr;
  ColliderEntry* b = nullptr;
  bool trigger = false;
};

class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, BulletWorld* owner) : btCollisionDispatcher(config), owner_(owner) {}
  BulletWorld* Owner() const { return owner_; }

 private:
  BulletWorld* owner_;
};

// Contacts of bodies with several parts (CompoundCollision.cpp).
int PartsAlgorithmSize();
void UsePartsAlgorithm(btCollisionDispatcher& dispatcher);

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct BulletWorld {
  BulletWorld(PhysicsWorld& owner, Engine& engine);
  ~BulletWorld();

  // ---- Membership (called from the components' moments) ----
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void AddCollider(Collider& c);
  // `deliver`: left moments for what the collider was touching.
  void RemoveCollider(Collider& c, bool deliver);
  void ColliderChanged(ColliderEntry& e);
  void BodyChanged(BodyEntry& b);
  BodyEntry* FindBodyFor(const Transform& node) const;

  // ---- Stepping ----
  // Works out pending membership changes; cheap when there are none.
  void Flush() {
    if (dirty) FlushNow();
  }
  void FlushNow();
  void PushPlacements();
  void ApplyForces();
  void Step(float dt);
  void WriteBack();
  void CollectContacts();
  void Deliver();

  // ---- Rules ----
  bool LayersMeet(int a, int b) const { return (collides[static_cast<std::size_t>(a & 31)] >> (b & 31) & 1u) != 0; }
  bool ObjectsMeet(const btCollisionObject* a, const btCollisionObject* b) const;
  void ApplyBodySettings(BodyEntry& b);

  // ---- Sleep ----
  // Bodies at rest sleep as Bullet decides. What Bullet cannot see wakes them:
  // a collider placed, moved or removed wakes the bodies where it was and is,
  // and stays awake for one step so that its own pairs are tested there.
  void WakeBodiesIn(const btVector3& lo, const btVector3& hi);
  void WakeAround(const btCollisionObject& o);
  void WakeAll();
  void Awaken(ColliderEntry& e);
  void LetCollidersSleep();
  std::vector<ColliderEntry*> awakeColliders;
  btAlignedObjectArray<const btDbvtNode*> wakeStack;

  // ---- Kill height ----
  // Bodies that fall below it are reported once and put back by a behaviour
  // of their object, or deactivated. "KillHeight" in the settings, else
  // kKillDepth below the lowest static collider; none without static colliders.
  static constexpr float kKillDepth = 100;
  void CatchFallen();
  bool killFixed = false;
  bool killDirty = true;
  bool hasKillHeight = false;
  float killHeight = 0;
  std::vector<ObjectId> fallen;

  // ---- Parts ----
  void Place(ColliderEntry& e);
  void BuildShape(ColliderEntry& e, Vec3 scale);
  void RebuildBody(BodyEntry& b);
  void PlaceObject(ColliderEntry& e);
  void RemoveObject(ColliderEntry& e);
  void Detach(ColliderEntry& e);
  void DeliverLeftFor(ColliderEntry& e);

  PhysicsWorld& owner;
  Engine& engine;

  btDefaultCollisionConstructionInfo configInfo;
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  PairFilter filter;

  Vec3 gravity{0, -9.81f, 0};
  std::array<std::uint32_t, 32> collides;

  std::vector<std::unique_ptr<BodyEntry>> bodies;        // registration order
  std::vector<std::unique_ptr<ColliderEntry>> colliders;  // registration order
  std::vector<std::pair<const Transform*, BodyEntry*>> bodyNodes;  // sorted by node, for lookups
  std::vector<std::unique_ptr<ShapeStore>> retired;  // shapes a compound may still point at until the flush
  std::uint32_t nextSerial = 1;
  bool dirty = false;

  // ---- Contacts and moments ----
  enum class EventKind : std::uint8_t { TriggerEntered, TriggerLeft, CollisionEntered, CollisionLeft };
  struct RawContact {
    std::uint64_t key;
    ColliderEntry* a;
    ColliderEntry* b;
    Vec3 onA, onB, normalOnB;  // normalOnB points from b towards a
    float distance;
  };
  struct Event {
    EventKind kind;
    std::uint64_t key;
    ObjectId a, b;
    Vec3 velocityA{0}, velocityB{0};
    int contactCount = 0;
    std::array<RawContact, Collision::kMaxContacts> contacts;
    bool done = false;
    int sidesStarted = 0;
  };
  std::vector<RawContact> raw;
  std::vector<ContactPair> current;
  std::vector<ContactPair> previous;
  std::vector<BodyEntry*> writeOrder;
  std::vector<Event> events;
  Event* delivering = nullptr;
  bool PairPresent(std::uint64_t key, bool trigger) const;
  void DeliverEvent(Event& ev);
  // Runs one moment on the behaviours of one side of a pair; false when the
  // pair or its colliders went away meanwhile.
  bool DeliverSide(const Event& ev, bool sideA, bool checkPair);
};

inline ObjectTag* TagOf(const btCollisionObject* o) {
  return o && o->getUserIndex() == kOurs ? static_cast<ObjectTag*>(o->getUserPointer()) : nullptr;
}

// The collider an object stands for; for a body's compound, its part `index`.
inline ColliderEntry* PartOf(const ObjectTag& tag, int index) {
  if (tag.collider) return tag.collider;
  if (tag.body && tag.body->single) return tag.body->children[0];
  if (!tag.body || index < 0 || static_cast<std::size_t>(index) >= tag.body->children.size()) return nullptr;
  return tag.body->children[static_cast<std::size_t>(index)];
}

// Per-axis factors of a body's freezes: 0 on a frozen axis.
inline btVector3 LinearFactor(RigidbodyConstraints c) {
  using C = RigidbodyConstraints;
  return {HasAny(c, C::FreezePositionX) ? 0.0f : 1.0f, HasAny(c, C::FreezePositionY) ? 0.0f : 1.0f,
          HasAny(c, C::FreezePositionZ) ? 0.0f : 1.0f};
}

inline btVector3 AngularFactor(RigidbodyConstraints c) {
  using C = RigidbodyConstraints;
  return {HasAny(c, C::FreezeRotationX) ? 0.0f : 1.0f, HasAny(c, C::FreezeRotationY) ? 0.0f : 1.0f,
          HasAny(c, C::FreezeRotationZ) ? 0.0f : 1.0f};
}


}  // namespace platform
