// Ray casts, sphere sweeps and overlap tests against the Bullet world.
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {

// Beyond this a ray is cut to the world's bounds, so that far ends stay precise.
constexpr float kLongRay = 1000.0f;

struct QueryFilter {
  LayerMask mask;
  QueryTriggers triggers;

  bool Accepts(const ColliderEntry* e) const {
    return e && mask.Contains(e->collider->Owner().Layer()) &&
           (triggers == QueryTriggers::Collide || !e->collider->IsTrigger());
  }
  // Objects standing for one collider are decided here; a body's compound part by part.
  bool AcceptsObject(const btCollisionObject* o) const {
    const ObjectTag* tag = TagOf(o);
    if (!tag) return false;
    return tag->collider ? Accepts(tag->collider) : tag->body != nullptr;
  }
  static ColliderEntry* Part(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    const ObjectTag* tag = TagOf(o);
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (tag->body && tag->body->single) return tag->body->children[0];
    if (!tag->body || !info) return nullptr;
    const int i = info->m_triangleIndex;
    if (i < 0 || static_cast<std::size_t>(i) >= tag->body->children.size()) return nullptr;
    return tag->body->children[static_cast<std::size_t>(i)];
  }
};

btVector3 WorldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
  return inWorld ? n : o->getWorldTransform().getBasis() * n;
}

// Exact ray tests for the shapes colliders are mostly made of, in the shape's
// frame: the segment p + s d, s in [0, 1]. A ray starting inside a shape does
// not hit it. On a hit, `s` and the outward normal are set.
bool RayBox(const btVector3& p, const btVector3& d, const btVector3& half, btScalar& s, btVector3& normal) {
  btScalar enter = 0, exit = 1;
  int axis = -1;
  btScalar sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(p[i]) > half[i]) return false;
      continue;
    }
    btScalar t0 = (-half[i] - p[i]) / d[i];
    btScalar t1 = (half[i] - p[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
      sign = d[i] > 0 ? -1 : 1;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  if (axis < 0) return false;
  s = enter;
  normal = btVector3(0, 0, 0);
  normal[axis] = sign;
  return true;
}

bool RaySphere(const btVector3& p, const btVector3& d, btScalar r, btScalar& s, btVector3& normal) {
  const btScalar a = d.dot(d);
  const btScalar b = p.dot(d);
  const btScalar c = p.dot(p) - r * r;
  if (c <= 0 || a <= 0) return false;
  const btScalar disc = b * b - a * c;
  if (disc < 0) return false;
  const btScalar t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t > 1) return false;
  s = t;
  normal = (p + d * t) / r;
  return true;
}

bool RayCapsule(const btVector3& p, const btVector3& d, btScalar r, btScalar half, int up, btScalar& s,
                btVector3& normal) {
  // Inside the capsule: no hit.
  const btScalar along = std::clamp(p[up], -half, half);
  btVector3 nearest(0, 0, 0);
  nearest[up] = along;
  if ((p - nearest).length2() <= r * r) return false;
  bool found = false;
  btScalar best = 2;
  // The side: the infinite cylinder, where the hit lies between the caps.
  btVector3 pf = p, df = d;
  pf[up] = 0;
  df[up] = 0;
  const btScalar a = df.dot(df);
  if (a > 1e-12f) {
    const btScalar b = pf.dot(df);
    const btScalar disc = b * b - a * (pf.dot(pf) - r * r);
    if (disc >= 0) {
      const btScalar t = (-b - std::sqrt(disc)) / a;
      const btScalar h = p[up] + d[up] * t;
      if (t >= 0 && t <= 1 && h >= -half && h <= half) {
        best = t;
        normal = (pf + df * t) / r;
        found = true;
      }
    }
  }
  // The caps: spheres at either end, where the hit lies beyond the side.
  for (btScalar end : {-half, half}) {
    btVector3 c(0, 0, 0);
    c[up] = end;
    btScalar t;
    btVector3 n;
    if (!RaySphere(p - c, d, r, t, n) || t >= best) continue;
    const btScalar h = p[up] + d[up] * t;
    if ((end > 0 && h < end) || (end < 0 && h > end)) continue;
    best = t;
    normal = n;
    found = true;
  }
  if (found) s = best;
  return found;
}

// Ray queries test box, sphere and capsule colliders themselves (exact, and
// far cheaper than Bullet's convex cast) when Bullet offers them as
// candidates; other shapes go on to Bullet. Bullet asks through a const
// function, hence the mutable results.
struct RayQuery : btCollisionWorld::RayResultCallback {
  // Bullet's default ray test against convex shapes is off by up to a
  // centimetre; the GJK cast, used for hulls, is exact.
  RayQuery() { m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
  QueryFilter filter;
  btVector3 from{0, 0, 0};
  btVector3 to{0, 0, 0};

  virtual void Report(ColliderEntry* e, const btCollisionObject* o, btScalar fraction, const btVector3& normal) const = 0;

  // True when the part was decided here (hit or not).
  bool TestPart(ColliderEntry* e, const btCollisionObject* o, const btCollisionShape* shape, const btTransform& t) const {
    const btVector3 p = t.invXform(from);
    const btVector3 d = t.getBasis().transpose() * (to - from);
    btScalar s = 0;
    btVector3 n;
    bool hit = false;
    switch (shape->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE:
        hit = RayBox(p, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), s, n);
        break;
      case SPHERE_SHAPE_PROXYTYPE:
        hit = RaySphere(p, d, static_cast<const btSphereShape*>(shape)->getRadius(), s, n);
        break;
      case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* c = static_cast<const btCapsuleShape*>(shape);
        hit = RayCapsule(p, d, c->getRadius(), c->getHalfHeight(), c->getUpAxis(), s, n);
        break;
      }
      case EMPTY_SHAPE_PROXYTYPE:
        return true;
      default:
        return false;
    }
    if (hit) Report(e, o, s, t.getBasis() * n);
    return true;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const ObjectTag* tag = TagOf(o);
    if (!tag) return false;
    if (tag->collider) {
      if (!filter.Accepts(tag->collider)) return false;
      return !TestPart(tag->collider, o, tag->collider->shape->shape.get(), o->getWorldTransform());
    }
    const BodyEntry* b = tag->body;
    if (!b) return false;
    if (b->single) {
      ColliderEntry* e = b->children[0];
      return filter.Accepts(e) && !TestPart(e, o, e->shape->shape.get(), o->getWorldTransform());
    }
    if (!b->compound) return false;
    // A part Bullet must test makes it test the whole compound; parts decided
    // here then report twice, at the same distance.
    bool bulletNeeded = false;
    for (std::size_t i = 0; i < b->children.size(); ++i) {
      ColliderEntry* e = b->children[i];
      if (!filter.Accepts(e)) continue;
      const btTransform t = o->getWorldTransform() * b->compound->getChildTransform(static_cast<int>(i));
      if (!TestPart(e, o, e->shape->shape.get(), t)) bulletNeeded = true;
    }
    return bulletNeeded;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    ColliderEntry* e = QueryFilter::Part(r.m_collisionObject, r.m_localShapeInfo);
    if (filter.Accepts(e)) Report(e, r.m_collisionObject, r.m_hitFraction, WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorld));
    return m_closestHitFraction;
  }
};

struct ClosestRay : RayQuery {
  mutable ColliderEntry* hit = nullptr;
  mutable btVector3 normal{0, 0, 0};
  mutable btScalar fraction = 1;

  void Report(ColliderEntry* e, const btCollisionObject* o, btScalar f, const btVector3& n) const override {
    if (f >= fraction) return;
    fraction = f;
    hit = e;
    normal = n;
    // Bullet prunes the rest of a compound's parts by this.
    const_cast<ClosestRay*>(this)->m_closestHitFraction = f;
    const_cast<ClosestRay*>(this)->m_collisionObject = o;
  }
};

struct RayHitRecord {
  ColliderEntry* entry;
  float fraction;
  btVector3 normal;
};

struct AllRays : RayQuery {
  std::vector<RayHitRecord>* out = nullptr;
  void Report(ColliderEntry* e, const btCollisionObject*, btScalar f, const btVector3& n) const override {
    out->push_back({e, f, n});
  }
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  ColliderEntry* hit = nullptr;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    ColliderEntry* e = QueryFilter::Part(r.m_hitCollisionObject, r.m_localShapeInfo);
    // A collider already overlapping the sphere where it starts is not in its way.
    if (!filter.Accepts(e) || r.m_hitFraction <= 0 || r.m_hitFraction >= m_closestHitFraction)
      return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    hit = e;
    normal = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorld);
    point = r.m_hitPointLocal;  // Bullet reports sweep points in world space
    return r.m_hitFraction;
  }
};

// Whether a triangle mesh has a triangle within `radius` of `center` (both in the mesh's frame).
struct TriangleNear : btTriangleCallback {
  btVector3 center;
  btScalar radius2;
  bool found = false;
  void processTriangle(btVector3* t, int, int) override {
    if (!found && ClosestOnTriangle(center, t[0], t[1], t[2]).distance2(center) < radius2) found = true;
  }
  // The standard region test over the triangle's vertices, edges and face.
  static btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const btScalar denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
  }
};

// Whether a sphere overlaps one collider's shape placed at `t`. Bullet's
// contact test would build collision algorithms on the heap for every call.
bool SphereTouches(const btCollisionShape& shape, const btTransform& t, const btVector3& center, btScalar radius) {
  if (shape.isConvex()) {
    btGjkEpaSolver2::sResults results;
    return btGjkEpaSolver2::SignedDistance(center, radius, static_cast<const btConvexShape*>(&shape), t, results) < 0;
  }
  if (shape.isConcave()) {
    TriangleNear near;
    near.center = t.invXform(center);
    near.radius2 = radius * radius;
    const btVector3 r(radius, radius, radius);
    static_cast<const btConcaveShape&>(shape).processAllTriangles(&near, near.center - r, near.center + r);
    return near.found;
  }
  return false;
}

// Where a ray from `o` along unit `d` leaves the box, or -1 when it misses it.
float ExitDistance(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi) {
  float enter = 0;
  float exit = std::numeric_limits<float>::max();
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return -1;
      continue;
    }
    float t0 = (lo[i] - o[i]) / d[i];
    float t1 = (hi[i] - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    if (enter > exit) return -1;
  }
  return exit;
}

// The ray's unit direction and usable length; false when it can hit nothing.
bool PrepareRay(BulletWorld& w, Vec3 origin, Vec3& direction, float& length) {
  const float len = Magnitude(direction);
  if (!(len > 0) || !std::isfinite(len) || !(length > 0) || w.colliders.empty()) return false;
  direction /= len;
  if (length > kLongRay) {
    btVector3 lo, hi;
    w.broadphase.getBroadphaseAabb(lo, hi);
    const float exit = ExitDistance(origin, direction, ToVec(lo), ToVec(hi));
    if (exit < 0) return false;
    length = std::min(length, exit + 1.0f);
  }
  return true;
}

void Fill(RaycastHit& hit, ColliderEntry& e, Vec3 point, const btVector3& normal, float distance) {
  hit.point = point;
  const btScalar n = normal.length();
  hit.normal = n > 0 ? ToVec(normal / n) : Vec3(0);
  hit.distance = distance;
  hit.collider = e.collider;
  hit.rigidbody = e.body ? e.body->rb : nullptr;
  hit.node = &e.collider->Node();
}

PhysicsWorld& World() { return Engine::Current().GetService<PhysicsWorld>(); }

}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit* hit,
                           QueryTriggers triggers) {
  BulletWorld& w = *impl_;
  w.Flush();
  float length = maxDistance;
  if (!PrepareRay(w, origin, direction, length)) return false;
  ClosestRay cb;
  cb.filter = {mask, triggers};
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + direction * length);
  w.world.rayTest(cb.from, cb.to, cb);
  if (!cb.hit) return false;
  if (hit) {
    const float distance = cb.fraction * length;
    Fill(*hit, *cb.hit, origin + direction * distance, cb.normal, distance);
  }
  return true;
}

int PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                             std::vector<RaycastHit>& hits, QueryTriggers triggers) {
  hits.clear();
  BulletWorld& w = *impl_;
  w.Flush();
  float length = maxDistance;
  if (!PrepareRay(w, origin, direction, length)) return 0;
  static thread_local std::vector<RayHitRecord> records;
  records.clear();
  AllRays cb;
  cb.filter = {mask, triggers};
  cb.out = &records;
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + direction * length);
  w.world.rayTest(cb.from, cb.to, cb);
  // The nearest hit of each collider, nearest first.
  std::sort(records.begin(), records.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.entry->serial < b.entry->serial;
  });
  for (const RayHitRecord& r : records) {
    const bool seen = std::any_of(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider == r.entry->collider; });
    if (seen) continue;
    RaycastHit& h = hits.emplace_back();
    const float distance = r.fraction * length;
    Fill(h, *r.entry, origin + direction * distance, r.normal, distance);
  }
  return static_cast<int>(hits.size());
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                              RaycastHit& hit, QueryTriggers triggers) {
  BulletWorld& w = *impl_;
  w.Flush();
  float length = maxDistance;
  if (!(radius > 0) || !PrepareRay(w, origin, direction, length)) return false;
  btSphereShape sphere(radius);
  ClosestSweep cb;
  cb.filter = {mask, triggers};
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * length));
  w.world.convexSweepTest(&sphere, from, to, cb);
  if (!cb.hit) return false;
  Fill(hit, *cb.hit, ToVec(cb.point), cb.normal, cb.m_closestHitFraction * length);
  return true;
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>* out,
                                QueryTriggers triggers) {
  if (out) out->clear();
  BulletWorld& w = *impl_;
  w.Flush();
  if (!(radius > 0)) return 0;
  const QueryFilter filter{mask, triggers};
  const btVector3 c = ToBt(center);
  const btVector3 reach(radius, radius, radius);
  int found = 0;
  // Every collider in registration order: a handful of box tests each, and no allocation.
  for (const auto& owned : w.colliders) {
    const ColliderEntry& e = *owned;
    if (!e.shape || !filter.Accepts(&e)) continue;
    btTransform t;
    if (e.inCompound && e.body && e.body->inWorld && e.body->single)
      t = e.body->body->getWorldTransform();
    else if (e.inCompound && e.body && e.body->inWorld && e.body->compound && e.childIndex >= 0)
      t = e.body->body->getWorldTransform() * e.body->compound->getChildTransform(e.childIndex);
    else if (e.objectInWorld)
      t = e.object->getWorldTransform();
    else
      continue;
    btVector3 lo, hi;
    e.shape->shape->getAabb(t, lo, hi);
    if (!TestAabbAgainstAabb2(lo, hi, c - reach, c + reach)) continue;
    if (!SphereTouches(*e.shape->shape, t, c, radius)) continue;
    ++found;
    if (!out) return found;
    out->push_back(e.collider);
  }
  return found;
}

namespace Physics {

bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers) {
  return World().Raycast(origin, direction, maxDistance, mask, nullptr, triggers);
}

bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit& hit,
             QueryTriggers triggers) {
  return World().Raycast(origin, direction, maxDistance, mask, &hit, triggers);
}

int RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, std::vector<RaycastHit>& hits,
               QueryTriggers triggers) {
  return World().RaycastAll(origin, direction, maxDistance, mask, hits, triggers);
}

bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit& hit,
                QueryTriggers triggers) {
  return World().SphereCast(origin, radius, direction, maxDistance, mask, hit, triggers);
}

bool CheckSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
  return World().OverlapSphere(center, radius, mask, nullptr, triggers) > 0;
}

int OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out, QueryTriggers triggers) {
  return World().OverlapSphere(center, radius, mask, &out, triggers);
}

void SyncTransforms() { World().SyncTransforms(); }

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) { World().IgnoreLayerCollision(layerA, layerB, ignore); }

bool GetIgnoreLayerCollision(int layerA, int layerB) { return World().GetIgnoreLayerCollision(layerA, layerB); }

}  // namespace Physics

}  // namespace platform
