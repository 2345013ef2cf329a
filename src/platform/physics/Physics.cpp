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
  // The collider Bullet reports a hit on; a compound names its part by the triangle index.
  static ColliderEntry* Part(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    const ObjectTag* tag = TagOf(o);
    if (!tag) return nullptr;
    return PartOf(*tag, info ? info->m_triangleIndex : -1);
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

// A sphere of radius `reach` swept along the segment against a box: the ray
// against the box rounded by `reach`, that is against the union of the box
// grown along each axis and the twelve edges grown into capsules.
bool SweepBox(const btVector3& p, const btVector3& d, const btVector3& half, btScalar reach, btScalar& s,
              btVector3& normal) {
  const btVector3 nearest(std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
                          std::clamp(p.z(), -half.z(), half.z()));
  if ((p - nearest).length2() <= reach * reach) return false;
  btScalar best = 2;
  btScalar t;
  btVector3 n;
  // The box grown by `reach` on every axis holds the rounded box. Entering it
  // through the middle of a face is entering the rounded box there.
  const btVector3 outer = half + btVector3(reach, reach, reach);
  if (!RayBox(p, d, outer, t, n)) return false;
  const btVector3 at = p + d * t;
  int outside = 0;
  for (int i = 0; i < 3; ++i) outside += std::abs(at[i]) > half[i] && n[i] == 0;
  if (outside == 0) {
    s = t;
    normal = n;
    return true;
  }
  for (int i = 0; i < 3; ++i) {
    btVector3 grown = half;
    grown[i] += reach;
    if (RayBox(p, d, grown, t, n) && t < best) {
      best = t;
      normal = n;
    }
  }
  for (int a = 0; a < 3; ++a) {
    const int b = (a + 1) % 3;
    const int c = (a + 2) % 3;
    for (btScalar sb : {-1.0f, 1.0f})
      for (btScalar sc : {-1.0f, 1.0f}) {
        btVector3 edge(0, 0, 0);
        edge[b] = sb * half[b];
        edge[c] = sc * half[c];
        if (RayCapsule(p - edge, d, reach, half[a], a, t, n) && t < best) {
          best = t;
          normal = n;
        }
      }
  }
  if (best > 1) return false;
  s = best;
  return true;
}

enum class ShapeTest { Miss, Hit, ForBullet };

// A sphere of radius `reach` (0: a ray) moved from `from` to `to` against one
// shape placed at `t`; the normal is in world space.
ShapeTest SweepShape(const btCollisionShape* shape, const btTransform& t, const btVector3& from, const btVector3& to,
                     btScalar reach, btScalar& s, btVector3& normal) {
  const btVector3 p = t.invXform(from);
  const btVector3 d = t.getBasis().transpose() * (to - from);
  btVector3 n;
  bool hit = false;
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      hit = reach > 0 ? SweepBox(p, d, half, reach, s, n) : RayBox(p, d, half, s, n);
      break;
    }
    case SPHERE_SHAPE_PROXYTYPE:
      hit = RaySphere(p, d, static_cast<const btSphereShape*>(shape)->getRadius() + reach, s, n);
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCapsuleShape*>(shape);
      hit = RayCapsule(p, d, c->getRadius() + reach, c->getHalfHeight(), c->getUpAxis(), s, n);
      break;
    }
    case EMPTY_SHAPE_PROXYTYPE:
      return ShapeTest::Miss;
    default:
      return ShapeTest::ForBullet;
  }
  if (!hit) return ShapeTest::Miss;
  normal = t.getBasis() * n;
  return ShapeTest::Hit;
}

// The parts of a candidate object, each with its world placement; false stops.
template <class F>
void ForEachPart(const btCollisionObject* o, const ObjectTag& tag, F&& f) {
  if (tag.collider) {
    f(tag.collider, o->getWorldTransform());
    return;
  }
  const BodyEntry* b = tag.body;
  if (!b) return;
  if (b->single) {
    f(b->children[0], o->getWorldTransform());
    return;
  }
  if (!b->compound) return;
  for (std::size_t i = 0; i < b->children.size(); ++i)
    f(b->children[i], o->getWorldTransform() * b->compound->getChildTransform(static_cast<int>(i)));
}

// Tests the parts of a candidate object that the filter lets through against
// a sphere of radius `reach` (0: a ray) from `from` to `to`, reporting each
// hit; true when a part's shape must go on to Bullet's own test.
template <class Report>
bool TestCandidate(const btBroadphaseProxy* proxy, const QueryFilter& filter, const btVector3& from,
                   const btVector3& to, btScalar reach, Report&& report) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const ObjectTag* tag = TagOf(o);
  if (!tag) return false;
  bool bulletNeeded = false;
  ForEachPart(o, *tag, [&](ColliderEntry* e, const btTransform& t) {
    if (!filter.Accepts(e)) return;
    btScalar f;
    btVector3 n;
    switch (SweepShape(e->shape->shape.get(), t, from, to, reach, f, n)) {
      case ShapeTest::Hit: report(e, o, f, n); break;
      case ShapeTest::Miss: break;
      case ShapeTest::ForBullet: bulletNeeded = true; break;
    }
  });
  return bulletNeeded;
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

  // A part Bullet must test makes it test the whole object; parts decided
  // here then report twice, at the same distance.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return TestCandidate(proxy, filter, from, to, 0,
                         [this](ColliderEntry* e, const btCollisionObject* o, btScalar f, const btVector3& n) {
                           Report(e, o, f, n);
                         });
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

// Like the rays: box, sphere and capsule colliders are swept against here,
// the rest by Bullet.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  btVector3 from{0, 0, 0};
  btVector3 to{0, 0, 0};
  btScalar radius = 0;
  mutable ColliderEntry* hit = nullptr;
  mutable btVector3 normal{0, 0, 0};
  mutable btVector3 point{0, 0, 0};

  void Report(ColliderEntry* e, btScalar f, const btVector3& n, const btVector3& at) const {
    if (f >= m_closestHitFraction) return;
    const_cast<ClosestSweep*>(this)->m_closestHitFraction = f;
    hit = e;
    normal = n;
    point = at;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return TestCandidate(proxy, filter, from, to, radius,
                         [this](ColliderEntry* e, const btCollisionObject*, btScalar f, const btVector3& n) {
                           Report(e, f, n, from.lerp(to, f) - n * radius);
                         });
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    ColliderEntry* e = QueryFilter::Part(r.m_hitCollisionObject, r.m_localShapeInfo);
    // A collider already overlapping the sphere where it starts is not in its way.
    if (!filter.Accepts(e) || r.m_hitFraction <= 0) return m_closestHitFraction;
    // Bullet reports sweep points in world space.
    Report(e, r.m_hitFraction, WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorld), r.m_hitPointLocal);
    return m_closestHitFraction;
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
  const btVector3 p = t.invXform(center);
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      const btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()), std::clamp(p.z(), -h.z(), h.z()));
      return (p - q).length2() < radius * radius;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius() + radius;
      return p.length2() < r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(shape);
      btVector3 q(0, 0, 0);
      q[c.getUpAxis()] = std::clamp(p[c.getUpAxis()], -c.getHalfHeight(), c.getHalfHeight());
      const btScalar r = c.getRadius() + radius;
      return (p - q).length2() < r * r;
    }
    default:
      break;
  }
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

int PhysicsWorld::RaycastMany(std::span<const Vec3> origins, Vec3 direction, float maxDistance, LayerMask mask,
                              std::span<RaycastHit> hits, std::span<bool> found, QueryTriggers triggers) {
  const std::size_t n = std::min({origins.size(), hits.size(), found.size()});
  std::fill(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(n), false);
  BulletWorld& w = *impl_;
  w.Flush();
  float length = maxDistance;
  if (n == 0 || !PrepareRay(w, origins[0], direction, length)) return 0;
  auto one = [&](std::size_t i) {
    found[i] = Raycast(origins[i], direction, maxDistance, mask, &hits[i], triggers);
    return found[i] ? 1 : 0;
  };
  // Long rays are clipped to the world one by one.
  if (length != maxDistance) {
    int count = 0;
    for (std::size_t i = 0; i < n; ++i) count += one(i);
    return count;
  }

  // One broadphase query for the box around every ray, then each ray against
  // the candidates it found, as Bullet's own ray test does with its tree.
  btVector3 lo = ToBt(origins[0]), hi = lo;
  for (std::size_t i = 0; i < n; ++i) {
    for (const Vec3 p : {origins[i], origins[i] + direction * length}) {
      lo.setMin(ToBt(p));
      hi.setMax(ToBt(p));
    }
  }
  constexpr int kMax = 64;
  struct Candidates : btBroadphaseAabbCallback {
    btBroadphaseProxy* proxies[kMax];
    int count = 0;
    bool overflow = false;
    bool process(const btBroadphaseProxy* proxy) override {
      if (count == kMax) {
        overflow = true;
        return false;
      }
      proxies[count++] = const_cast<btBroadphaseProxy*>(proxy);
      return true;
    }
  } candidates;
  w.broadphase.aabbTest(lo, hi, candidates);
  if (candidates.overflow) {
    int count = 0;
    for (std::size_t i = 0; i < n; ++i) count += one(i);
    return count;
  }
  // Objects with no part the mask takes (the humanoids beside a ground probe) drop out once, not once a ray.
  const QueryFilter filter{mask, triggers};
  int kept = 0;
  for (int k = 0; k < candidates.count; ++k) {
    const auto* o = static_cast<const btCollisionObject*>(candidates.proxies[k]->m_clientObject);
    const ObjectTag* tag = TagOf(o);
    bool wanted = false;
    if (tag) ForEachPart(o, *tag, [&](ColliderEntry* e, const btTransform&) { wanted = wanted || filter.Accepts(e); });
    if (wanted) candidates.proxies[kept++] = candidates.proxies[k];
  }
  candidates.count = kept;

  int count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ClosestRay cb;
    cb.filter = {mask, triggers};
    cb.from = ToBt(origins[i]);
    cb.to = ToBt(origins[i] + direction * length);
    const btTransform from(btQuaternion::getIdentity(), cb.from);
    const btTransform to(btQuaternion::getIdentity(), cb.to);
    for (int k = 0; k < candidates.count; ++k) {
      btBroadphaseProxy* proxy = candidates.proxies[k];
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      btScalar param = 1;
      btVector3 normal;
      if (!btRayAabb(cb.from, cb.to, proxy->m_aabbMin, proxy->m_aabbMax, param, normal)) continue;
      if (cb.needsCollision(proxy))
        btCollisionWorld::rayTestSingle(from, to, o, o->getCollisionShape(), o->getWorldTransform(), cb);
    }
    if (!cb.hit) continue;
    const float distance = cb.fraction * length;
    Fill(hits[i], *cb.hit, origins[i] + direction * distance, cb.normal, distance);
    found[i] = true;
    ++count;
  }
  return count;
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
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + direction * length);
  cb.radius = radius;
  const btTransform from(btQuaternion::getIdentity(), cb.from);
  const btTransform to(btQuaternion::getIdentity(), cb.to);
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
    // The object's box in the broadphase first: it is already there.
    const btCollisionObject* object = e.inCompound ? (e.body ? e.body->body.get() : nullptr) : e.object.get();
    const btBroadphaseProxy* proxy = object ? object->getBroadphaseHandle() : nullptr;
    if (!proxy || !TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, c - reach, c + reach)) continue;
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

int RaycastMany(std::span<const Vec3> origins, Vec3 direction, float maxDistance, LayerMask mask,
                std::span<RaycastHit> hits, std::span<bool> found, QueryTriggers triggers) {
  return World().RaycastMany(origins, direction, maxDistance, mask, hits, found, triggers);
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
