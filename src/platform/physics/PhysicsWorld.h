// The physics world of an engine: one Bullet world that the engine steps at
// the fixed step, the bodies and colliders of the live scenes in it, and the
// trigger and collision moments it delivers after each step. Reached with
// engine.GetService<PhysicsWorld>(); the Physics:: queries use it.
//
// Each step: node placements changed since the last step are pushed into the
// world (kinematic and static colliders follow their nodes, a dynamic body
// whose node was moved is placed there), the world advances one fixed step,
// dynamic bodies write their placement back to their nodes, then the
// entered/left moments of that step run.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace platform {

struct BulletWorld;

class PhysicsWorld final : public Service {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  void OnPhysicsSimulate(float dt) override;

  Vec3 Gravity() const;
  void SetGravity(Vec3 g);
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit* hit,
               QueryTriggers triggers);
  int RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, std::vector<RaycastHit>& hits,
                 QueryTriggers triggers);
  int RaycastMany(std::span<const Vec3> origins, Vec3 direction, float maxDistance, LayerMask mask,
                  std::span<RaycastHit> hits, std::span<bool> found, QueryTriggers triggers);
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit& hit,
                  QueryTriggers triggers);
  int OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>* out, QueryTriggers triggers);
  void SyncTransforms();

  // Bodies and colliders in the world (tests, benchmarks).
  std::size_t BodyCount() const;
  std::size_t ColliderCount() const;

  BulletWorld& Bullet() { return *impl_; }

 private:
  friend class Rigidbody;
  friend class Collider;
  std::unique_ptr<BulletWorld> impl_;
};

}  // namespace platform
