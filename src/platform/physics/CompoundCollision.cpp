// Contacts of bodies made of several parts. Bullet's own compound algorithm
// builds scratch arrays on the heap on every step; this one keeps what it
// needs inside itself (the dispatcher's pool holds it), so that steady steps
// allocate nothing. It also applies the layer rule part by part.
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <array>

#include "platform/physics/BulletWorld.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {

// Kept while the parts' boxes are this close, so that resting parts keep their contacts.
constexpr btScalar kPartReach = 0.02f;

struct Side {
  const btCollisionObjectWrapper* wrap;
  const btCompoundShape* compound;

  explicit Side(const btCollisionObjectWrapper* w)
      : wrap(w),
        compound(w->getCollisionShape()->isCompound() ? static_cast<const btCompoundShape*>(w->getCollisionShape())
                                                      : nullptr) {}
  int Count() const { return compound ? compound->getNumChildShapes() : 1; }
  const btCollisionShape* Shape(int i) const { return compound ? compound->getChildShape(i) : wrap->getCollisionShape(); }
  btTransform Placement(int i) const {
    return compound ? wrap->getWorldTransform() * compound->getChildTransform(i) : wrap->getWorldTransform();
  }
};

bool PartLayersMeet(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* ea = a->getUserIndex() == kOurs ? static_cast<const ColliderEntry*>(a->getUserPointer()) : nullptr;
  const auto* eb = b->getUserIndex() == kOurs ? static_cast<const ColliderEntry*>(b->getUserPointer()) : nullptr;
  if (!ea || !eb) return true;
  return ea->world->LayersMeet(ea->collider->Owner().Layer(), eb->collider->Owner().Layer());
}

class PartsAlgorithm final : public btCollisionAlgorithm {
 public:
  explicit PartsAlgorithm(const btCollisionAlgorithmConstructionInfo& ci) : btCollisionAlgorithm(ci) {}
  ~PartsAlgorithm() override {
    for (int i = 0; i < count_; ++i) Release(pairs_[static_cast<std::size_t>(i)]);
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& info, btManifoldResult* out) override {
    const Side a(w0);
    const Side b(w1);
    for (int i = 0; i < count_; ++i) pairs_[static_cast<std::size_t>(i)].touched = false;
    const btCollisionObjectWrapper* savedA = out->getBody0Wrap();
    const btCollisionObjectWrapper* savedB = out->getBody1Wrap();
    const btVector3 reach(kPartReach, kPartReach, kPartReach);
    for (int i = 0; i < a.Count(); ++i) {
      const btCollisionShape* sa = a.Shape(i);
      const btTransform ta = a.Placement(i);
      btVector3 loA, hiA;
      sa->getAabb(ta, loA, hiA);
      for (int j = 0; j < b.Count(); ++j) {
        const btCollisionShape* sb = b.Shape(j);
        const btTransform tb = b.Placement(j);
        btVector3 loB, hiB;
        sb->getAabb(tb, loB, hiB);
        if (!TestAabbAgainstAabb2(loA - reach, hiA + reach, loB, hiB) || !PartLayersMeet(sa, sb)) continue;
        const btCollisionObjectWrapper partA(w0, sa, w0->getCollisionObject(), ta, -1, a.compound ? i : w0->m_index);
        const btCollisionObjectWrapper partB(w1, sb, w1->getCollisionObject(), tb, -1, b.compound ? j : w1->m_index);
        Pair* pair = Find(i, j);
        if (!pair) pair = Add(i, j, m_dispatcher->findAlgorithm(&partA, &partB, nullptr, BT_CONTACT_POINT_ALGORITHMS));
        if (!pair) continue;
        pair->touched = true;
        out->setBody0Wrap(&partA);
        out->setBody1Wrap(&partB);
        out->setShapeIdentifiersA(-1, partA.m_index);
        out->setShapeIdentifiersB(-1, partB.m_index);
        pair->algorithm->processCollision(&partA, &partB, info, out);
      }
    }
    out->setBody0Wrap(savedA);
    out->setBody1Wrap(savedB);
    // Parts that drifted apart lose their contacts; the rest are refreshed.
    for (int i = 0; i < count_;) {
      Pair& p = pairs_[static_cast<std::size_t>(i)];
      if (!p.touched) {
        Release(p);
        p = pairs_[static_cast<std::size_t>(--count_)];
        continue;
      }
      btManifoldArray& manifolds = Scratch();
      manifolds.resize(0);
      p.algorithm->getAllContactManifolds(manifolds);
      for (int m = 0; m < manifolds.size(); ++m) {
        if (manifolds[m]->getNumContacts() == 0) continue;
        out->setPersistentManifold(manifolds[m]);
        out->refreshContactPoints();
        out->setPersistentManifold(nullptr);
      }
      ++i;
    }
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    for (int i = 0; i < count_; ++i) pairs_[static_cast<std::size_t>(i)].algorithm->getAllContactManifolds(manifolds);
  }

 private:
  struct Pair {
    int a = -1;
    int b = -1;
    btCollisionAlgorithm* algorithm = nullptr;
    bool touched = false;
  };
  // Pairs of parts beyond this many are not tracked (a body of more than a
  // few dozen parts touching another): Bullet's compound handles such bodies badly anyway.
  static constexpr int kMaxPairs = 24;

  Pair* Find(int a, int b) {
    for (int i = 0; i < count_; ++i)
      if (pairs_[static_cast<std::size_t>(i)].a == a && pairs_[static_cast<std::size_t>(i)].b == b)
        return &pairs_[static_cast<std::size_t>(i)];
    return nullptr;
  }
  Pair* Add(int a, int b, btCollisionAlgorithm* algorithm) {
    if (!algorithm) return nullptr;
    if (count_ == kMaxPairs) {
      algorithm->~btCollisionAlgorithm();
      m_dispatcher->freeCollisionAlgorithm(algorithm);
      return nullptr;
    }
    Pair& p = pairs_[static_cast<std::size_t>(count_++)];
    p = Pair{a, b, algorithm, false};
    return &p;
  }
  void Release(Pair& p) {
    if (!p.algorithm) return;
    p.algorithm->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(p.algorithm);
    p.algorithm = nullptr;
  }

  // Shared by every pair and reused between steps: it grows only when some
  // pair first holds more manifolds than any before. Nested compounds use it
  // only before the outer one does.
  static btManifoldArray& Scratch() {
    static btManifoldArray manifolds;
    return manifolds;
  }

  std::array<Pair, kMaxPairs> pairs_{};
  int count_ = 0;
};

struct PartsCreateFunc : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper*,
                                                 const btCollisionObjectWrapper*) override {
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(PartsAlgorithm));
    return new (memory) PartsAlgorithm(ci);
  }
};

PartsCreateFunc g_partsCreate;

}  // namespace

int PartsAlgorithmSize() { return static_cast<int>(sizeof(PartsAlgorithm)); }

void UsePartsAlgorithm(btCollisionDispatcher& dispatcher) {
  for (int i = 0; i < MAX_BROADPHASE_COLLISION_TYPES; ++i) {
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, i, &g_partsCreate);
    dispatcher.registerCollisionCreateFunc(i, COMPOUND_SHAPE_PROXYTYPE, &g_partsCreate);
  }
}

}  // namespace platform
