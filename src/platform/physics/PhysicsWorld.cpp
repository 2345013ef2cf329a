/*
 * Runs the simulation of Rigidbody and Collider components on a Bullet dynamics world. Adding,
 * removing or changing a component mostly marks entries and sets a dirty flag; FlushNow later
 * turns the marked entries into Bullet shapes, objects and bodies. A step pushes node placements
 * in, applies the gathered forces, lets Bullet simulate, writes the results back to the nodes,
 * compares the contacts with those of the step before, and tells behaviours what began and ended.
 * Changes to nodes are recognised by comparing signatures, so the code's own writes must refresh
 * the stored ones. Game code runs during delivery and may destroy anything, which is why events
 * carry ids and not pointers.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/content/Settings.h"
#include "platform/log/Guarded.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsBullet.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {

// A contact begins when the two surfaces are this close (triggers: when they
// overlap at all) and lasts while they stay within kStayDistance, so resting
// contacts do not flicker between entered and left.
constexpr float kCollisionEnterDistance = 0.005f;
constexpr float kTriggerEnterDistance = 0.0f;
// Two solids 0.01 apart show the gap between the limits: they do not start a pair, since 0.01 is
// above 0.005, but a pair that already exists goes on, since 0.01 is below 0.02.
constexpr float kStayDistance = 0.02f;

// Folds v into h. Callers feed the result back in as the next h, so the order of the values
// matters as well as the values.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  std::uint64_t z = h ^ (v + 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// A fingerprint of the placement of `from` relative to `stop` (the scene root
// when null): every node on the way and its version. Any local change or
// re-parenting on the way changes it.
std::uint64_t Signature(const Transform& from, const Transform* stop, int* depth = nullptr) {
  std::uint64_t h = 0x51ed27ull;
  int d = 0;
  // The walk ends before `stop`, so the signature of a body's part leaves out the body's own node:
  // moving the body does not make its parts look moved.
  for (const Transform* n = &from; n && n != stop; n = n->Parent()) {
    // The address goes in beside the version, because a new parent could happen to have the same
    // version number as the old one.
    h = Mix(h, reinterpret_cast<std::uintptr_t>(n));
    h = Mix(h, n->Version());
    ++d;
  }
  // The depth counts the node itself, so a scene root has depth 1. WriteBack uses it to order
  // parents before children.
  if (depth) *depth = d;
  return h;
}

// The smaller serial goes into the high half, so both orders give one key: 7 and 3, like 3 and 7,
// give 3 << 32 | 7.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::uint64_t>(std::min(a, b)) << 32 | std::max(a, b);
}

btTransform Placement(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }

// The collider's own frame in the world: its node's rotation, at its centre.
btTransform ColliderPlacement(const ColliderEntry& e, Vec3 center) {
  // TransformPoint moves the centre through the node's whole transform, scale included. The
  // placement itself carries no scale, as BuildShape has put that into the shape.
  const Transform& n = e.collider->Node();
  return Placement(n.TransformPoint(center), n.Rotation());
}

float MaxComponent(Vec3 v) { return std::max(v.x, std::max(v.y, v.z)); }

// Bullet damps as v *= (1 - d)^dt; this gives v / (1 + drag * dt) per fixed step.
btScalar DampingFor(float drag) {
  // Written as a negated test so that NaN ends up here too, along with zero and negative drag.
  if (!(drag > 0)) return 0;
  const float perStep = 1.0f / (1.0f + drag * Clock::kFixedStep);
  // If the fixed step were 0.02 s, drag 1 would give perStep = 1 / 1.02 = 0.9804 and a damping of
  // 1 - 0.9804^50 = 0.628; Bullet's (1 - 0.628)^0.02 then comes back to 0.9804 a step.
  return static_cast<btScalar>(1.0f - std::pow(perStep, 1.0f / Clock::kFixedStep));
}

float Combine(float a, float b, MaterialCombine mode) {
  switch (mode) {
    case MaterialCombine::Average: return 0.5f * (a + b);
    case MaterialCombine::Minimum: return std::min(a, b);
    case MaterialCombine::Multiply: return a * b;
    case MaterialCombine::Maximum: return std::max(a, b);
  }
  // Reached when the mode holds a value outside the enum; it is treated as Average.
  return 0.5f * (a + b);
}

// Climbs from the innermost wrapper to the first shape marked as ours. A part of a compound is
// found at its own shape, while a triangle of a mesh has an unmarked temporary shape and is found
// through its parent.
const ColliderEntry* EntryOfWrapper(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent) {
    const btCollisionShape* s = w->getCollisionShape();
    if (s && s->getUserIndex() == kOurs) return static_cast<const ColliderEntry*>(s->getUserPointer());
  }
  return nullptr;
}

// Friction and bounciness of a new contact point, from the two colliders' materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  const ColliderEntry* a = EntryOfWrapper(w0);
  const ColliderEntry* b = EntryOfWrapper(w1);
  // Bullet has filled in its own combined values before this callback, and they stay when either
  // side is not ours.
  if (!a || !b) return false;
  const PhysicsMaterial& ma = a->collider->Material();
  const PhysicsMaterial& mb = b->collider->Material();
  // When the two materials name different modes, the one with the higher enum value decides for
  // both, so the order of MaterialCombine's enumerators is a ranking. Frictions 0.4 and 0.6 give
  // 0.5 by Average and 0.24 by Multiply.
  cp.m_combinedFriction = Combine(ma.friction, mb.friction, std::max(ma.frictionCombine, mb.frictionCombine));
  cp.m_combinedRestitution =
      Combine(ma.bounciness, mb.bounciness, std::max(ma.bounceCombine, mb.bounceCombine));
  return true;
}

// Called in the step for the pairs whose boxes overlap. PairFilter is asked when a pair is formed,
// so rules that can change during a pair's life, such as layers, are tested here again.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const BulletWorld* owner = static_cast<Dispatcher&>(dispatcher).Owner();
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (owner->ObjectsMeet(a, b)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  // The rules changed since the pair began (a layer switch): forget its contacts
  // so that neither the solver nor the moments see stale points.
  if (pair.m_algorithm) {
    // Kept between calls so that clearing a pair does not allocate anew. A cleared manifold has no
    // points, and CollectContacts passes over it.
    static thread_local btManifoldArray manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
  }
}

// Kinds of objects that can meet at all: a trigger needs something moving on
// one side, two solids need a dynamic body; parts of one body never meet.
bool KindsMeet(const ObjectTag& a, const ObjectTag& b) {
  // The null test matters: two static colliders both have no body, and must not be taken for parts
  // of the same one.
  if (a.body && a.body == b.body) return false;
  if (a.trigger || b.trigger) return a.body || b.body;
  // A kinematic body therefore meets neither static colliders nor other kinematic bodies, unless
  // one side is a trigger.
  return a.dynamic || b.dynamic;
}

}  // namespace

// Bullet's groups and masks must agree in both directions, then the kinds must fit. Layers are
// left to ObjectsMeet, since a refusal here would keep the pair from being formed at all, even
// after a layer change.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const ObjectTag* a = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const ObjectTag* b = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  return !a || !b || KindsMeet(*a, *b);
}

// ---- The world ----------------------------------------------------------------

BulletWorld::BulletWorld(PhysicsWorld& o, Engine& e)
    : owner(o),
      engine(e),
      configInfo([] {
        btDefaultCollisionConstructionInfo info;
        // The pool that holds collision algorithms must fit ours.
        info.m_customCollisionAlgorithmMaxElementSize = PartsAlgorithmSize();
        return info;
      }()),
      config(configInfo),
      dispatcher(&config, this),
      world(&dispatcher, &broadphase, &solver, &config) {
  // Bit j of collides[i] says that layers i and j meet; with all 32 bits set, everything does. The
  // table is kept symmetric by changing both entries together.
  collides.fill(0xFFFFFFFFu);
  wakeStack.reserve(256);
  // Room for the contacts of a busy scene from the start: a contact first met
  // in the middle of play (a humanoid brushing a wall) grows no buffer then.
  constexpr std::size_t kContactRoom = 256;
  raw.reserve(kContactRoom);
  current.reserve(kContactRoom);
  previous.reserve(kContactRoom);
  events.reserve(kContactRoom);
  world.setGravity(ToBt(gravity));
  world.getPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.setNearCallback(&NearCallback);
  UsePartsAlgorithm(dispatcher);
  // A process-wide hook of Bullet; it acts only on objects and shapes marked as ours.
  gContactAddedCallback = &CombineMaterials;

  const std::string kill = engine.GetSettings().Value("KillHeight");
  if (!kill.empty()) {
    char* end = nullptr;
    const float h = std::strtof(kill.c_str(), &end);
    // The number must fill the whole string and be finite, so "12m", "inf" and "nan" are refused
    // with the warning below.
    if (end && *end == 0 && std::isfinite(h)) {
      // killFixed keeps CatchFallen from replacing this height with one derived from the
      // colliders.
      killFixed = hasKillHeight = true;
      killHeight = h;
    } else {
      LogWarning("KillHeight: \"" + kill + "\" is not a number; the default (" + std::to_string(static_cast<int>(kKillDepth)) +
                     " below the lowest collider) applies",
                 "settings");
    }
  }
  fallen.reserve(16);

  // "A:B; C:D" names layer pairs that pass through each other.
  const std::string pairs = engine.GetSettings().Value("PhysicsIgnoreLayerCollisions");
  std::size_t start = 0;
  // Takes one item up to the next semicolon, or to the end, on each round. Doubled or trailing
  // semicolons give empty items, which are passed over silently.
  while (start < pairs.size()) {
    std::size_t end = pairs.find(';', start);
    if (end == std::string::npos) end = pairs.size();
    std::string item = pairs.substr(start, end - start);
    start = end + 1;
    const auto trim = [](std::string s) {
      const auto b = s.find_first_not_of(" \t");
      const auto e2 = s.find_last_not_of(" \t");
      return b == std::string::npos ? std::string() : s.substr(b, e2 - b + 1);
    };
    item = trim(item);
    if (item.empty()) continue;
    const auto colon = item.find(':');
    // An item without a colon yields -1 on both sides and so ends in the same warning as an
    // unknown layer name.
    const int la = colon == std::string::npos ? -1 : engine.GetSettings().LayerIndex(trim(item.substr(0, colon)));
    const int lb = colon == std::string::npos ? -1 : engine.GetSettings().LayerIndex(trim(item.substr(colon + 1)));
    if (la < 0 || lb < 0) {
      LogWarning("PhysicsIgnoreLayerCollisions: \"" + item + "\" is not a pair of layer names", "settings");
      continue;
    }
    // LayerIndex results are used as array index and shift count, so they must lie below 32.
    collides[static_cast<std::size_t>(la)] &= ~(1u << lb);
    collides[static_cast<std::size_t>(lb)] &= ~(1u << la);
  }
}

BulletWorld::~BulletWorld() {
  // The components may outlive the world: leave them holding nothing of it.
  for (auto& e : colliders) {
    // The objects must leave the Bullet world while their entries still own them.
    RemoveObject(*e);
    e->collider->entry_ = nullptr;
    e->collider->world_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->inWorld) world.removeRigidBody(b->body.get());
    // The last velocities go back to the component, from where AddBody takes them if the body
    // joins a world again.
    b->rb->velocity_ = ToVec(b->body->getLinearVelocity());
    b->rb->angularVelocity_ = ToVec(b->body->getAngularVelocity());
    b->rb->entry_ = nullptr;
    b->rb->world_ = nullptr;
  }
  colliders.clear();
  bodies.clear();
  retired.clear();
}

// Starts at the node itself and climbs, so the nearest body wins. bodyNodes is sorted by node
// address, which allows a binary search at each level; null means that the collider is static.
BodyEntry* BulletWorld::FindBodyFor(const Transform& node) const {
  for (const Transform* n = &node; n; n = n->Parent()) {
    auto it = std::lower_bound(bodyNodes.begin(), bodyNodes.end(), n,
                               [](const auto& entry, const Transform* t) { return entry.first < t; });
    if (it != bodyNodes.end() && it->first == n) return it->second;
  }
  return nullptr;
}

bool BulletWorld::ObjectsMeet(const btCollisionObject* a, const btCollisionObject* b) const {
  const ObjectTag* ta = TagOf(a);
  const ObjectTag* tb = TagOf(b);
  // Objects that carry no tag of ours are not held to our rules.
  if (!ta || !tb) return true;
  if (!KindsMeet(*ta, *tb)) return false;
  // Layers of a compound are decided part by part (CompoundCollision.cpp).
  const auto sole = [](const ObjectTag& t) -> const ColliderEntry* {
    if (t.collider) return t.collider;
    return t.body && t.body->single ? t.body->children[0] : nullptr;
  };
  const ColliderEntry* a2 = sole(*ta);
  const ColliderEntry* b2 = sole(*tb);
  // The layers are read from the game objects at the time of asking, so a layer switch takes
  // effect without a rebuild.
  if (a2 && b2) return LayersMeet(a2->collider->Owner().Layer(), b2->collider->Owner().Layer());
  return true;
}

// ---- Membership -----------------------------------------------------------------

void BulletWorld::AddBody(Rigidbody& rb) {
  auto owned = std::make_unique<BodyEntry>();
  BodyEntry& b = *owned;
  b.rb = &rb;
  // Bodies and colliders draw from the same counter. For bodies the serial settles the order in
  // WriteBack between equal depths.
  b.serial = nextSerial++;
  // The empty shape and the inertia are placeholders until RebuildBody sets the real ones.
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, &b.empty, btVector3(1, 1, 1));
  b.body = std::make_unique<btRigidBody>(info);
  b.tag.body = &b;
  b.body->setUserPointer(&b.tag);
  b.body->setUserIndex(kOurs);
  b.body->setLinearVelocity(ToBt(rb.velocity_));
  b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  rb.entry_ = &b;
  bodies.push_back(std::move(owned));
  const Transform* node = &rb.Node();
  // Inserted at its sorted place, as FindBodyFor searches this list by halves.
  bodyNodes.insert(std::lower_bound(bodyNodes.begin(), bodyNodes.end(), node,
                                    [](const auto& entry, const Transform* t) { return entry.first < t; }),
                   {node, &b});
  // Colliders below it now move with it.
  for (auto& e : colliders)
    if (e->collider->Node().IsChildOf(rb.Node())) e->pending = true;
  dirty = true;
}

void BulletWorld::RemoveBody(Rigidbody& rb) {
  BodyEntry* b = rb.entry_;
  if (!b) return;
  rb.entry_ = nullptr;
  if (b->inWorld) {
    // Must come before the removal: WakeAround reads the body's broadphase box, which is gone
    // afterwards. Sleeping bodies that rested on this one would otherwise hang in the air.
    WakeAround(*b->body);
    world.removeRigidBody(b->body.get());
  }
  rb.velocity_ = ToVec(b->body->getLinearVelocity());
  rb.angularVelocity_ = ToVec(b->body->getAngularVelocity());
  // Forces gathered but not yet applied are dropped, so they cannot act when the body is enabled
  // again later.
  rb.pendingImpulse_ = rb.pendingVelocity_ = rb.pendingTorqueImpulse_ = rb.pendingSpin_ = Vec3(0);
  // Its colliders become static or join a body further up at the next flush.
  for (ColliderEntry* e : b->attached) {
    e->body = nullptr;
    e->tag.body = nullptr;
    e->inCompound = false;
    e->childIndex = -1;
    e->pending = true;
  }
  // These pairs hold plain pointers into `bodies`, so they go first; the next line destroys the
  // entry, and b must not be used after it.
  std::erase_if(bodyNodes, [b](const auto& entry) { return entry.second == b; });
  std::erase_if(bodies, [b](const auto& owned) { return owned.get() == b; });
  dirty = true;
}

void BulletWorld::AddCollider(Collider& c) {
  auto owned = std::make_unique<ColliderEntry>();
  ColliderEntry& e = *owned;
  e.world = this;
  e.collider = &c;
  e.id = c.Id();
  // The serial decides the sides of a contact pair: the collider with the lower one becomes side
  // a.
  e.serial = nextSerial++;
  c.entry_ = &e;
  colliders.push_back(std::move(owned));
  // Room for every collider to be awake at once, so that steps never allocate for it.
  if (awakeColliders.capacity() < colliders.size()) awakeColliders.reserve(2 * colliders.size());
  dirty = true;
}

void BulletWorld::RemoveCollider(Collider& c, bool deliver) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  // A moment below may enable the collider again; that makes a new entry.
  c.entry_ = nullptr;
  // Runs game code while the entry is still whole. Without delivery the pairs are just dropped,
  // since they point at the entry that is about to go.
  if (deliver) DeliverLeftFor(*e);
  else std::erase_if(previous, [e](const ContactPair& p) { return p.a == e || p.b == e; });
  RemoveObject(*e);
  if (e->awake) std::erase(awakeColliders, e);
  // The body's compound or single shape still refers to this shape until the body is rebuilt, so
  // it is kept in `retired` until the end of the next flush. This has to precede Detach, which
  // clears inCompound.
  if (e->inCompound && e->shape) retired.push_back(std::move(e->shape));
  Detach(*e);
  std::erase_if(colliders, [e](const auto& owned) { return owned.get() == e; });
  dirty = true;
}

// pending alone would place the collider again with its old shape; shapeDirty makes Place build a
// new one.
void BulletWorld::ColliderChanged(ColliderEntry& e) {
  e.shapeDirty = true;
  e.pending = true;
  dirty = true;
}

void BulletWorld::BodyChanged(BodyEntry& b) {
  b.rebuild = true;
  dirty = true;
}

// ---- Building -------------------------------------------------------------------

void BulletWorld::FlushNow() {
  // Cleared at the start, so that a change arriving during the loops still asks for another flush.
  dirty = false;
  // Colliders go first because Place decides which bodies need a rebuild and which parts they
  // have. The retired shapes are freed last, when no rebuilt body refers to them any more.
  for (std::size_t i = 0; i < colliders.size(); ++i)
    if (colliders[i]->pending) Place(*colliders[i]);
  for (auto& b : bodies)
    if (b->rebuild) RebuildBody(*b);
  retired.clear();
}

void BulletWorld::BuildShape(ColliderEntry& e, Vec3 scale) {
  const ColliderShape d = e.collider->Shape();
  auto s = std::make_unique<ShapeStore>();
  // Boxes, spheres and capsules are symmetric, so a negative scale counts by its size. Meshes use
  // the signed scale below and come out mirrored.
  const Vec3 as = glm::abs(scale);
  constexpr float kTiny = 1e-4f;
  e.center = d.center;
  e.concave = false;
  switch (d.kind) {
    case ColliderShape::Kind::Box: {
      // Each half extent is kept at kTiny or more: size (2, 1, 0) at scale (1, 2, 1) gives (1, 1,
      // 0.0001), so a flat box still has some thickness.
      const Vec3 half = glm::max(0.5f * glm::abs(d.size) * as, Vec3(kTiny));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin is at most a fifth of the thinnest half extent: 0.05 gives 0.01, while 0.5 is
      // capped at 0.04. A larger one would swallow a thin box.
      box->setMargin(std::min(0.04f, 0.2f * std::min(half.x, std::min(half.y, half.z))));
      s->volume = 8.0f * half.x * half.y * half.z;
      s->shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere: {
      // A sphere cannot be stretched, so the largest axis scale counts: radius 0.5 at scale (1, 3,
      // 2) becomes 1.5.
      const float r = std::max(kTiny, std::abs(d.radius) * MaxComponent(as));
      s->shape = std::make_unique<btSphereShape>(r);
      s->volume = 4.0f / 3.0f * kPi * r * r * r;
      break;
    }
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(d.axis, 0, 2);
      // The radius follows the larger scale of the two axes across the capsule; the scale along it
      // affects the height alone.
      float across = 0;
      for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, as[i]);
      const float r = std::max(kTiny, std::abs(d.radius) * across);
      // The height includes both caps: height 2 with radius 0.5 leaves a cylinder of 1. A height
      // below twice the radius leaves 0, which is a sphere.
      const float cylinder = std::max(0.0f, std::abs(d.height) * as[axis] - 2.0f * r);
      if (axis == 0) s->shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 2) s->shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else s->shape = std::make_unique<btCapsuleShape>(r, cylinder);
      s->volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
      break;
    }
    case ColliderShape::Kind::Mesh: {
      const Mesh* mesh = d.mesh.get();
      if (!mesh || mesh->TriangleCount() == 0 || mesh->vertices.empty()) {
        // An empty shape stands in for a mesh without triangles, so that the entry has a shape
        // like any other but touches nothing.
        s->shape = std::make_unique<btEmptyShape>();
        break;
      }
      s->vertices.reserve(mesh->vertices.size() * 3);
      Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
      for (const Vec3& v : mesh->vertices) {
        const Vec3 p = v * scale;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        s->vertices.push_back(p.x);
        s->vertices.push_back(p.y);
        s->vertices.push_back(p.z);
      }
      const Vec3 extent = hi - lo;
      // The volume of the box around the mesh, used as its weight when RebuildBody finds the
      // centre of mass.
      s->volume = extent.x * extent.y * extent.z;
      if (d.convex) {
        auto hull = std::make_unique<btConvexHullShape>(s->vertices.data(), static_cast<int>(mesh->vertices.size()),
                                                        static_cast<int>(3 * sizeof(btScalar)));
        hull->setMargin(0.005f);
        s->shape = std::move(hull);
        break;
      }
      const auto vertexCount = static_cast<std::uint32_t>(mesh->vertices.size());
      s->indices.reserve(mesh->indices.size());
      // One or two indices left over at the end do not form a triangle and are ignored.
      for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        // A triangle naming a vertex that does not exist is dropped rather than read out of bounds.
        if (mesh->indices[i] >= vertexCount || mesh->indices[i + 1] >= vertexCount ||
            mesh->indices[i + 2] >= vertexCount)
          continue;
        for (int k = 0; k < 3; ++k) s->indices.push_back(static_cast<int>(mesh->indices[i + static_cast<std::size_t>(k)]));
      }
      if (s->indices.empty()) {
        s->shape = std::make_unique<btEmptyShape>();
        break;
      }
      // Bullet keeps these pointers and does not copy the arrays. They live in the same ShapeStore
      // as the shape, and must not grow or be freed while it exists.
      s->triangles = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(s->indices.size() / 3), s->indices.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(vertexCount), s->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
      auto shape = std::make_unique<btBvhTriangleMeshShape>(s->triangles.get(), true);
      shape->setMargin(0.0f);
      s->shape = std::move(shape);
      // Place keeps concave shapes out of a body's own shape, so this weight is not used for a
      // centre of mass.
      s->volume = 0;
      e.concave = true;
      break;
    }
  }
  // This mark is how EntryOfWrapper gets from a Bullet shape back to the collider.
  s->shape->setUserPointer(&e);
  s->shape->setUserIndex(kOurs);
  e.shape = std::move(s);
  e.builtScale = scale;
  e.shapeDirty = false;
}

void BulletWorld::Detach(ColliderEntry& e) {
  if (e.body) {
    std::erase(e.body->attached, &e);
    // The body's shape still contains this part, so the body has to be rebuilt. The caller sees to
    // the flush: RemoveCollider sets dirty, and Place already runs inside one.
    if (e.inCompound) e.body->rebuild = true;
  }
  e.body = nullptr;
  e.inCompound = false;
  e.childIndex = -1;
}

void BulletWorld::RemoveObject(ColliderEntry& e) {
  // Lets callers ask for the removal without knowing whether the object is in the world.
  if (!e.objectInWorld) return;
  // The collider leaving may have been the lowest one, from which CatchFallen derives the kill
  // height.
  killDirty = true;
  WakeAround(*e.object);
  world.removeCollisionObject(e.object.get());
  e.objectInWorld = false;
}

void BulletWorld::Place(ColliderEntry& e) {
  Collider& c = *e.collider;
  Transform& node = c.Node();
  const Vec3 scale = node.LossyScale();
  // Scale is built into the shape, so a change of scale needs a new one just as a change of the
  // collider's data does.
  if (e.shapeDirty || !e.shape || scale != e.builtScale) {
    // The old shape may still be part of a compound or of an object in the world.
    RemoveObject(e);
    if (e.inCompound && e.body) e.body->rebuild = true;
    if (e.shape) retired.push_back(std::move(e.shape));
    BuildShape(e, scale);
  }
  // The collider's node may have been re-parented, so the body is looked up afresh and the old
  // link undone before the new one is made.
  BodyEntry* target = FindBodyFor(node);
  Detach(e);
  e.body = target;
  e.pending = false;
  if (target) target->attached.push_back(&e);
  // A solid convex collider under a body becomes part of that body's shape and has no object of
  // its own. Triggers and concave meshes under a body get an object that follows the node, and
  // colliders without a body get a static one.
  if (target && !c.IsTrigger() && !e.concave) {
    RemoveObject(e);
    e.object.reset();
    e.inCompound = true;
    target->rebuild = true;
    return;
  }
  // Its object is tagged as not dynamic even when the body is, so KindsMeet refuses its pairs with
  // static colliders.
  if (target && e.concave && !c.IsTrigger() && !target->rb->IsKinematic())
    LogWarning("A non-convex MeshCollider on a dynamic Rigidbody does not collide with static colliders; make it convex",
               c.Owner().Name());
  PlaceObject(e);
}

void BulletWorld::PlaceObject(ColliderEntry& e) {
  // The object is taken out and added again so that Bullet files it under its new shape, flags and
  // group.
  RemoveObject(e);
  if (!e.object) e.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *e.object;
  Collider& c = *e.collider;
  o.setCollisionShape(e.shape->shape.get());
  // This flag makes Bullet call CombineMaterials for new contact points of the object.
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= e.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o.setCollisionFlags(flags);
  o.setFriction(c.Material().friction);
  o.setRestitution(c.Material().bounciness);
  e.tag = ObjectTag{e.body, &e, c.IsTrigger(), false};
  o.setUserPointer(&e.tag);
  o.setUserIndex(kOurs);
  const btTransform t = ColliderPlacement(e, e.center);
  o.setWorldTransform(t);
  o.setInterpolationWorldTransform(t);
  const int group = c.IsTrigger() ? btBroadphaseProxy::SensorTrigger
                    : e.body     ? btBroadphaseProxy::KinematicFilter
                                 : btBroadphaseProxy::StaticFilter;
  world.addCollisionObject(&o, group, btBroadphaseProxy::AllFilter);
  e.objectInWorld = true;
  // Taken up to the scene root, unlike that of a part, because this object is placed in the world
  // directly.
  e.signature = Signature(c.Node(), nullptr);
  killDirty = true;
  // Comes after the object was added, as waking the neighbours needs its broadphase box.
  Awaken(e);
}

void BulletWorld::ApplyBodySettings(BodyEntry& b) {
  const Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  const bool dynamic = !rb.isKinematic_;
  body.setGravity(dynamic && rb.useGravity_ ? ToBt(gravity) : btVector3(0, 0, 0));
  body.setLinearFactor(LinearFactor(rb.constraints_));
  body.setAngularFactor(AngularFactor(rb.constraints_));
  body.setDamping(DampingFor(rb.drag_), DampingFor(rb.angularDrag_));
  // A sleeping body would not notice changed gravity or released constraints.
  body.activate(true);
  if (rb.constraints_ != RigidbodyConstraints::None) {
    // The factors scale forces and impulses, not the velocity a body already has, so motion along
    // a newly locked axis is removed here.
    body.setLinearVelocity(body.getLinearVelocity() * LinearFactor(rb.constraints_));
    body.setAngularVelocity(body.getAngularVelocity() * AngularFactor(rb.constraints_));
  }
}

void BulletWorld::RebuildBody(BodyEntry& b) {
  // Shape, mass and filter group are about to change, so the body leaves the world first. The same
  // btRigidBody is reused, which keeps its velocity.
  if (b.inWorld) {
    WakeAround(*b.body);
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  Rigidbody& rb = *b.rb;
  const Transform& node = rb.Node();
  const Vec3 p = node.Position();
  const Quat q = node.Rotation();
  const Quat toBody = glm::inverse(q);

  b.children.clear();
  for (ColliderEntry* e : b.attached)
    if (e->inCompound) b.children.push_back(e);

  btCollisionShape* shape = &b.empty;
  b.compound.reset();
  b.single = b.children.size() == 1;
  if (b.single) {
    // One part: its shape is the body's, and the body's frame is the part's,
    // which spares Bullet's compound algorithm (it allocates on every step).
    ColliderEntry* e = b.children[0];
    const Transform& n = e->collider->Node();
    // The offset leads from the node's frame to the body's. With the collider's centre 1 above the
    // node, the Bullet body sits 1 above it, and WriteBack finds the node again through the
    // inverse.
    b.offset = Placement(toBody * (n.TransformPoint(e->center) - p), toBody * n.Rotation());
    e->childIndex = 0;
    e->signature = Signature(n, &node);
    shape = e->shape->shape.get();
  } else if (!b.children.empty()) {
    // Parts in the body's frame; the centre of mass is their volume-weighted centre.
    Vec3 com(0);
    float volume = 0;
    for (ColliderEntry* e : b.children) {
      const Vec3 at = toBody * (e->collider->Node().TransformPoint(e->center) - p);
      com += at * e->shape->volume;
      volume += e->shape->volume;
    }
    // Volumes 1 at x = 0 and 3 at x = 2 give (0 + 6) / 4 = 1.5. When the parts have no volume, the
    // node's origin serves as the centre.
    com = volume > 0 ? com / volume : Vec3(0);
    b.offset = Placement(com, Identity());
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    for (std::size_t i = 0; i < b.children.size(); ++i) {
      ColliderEntry* e = b.children[i];
      const Transform& n = e->collider->Node();
      const Vec3 at = toBody * (n.TransformPoint(e->center) - p);
      // Bullet takes the origin of a shape as the centre of mass, so parts are placed relative to
      // it: those of the example lie at -1.5 and 0.5.
      b.compound->addChildShape(Placement(at - com, toBody * n.Rotation()), e->shape->shape.get());
      e->childIndex = static_cast<int>(i);
      e->signature = Signature(n, &node);
    }
    shape = b.compound.get();
  } else {
    // Without parts the body keeps the empty shape and shares the node's frame.
    b.offset = btTransform::getIdentity();
  }
  b.body->setCollisionShape(shape);

  btRigidBody& body = *b.body;
  const bool dynamic = !rb.isKinematic_;
  // Bullet reads mass 0 as immovable, so a dynamic body gets a tiny mass at least.
  const float mass = std::max(rb.mass_, 1e-7f);
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (dynamic) {
    // Stands in when there are no parts to compute an inertia from, so that torques can still turn
    // the body.
    btVector3 inertia(mass, mass, mass);
    if (!b.children.empty()) shape->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
  } else {
    body.setMassProps(0, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  // setMassProps(0) marks a body as static. Writing the flags after it takes that mark off again,
  // so the body counts as kinematic.
  body.setCollisionFlags(flags & ~btCollisionObject::CF_STATIC_OBJECT);
  // Keeps addRigidBody from giving the body the world's gravity; ApplyBodySettings sets it for
  // each body, which is how useGravity works.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.activate(true);
  const btTransform t = Placement(p, q) * b.offset;
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  body.updateInertiaTensor();
  b.tag = ObjectTag{&b, nullptr, false, dynamic};
  world.addRigidBody(&body, dynamic ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::KinematicFilter,
                     btBroadphaseProxy::AllFilter);
  ApplyBodySettings(b);
  b.inWorld = true;
  b.rebuild = false;
  b.builtScale = node.LossyScale();
  // The signature and the last written placement are recorded together with the build, so the next
  // push and write-back do not take it for a move.
  b.signature = Signature(node, nullptr, &b.depth);
  b.lastWritten = t;
  b.written = true;
}

// ---- Sleep ----------------------------------------------------------------------

namespace {
struct Waker : btDbvt::ICollide {
  void Process(const btDbvtNode* leaf) override {
    // A leaf of the broadphase tree stores the proxy, and the proxy the collision object.
    // Colliders' own objects are no rigid bodies and are left as they are.
    auto* o = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
    if (btRigidBody* body = btRigidBody::upcast(o); body && TagOf(body)) body->activate(true);
  }
};
}  // namespace

void BulletWorld::WakeBodiesIn(const btVector3& lo, const btVector3& hi) {
  Waker waker;
  const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
  // Bullet's broadphase has one tree for things that moved lately and one for those that stayed
  // put; sleeping bodies are usually in the second, so both are searched.
  for (const btDbvt& set : broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, box, wakeStack, waker);
}

void BulletWorld::WakeAround(const btCollisionObject& o) {
  // An object outside the world has no proxy, and nothing is woken for it.
  if (const btBroadphaseProxy* proxy = o.getBroadphaseHandle()) WakeBodiesIn(proxy->m_aabbMin, proxy->m_aabbMax);
}

void BulletWorld::WakeAll() {
  for (auto& b : bodies)
    if (b->inWorld) b->body->activate(true);
}

void BulletWorld::Awaken(ColliderEntry& e) {
  WakeAround(*e.object);
  // Bullet skips a pair when both sides are inactive, so a collider that was placed or moved stays
  // active through the next step.
  e.object->setActivationState(ACTIVE_TAG);
  // The flag keeps the collider from being listed twice when it moves more than once before a
  // step.
  if (!e.awake) awakeColliders.push_back(&e);
  e.awake = true;
}

void BulletWorld::LetCollidersSleep() {
  for (ColliderEntry* e : awakeColliders) {
    e->awake = false;
    // The object may be gone by now, if Place made the collider part of a body after it was woken.
    // Asleep, colliders cost no tests against sleeping bodies.
    if (e->object) e->object->setActivationState(ISLAND_SLEEPING);
  }
  awakeColliders.clear();
}

// ---- Stepping -------------------------------------------------------------------

void BulletWorld::PushPlacements() {
  // New entries must have their shapes and objects before their placements are compared.
  Flush();
  for (auto& owned : bodies) {
    BodyEntry& b = *owned;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const Transform& node = rb.Node();
    const std::uint64_t sig = Signature(node, nullptr, &b.depth);
    // A difference means that something other than WriteBack changed the node or one of its
    // ancestors.
    if (sig != b.signature) {
      b.signature = sig;
      if (node.LossyScale() != b.builtScale) {
        // The parts' shapes have the old scale built in. They are only marked here, and the flush
        // at the end of this method builds them.
        for (ColliderEntry* e : b.children) {
          e->pending = true;
          e->shapeDirty = true;
        }
        b.rebuild = true;
        dirty = true;
      } else {
        // Moved by hand: place the body there and keep its velocity.
        const btTransform t = Placement(node.Position(), node.Rotation()) * b.offset;
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        body.activate(true);
      }
    }
    if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
      // Undoing the offset gives the node's present placement, which supplies whichever of
      // position and rotation was not asked for.
      const btTransform cur = body.getWorldTransform() * b.offset.inverse();
      const Quat q = rb.hasMoveRotation_ ? Normalized(rb.moveRotation_) : ToQuat(cur.getRotation());
      const Vec3 p = rb.hasMovePosition_ ? rb.movePosition_ : ToVec(cur.getOrigin());
      const btTransform t = Placement(p, q) * b.offset;
      body.setWorldTransform(t);
      // A kinematic body keeps its previous placement so that Bullet sweeps it and pushes what is in the way.
      if (!rb.isKinematic_) body.setInterpolationWorldTransform(t);
      rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
      // WriteBack passes over kinematic bodies unless this is set, and the node would stay behind.
      b.moved = true;
      body.activate(true);
    }
    // Parts that moved relative to the body (animated child nodes).
    for (ColliderEntry* e : b.children) {
      const Transform& n = e->collider->Node();
      const std::uint64_t csig = Signature(n, &node);
      if (csig == e->signature) continue;
      e->signature = csig;
      // A part that now belongs to another body, or has another scale, cannot be shifted in place
      // and goes through Place again.
      if (FindBodyFor(n) != &b || n.LossyScale() != e->builtScale) {
        e->pending = true;
        dirty = true;
        continue;
      }
      body.activate(true);
      const Quat toBody = glm::inverse(node.Rotation());
      const btTransform part = Placement(toBody * (n.TransformPoint(e->center) - node.Position()), toBody * n.Rotation());
      if (b.single) {
        // The body's frame is the part's: move the frame, the node stays.
        b.offset = part;
        const btTransform t = Placement(node.Position(), node.Rotation()) * b.offset;
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
      } else {
        // Only the part moves inside the compound; the centre of mass and the inertia remain as
        // RebuildBody computed them.
        b.compound->updateChildTransform(e->childIndex, b.offset.inverse() * part, true);
      }
    }
    // Velocities may have been set directly since the last step, so locked axes are cleared before
    // Bullet moves the body.
    if (rb.constraints_ != RigidbodyConstraints::None && !rb.isKinematic_) {
      body.setLinearVelocity(body.getLinearVelocity() * LinearFactor(rb.constraints_));
      body.setAngularVelocity(body.getAngularVelocity() * AngularFactor(rb.constraints_));
    }
    // Collision moments report the speed before impact. After the step the solver has already
    // changed it, so it is kept here; forces applied later in this step are not in it.
    b.preVelocity = ToVec(body.getLinearVelocity());
  }
  for (auto& owned : colliders) {
    ColliderEntry& e = *owned;
    if (!e.objectInWorld) continue;
    const Transform& n = e.collider->Node();
    const std::uint64_t sig = Signature(n, nullptr);
    if (sig == e.signature) continue;
    e.signature = sig;
    // A static object cannot change its body or its scale by moving alone, so it is queued for
    // Place.
    if (FindBodyFor(n) != e.body || n.LossyScale() != e.builtScale) {
      e.pending = true;
      dirty = true;
      continue;
    }
    const btTransform t = ColliderPlacement(e, e.center);
    // Wakes what lay around the old place, as the box has not been updated yet; Awaken below does
    // the same at the new one.
    WakeAround(*e.object);
    e.object->setWorldTransform(t);
    e.object->setInterpolationWorldTransform(t);
    // Refreshes the broadphase box at once, so that queries after SyncTransforms find the collider
    // without a step.
    world.updateSingleAabb(e.object.get());
    if (!e.body) killDirty = true;
    Awaken(e);
  }
  // Builds what the loops above have marked, so that the step or query that follows sees it.
  Flush();
}

// Continuous forces gathered since the last step act in this one.
void BulletWorld::ApplyForces() {
  for (auto& owned : bodies) {
    Rigidbody& rb = *owned->rb;
    // Bodies without gathered forces are left alone, because activate below would keep them from
    // ever sleeping.
    if (rb.pendingImpulse_ == Vec3(0) && rb.pendingVelocity_ == Vec3(0) && rb.pendingTorqueImpulse_ == Vec3(0) &&
        rb.pendingSpin_ == Vec3(0))
      continue;
    if (owned->inWorld && !rb.isKinematic_) {
      btRigidBody& body = *owned->body;
      body.activate(true);
      body.applyCentralImpulse(ToBt(rb.pendingImpulse_));
      // This part ignores mass. Setting a velocity does not apply the axis factors as an impulse
      // does, so they are multiplied in by hand.
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(rb.pendingVelocity_) * body.getLinearFactor());
      body.applyTorqueImpulse(ToBt(rb.pendingTorqueImpulse_));
      body.setAngularVelocity(body.getAngularVelocity() + ToBt(rb.pendingSpin_) * body.getAngularFactor());
    }
    // Also cleared for kinematic bodies and those outside the world, so that ignored forces do not
    // pile up and act later.
    rb.pendingImpulse_ = rb.pendingVelocity_ = rb.pendingTorqueImpulse_ = rb.pendingSpin_ = Vec3(0);
  }
}

void BulletWorld::Step(float dt) {
  PushPlacements();
  ApplyForces();
  // With 0 as the number of substeps Bullet simulates once over exactly dt and does not split or
  // interpolate the time.
  world.stepSimulation(dt, 0, dt);
  // Must follow the simulation, since the colliders were kept awake for just this step. Contacts
  // are read after the nodes are written, and game code runs last, when the results are complete.
  LetCollidersSleep();
  WriteBack();
  CollectContacts();
  Deliver();
  CatchFallen();
}

void BulletWorld::CatchFallen() {
  // Recomputed only after a static collider was added, moved or removed, and not when the settings
  // give a height.
  if (killDirty && !killFixed) {
    killDirty = false;
    hasKillHeight = false;
    float lowest = 0;
    for (const auto& e : colliders) {
      // Triggers and colliders of bodies do not count as ground.
      if (e->body || !e->objectInWorld || e->collider->IsTrigger()) continue;
      const btBroadphaseProxy* proxy = e->object->getBroadphaseHandle();
      if (!proxy) continue;
      lowest = hasKillHeight ? std::min(lowest, proxy->m_aabbMin.y()) : proxy->m_aabbMin.y();
      hasKillHeight = true;
    }
    // With the lowest box reaching down to y = -2, the limit is kKillDepth below -2. Without any
    // static collider hasKillHeight stays false and nothing is caught.
    killHeight = lowest - kKillDepth;
  }
  if (!hasKillHeight) return;
  fallen.clear();
  for (auto& owned : bodies) {
    BodyEntry& b = *owned;
    if (!b.inWorld || !b.tag.dynamic) continue;
    const bool below = b.body->getWorldTransform().getOrigin().y() < killHeight;
    // Reported once per fall: the flag stays set while the body is below and is released when it
    // is seen above the limit again.
    if (below && !b.fallen) fallen.push_back(b.rb->Owner().Id());
    b.fallen = below;
  }
  // Ids were gathered first because the behaviours called here may remove bodies, which would
  // disturb a loop over `bodies`.
  for (const ObjectId id : fallen) {
    auto* go = static_cast<GameObject*>(handles::Resolve(id));
    if (!go || !go->ActiveInHierarchy()) continue;
    bool recovered = false;
    const std::string name = go->Name();
    const auto& components = go->Components();
    // Behaviours are asked in order until one says that it has put the object back.
    for (std::size_t i = 0; i < components.size() && !recovered; ++i) {
      auto* behaviour = dynamic_cast<Behaviour*>(components[i].get());
      if (!behaviour || !behaviour->Enabled()) continue;
      Guarded([&] { recovered = behaviour->OnFellOutOfWorld(); },
              [&] { return "Fell out of the world of " + name; });
      // The behaviour may have destroyed its own object, and the component list with it.
      if (!handles::Resolve(id)) break;
    }
    go = static_cast<GameObject*>(handles::Resolve(id));
    if (!go) continue;
    char height[32];
    std::snprintf(height, sizeof height, "%.1f", static_cast<double>(killHeight));
    if (recovered) {
      LogWarning(std::string("Fell below the kill height (y ") + height + ") and was put back", name);
    } else {
      LogWarning(std::string("Fell below the kill height (y ") + height + ") and was deactivated", name);
      go->SetActive(false);
    }
  }
}

void BulletWorld::WriteBack() {
  writeOrder.clear();
  bool mixedDepths = false;
  for (auto& owned : bodies) {
    BodyEntry& b = *owned;
    // A kinematic body follows its node, so it is written only after MovePosition or MoveRotation
    // moved it.
    if (!b.inWorld || (!b.tag.dynamic && !b.moved)) continue;
    // Comparing with the first entry is enough: if depths differ at all, some entry differs from
    // the first. The sort is spared when they are equal.
    if (!writeOrder.empty() && writeOrder.front()->depth != b.depth) mixedDepths = true;
    writeOrder.push_back(&b);
  }
  // A body below another body's node is written after it, so that its world
  // placement is not changed again by its parent's.
  if (mixedDepths)
    std::sort(writeOrder.begin(), writeOrder.end(), [](const BodyEntry* x, const BodyEntry* y) {
      return x->depth != y->depth ? x->depth < y->depth : x->serial < y->serial;
    });
  for (BodyEntry* b : writeOrder) {
    b->moved = false;
    const btTransform& t = b->body->getWorldTransform();
    // A body at rest is not written again, which leaves its node's version, and those who watch
    // it, undisturbed.
    if (b->written && t == b->lastWritten) continue;
    const btTransform nodePlacement = t * b->offset.inverse();
    b->rb->Node().SetPositionAndRotation(ToVec(nodePlacement.getOrigin()), ToQuat(nodePlacement.getRotation()));
    b->lastWritten = t;
    b->written = true;
  }
  // Done in a loop of its own after the writes, because writing a parent changes the signatures of
  // the bodies below it. A stale one would look like a move by hand in the next step.
  for (BodyEntry* b : writeOrder) b->signature = Signature(b->rb->Node(), nullptr, &b->depth);
}

// ---- Contacts -------------------------------------------------------------------

bool BulletWorld::PairPresent(std::uint64_t key, bool trigger) const {
  // `previous` is sorted by key. Once CollectContacts has swapped the lists, it holds the pairs of
  // the present step, and that is what delivery asks about.
  auto it = std::lower_bound(previous.begin(), previous.end(), key,
                             [](const ContactPair& p, std::uint64_t k) { return p.key < k; });
  // A pair whose collider has turned into a trigger, or back, does not count as the same one.
  return it != previous.end() && it->key == key && it->trigger == trigger;
}

void BulletWorld::CollectContacts() {
  raw.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const ObjectTag* ta = TagOf(m->getBody0());
    const ObjectTag* tb = TagOf(m->getBody1());
    if (!ta || !tb) continue;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      const float distance = pt.getDistance();
      if (distance > kStayDistance) continue;
      // For a body with several parts, the index stored in the point tells which part was touched.
      ColliderEntry* a = PartOf(*ta, pt.m_index0);
      ColliderEntry* b = PartOf(*tb, pt.m_index1);
      if (!a || !b || a == b) continue;
      RawContact c{PairKey(a->serial, b->serial), a, b, ToVec(pt.getPositionWorldOnA()),
                   ToVec(pt.getPositionWorldOnB()), ToVec(pt.m_normalWorldOnB), distance};
      // Puts the lower serial on side a, whichever way round Bullet had them. The points change
      // places and the normal turns, so that it still belongs to side b.
      if (a->serial > b->serial) {
        std::swap(c.a, c.b);
        std::swap(c.onA, c.onB);
        c.normalOnB = -c.normalOnB;
      }
      const bool trigger = c.a->collider->IsTrigger() || c.b->collider->IsTrigger();
      // New pairs need a closer touch than continuing ones.
      if (distance > (trigger ? kTriggerEnterDistance : kCollisionEnterDistance) && !PairPresent(c.key, trigger))
        continue;
      raw.push_back(c);
    }
  }
  // Brings the points of a pair together, nearest first, so the limit on reported contacts keeps
  // the closest ones.
  std::sort(raw.begin(), raw.end(), [](const RawContact& x, const RawContact& y) {
    if (x.key != y.key) return x.key < y.key;
    return x.distance < y.distance;
  });

  current.clear();
  events.clear();
  // Static colliders have no body and count as standing still.
  const auto velocityOf = [](const ColliderEntry* e) { return e->body ? e->body->preVelocity : Vec3(0); };
  std::size_t r = 0;
  std::size_t p = 0;
  const auto leave = [&](const ContactPair& old) {
    Event ev{};
    ev.kind = old.trigger ? EventKind::TriggerLeft : EventKind::CollisionLeft;
    ev.key = old.key;
    // Ids are stored because the collider may be destroyed by game code before this event is
    // delivered.
    ev.a = old.a->id;
    ev.b = old.b->id;
    events.push_back(ev);
  };
  // Walks two lists sorted by key side by side. With pairs A and B before and B and C now, A is
  // left, B continues without an event and C is entered.
  while (r < raw.size()) {
    const RawContact& first = raw[r];
    ContactPair pair{first.key, first.a, first.b, first.a->collider->IsTrigger() || first.b->collider->IsTrigger()};
    std::size_t end = r;
    while (end < raw.size() && raw[end].key == first.key) ++end;
    while (p < previous.size() && previous[p].key < pair.key) leave(previous[p++]);
    const bool continuing = p < previous.size() && previous[p].key == pair.key && previous[p].trigger == pair.trigger;
    if (p < previous.size() && previous[p].key == pair.key) {
      // The same colliders with a changed trigger flag end the old kind of contact and begin the
      // new kind below.
      if (!continuing) leave(previous[p]);
      ++p;
    }
    if (!continuing) {
      Event ev{};
      ev.kind = pair.trigger ? EventKind::TriggerEntered : EventKind::CollisionEntered;
      ev.key = pair.key;
      ev.a = pair.a->id;
      ev.b = pair.b->id;
      ev.velocityA = velocityOf(pair.a);
      ev.velocityB = velocityOf(pair.b);
      for (std::size_t k = r; k < end && ev.contactCount < Collision::kMaxContacts; ++k)
        ev.contacts[static_cast<std::size_t>(ev.contactCount++)] = raw[k];
      events.push_back(ev);
    }
    current.push_back(pair);
    r = end;
  }
  while (p < previous.size()) leave(previous[p++]);
  // The present pairs become the ones to compare with next time, and the old buffer is kept for
  // reuse.
  previous.swap(current);
}

void BulletWorld::Deliver() {
  for (std::size_t i = 0; i < events.size(); ++i) {
    Event& ev = events[i];
    if (ev.done) continue;
    // Set before the call, so that DeliverLeftFor passes over this event if a behaviour removes
    // the collider during it.
    ev.done = true;
    // Tells DeliverLeftFor which event is under way and, through sidesStarted, which sides have
    // heard of it.
    delivering = &ev;
    DeliverEvent(ev);
    delivering = nullptr;
  }
  events.clear();
}

void BulletWorld::DeliverEvent(Event& ev) {
  const bool entering = ev.kind == EventKind::TriggerEntered || ev.kind == EventKind::CollisionEntered;
  const bool trigger = ev.kind == EventKind::TriggerEntered || ev.kind == EventKind::TriggerLeft;
  // An earlier behaviour may have ended the contact in the meantime; then nobody is told that it
  // began.
  if (entering && !PairPresent(ev.key, trigger)) return;
  ev.sidesStarted = 1;
  if (!DeliverSide(ev, true, entering)) return;
  ev.sidesStarted = 2;
  DeliverSide(ev, false, entering);
}

bool BulletWorld::DeliverSide(const Event& ev, bool sideA, bool checkPair) {
  const bool trigger = ev.kind == EventKind::TriggerEntered || ev.kind == EventKind::TriggerLeft;
  const ObjectId selfId = sideA ? ev.a : ev.b;
  const ObjectId otherId = sideA ? ev.b : ev.a;
  auto* self = static_cast<Collider*>(handles::Resolve(selfId));
  auto* other = static_cast<Collider*>(handles::Resolve(otherId));
  if (!self || !other) return false;

  // Who hears it: the collider's object and, when it is a part of a body on
  // another object, that body's object.
  ObjectId receivers[2] = {self->Owner().Id(), {}};
  // A body on the collider's own object is not added, or its behaviours would hear the moment
  // twice.
  if (Rigidbody* rb = self->AttachedRigidbody(); rb && &rb->Owner() != &self->Owner()) receivers[1] = rb->Owner().Id();

  Collision collision;
  const bool collisionMoment = !trigger;
  if (collisionMoment) {
    collision.collider = other;
    collision.rigidbody = other->AttachedRigidbody();
    collision.gameObject = &other->Owner();
    // The other's velocity as seen from this side: with a at rest and b at (0, -5, 0), side a gets
    // (0, -5, 0) and side b gets (0, 5, 0).
    collision.relativeVelocity = sideA ? ev.velocityB - ev.velocityA : ev.velocityA - ev.velocityB;
    collision.contactCount = ev.contactCount;
    for (int k = 0; k < ev.contactCount; ++k) {
      const RawContact& c = ev.contacts[static_cast<std::size_t>(k)];
      ContactPoint& out = collision.contacts[static_cast<std::size_t>(k)];
      out.point = sideA ? c.onB : c.onA;
      // Bullet's normal on b points towards a, so each side receives a normal that points towards
      // itself.
      out.normal = sideA ? c.normalOnB : -c.normalOnB;
      out.separation = c.distance;
      out.thisCollider = self;
      out.otherCollider = other;
    }
  }

  // Indexed by EventKind, so the order must match that of the enum.
  static constexpr const char* kMomentNames[4] = {"Trigger entered", "Trigger left", "Collision entered",
                                                  "Collision left"};
  const char* momentName = kMomentNames[static_cast<int>(ev.kind)];
  for (ObjectId receiver : receivers) {
    if (receiver.index == 0) continue;
    // The object, the other collider and the component list are looked up anew on each round,
    // because the behaviour just called may have destroyed or changed them.
    for (std::size_t i = 0;; ++i) {
      auto* go = static_cast<GameObject*>(handles::Resolve(receiver));
      if (!go) break;
      other = static_cast<Collider*>(handles::Resolve(otherId));
      // An entered moment also stops as soon as the pair is gone. Left moments skip that check, as
      // their pair has already ended.
      if (!other || (checkPair && !PairPresent(ev.key, trigger))) return false;
      const auto& components = go->Components();
      if (i >= components.size()) break;
      auto* b = dynamic_cast<Behaviour*>(components[i].get());
      if (!b || !b->Enabled() || !go->ActiveInHierarchy()) continue;
      Guarded(
          [&] {
            switch (ev.kind) {
              case EventKind::TriggerEntered: b->OnTriggerEntered(*other); break;
              case EventKind::TriggerLeft: b->OnTriggerLeft(*other); break;
              case EventKind::CollisionEntered: b->OnCollisionEntered(collision); break;
              case EventKind::CollisionLeft: b->OnCollisionLeft(collision); break;
            }
          },
          [&] {
            auto* alive = static_cast<GameObject*>(handles::Resolve(receiver));
            return std::string(momentName) + " of " + (alive ? alive->Name() : std::string("a destroyed object"));
          });
    }
  }
  // Tells DeliverEvent whether the second side should still hear of it.
  return handles::Resolve(selfId) && handles::Resolve(otherId) && (!checkPair || PairPresent(ev.key, trigger));
}

void BulletWorld::DeliverLeftFor(ColliderEntry& e) {
  struct Left {
    EventKind kind;
    std::uint64_t key;
    ObjectId a, b;
    bool onlySideA;
  };
  std::vector<Left> lefts;
  std::vector<std::uint64_t> cancelled;
  // Moments of this step not yet delivered: an entry that never got its
  // entered moment gets no left one either; a pending left is delivered now,
  // while the collider still exists.
  for (Event& ev : events) {
    // Events already delivered, or being delivered, are marked done and not touched here.
    if (ev.done || (ev.a != e.id && ev.b != e.id)) continue;
    ev.done = true;
    if (ev.kind == EventKind::TriggerEntered || ev.kind == EventKind::CollisionEntered) cancelled.push_back(ev.key);
    else lefts.push_back({ev.kind, ev.key, ev.a, ev.b, false});
  }
  for (const ContactPair& p : previous) {
    if (p.a != &e && p.b != &e) continue;
    if (std::find(cancelled.begin(), cancelled.end(), p.key) != cancelled.end()) continue;
    bool onlySideA = false;
    // The collider is being removed from inside its own entered moment. If only side a has been
    // told of the contact so far, only side a is told that it ended.
    if (delivering && delivering->key == p.key &&
        (delivering->kind == EventKind::TriggerEntered || delivering->kind == EventKind::CollisionEntered))
      onlySideA = delivering->sidesStarted < 2;
    lefts.push_back({p.trigger ? EventKind::TriggerLeft : EventKind::CollisionLeft, p.key, p.a->id, p.b->id, onlySideA});
  }
  // Erased before any call, so that entered moments still under way stop at PairPresent and a
  // nested removal does not report the same pairs again.
  std::erase_if(previous, [&e](const ContactPair& p) { return p.a == &e || p.b == &e; });
  for (const Left& l : lefts) {
    Event ev{};
    ev.kind = l.kind;
    ev.key = l.key;
    ev.a = l.a;
    ev.b = l.b;
    ev.done = true;
    DeliverSide(ev, true, false);
    if (!l.onlySideA) DeliverSide(ev, false, false);
  }
}

// ---- The service ------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<BulletWorld>(*this, engine)) {}

// Defined here, where BulletWorld is a complete type that the unique_ptr can delete.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhysicsSimulate(float dt) { impl_->Step(dt); }

Vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(Vec3 g) {
  impl_->gravity = g;
  impl_->world.setGravity(ToBt(g));
  // Bodies hold their own gravity, so the world's value alone would not reach them. This also
  // wakes them.
  for (auto& b : impl_->bodies) impl_->ApplyBodySettings(*b);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  // Pairs of sleeping bodies are not tested: a changed rule must reach them too.
  impl_->WakeAll();
  auto& c = impl_->collides;
  if (ignore) {
    // Both halves of the table change together, as LayersMeet may be asked in either order.
    c[static_cast<std::size_t>(a)] &= ~(1u << b);
    c[static_cast<std::size_t>(b)] &= ~(1u << a);
  } else {
    c[static_cast<std::size_t>(a)] |= 1u << b;
    c[static_cast<std::size_t>(b)] |= 1u << a;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !impl_->LayersMeet(a, b);
}

// Does the same push as a step, pending MovePosition and MoveRotation targets included, but
// simulates nothing and delivers no moments.
void PhysicsWorld::SyncTransforms() { impl_->PushPlacements(); }

std::size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::ColliderCount() const { return impl_->colliders.size(); }

btDiscreteDynamicsWorld& BulletDynamicsWorld(PhysicsWorld& world) { return world.Bullet().world; }

// Rebuilding reuses the same btRigidBody, so the pointer holds until the body is removed from the
// world's list.
btRigidBody* BulletBody(const Rigidbody& body) { return body.entry_ ? body.entry_->body.get() : nullptr; }

}  // namespace platform
