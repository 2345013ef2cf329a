// Queries against the physics world of the running engine: rays, sphere
// sweeps and overlaps, filtered by a layer mask. Trigger colliders are left
// out unless the query asks for them. Queries see placements as of the last
// physics step (and colliders enabled since); SyncTransforms() pushes nodes
// moved by hand in between.
#pragma once

#include <limits>
#include <span>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};   // of the surface hit, facing the ray's origin
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, or null
  Transform* node = nullptr;       // the collider's node
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

namespace Physics {

// A zero direction or a distance that is not positive finds nothing.
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
             QueryTriggers triggers = QueryTriggers::Ignore);
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit& hit,
             QueryTriggers triggers = QueryTriggers::Ignore);
// Every collider along the ray (the nearest hit of each), nearest first; `hits` is replaced.
int RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, std::vector<RaycastHit>& hits,
               QueryTriggers triggers = QueryTriggers::Ignore);
// Rays of one direction and length from several origins close together (a
// ground probe's), answered with one search of the world instead of one a
// ray; each gets what Raycast gives it: found[i] and hits[i]. Returns the hits.
int RaycastMany(std::span<const Vec3> origins, Vec3 direction, float maxDistance, LayerMask mask,
                std::span<RaycastHit> hits, std::span<bool> found, QueryTriggers triggers = QueryTriggers::Ignore);
// Sweeps a sphere; colliders it overlaps at the start are not reported.
bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit& hit,
                QueryTriggers triggers = QueryTriggers::Ignore);
bool CheckSphere(Vec3 center, float radius, LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Ignore);
// The colliders overlapping the sphere; `out` is replaced.
int OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out,
                  QueryTriggers triggers = QueryTriggers::Ignore);
void SyncTransforms();

// Which layers meet: by default every layer collides with every layer.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);

}  // namespace Physics

}  // namespace platform
