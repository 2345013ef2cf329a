/*
 * Walks a scene node over the navigation mesh. SetDestination usually just snaps the target and
 * marks the path pending; Step then does the work in a fixed order: re-place after a mesh change,
 * follow outside moves of the node, search the path, refresh the corners, steer, move along the
 * surface, write the node. Motion holds the simulated state that these stages share and the
 * getters read. Its corridor stores polygon ids that are valid for one mesh version, so that
 * version is checked before they are used.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshDetour.h"
#include "platform/navigation/NavigationService.h"
#include "platform/scene/GameObject.h"

namespace platform {

using nav_detail::F;

namespace {
constexpr int kMaxCorners = 32;
// A node moved by someone else is followed along the surface; a jump further
// than this from where the surface lets the agent go places it anew.
constexpr float kMinRelocateDistance = 0.1f;

// Steering works in the horizontal plane; the height comes from the mesh when the corridor moves.
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
float FlatDistance(Vec3 a, Vec3 b) { return Magnitude(Flat(b - a)); }
}  // namespace

// While onMesh is set, the corridor starts at the polygon under `position`, even without a path.
// `pending` and `hasPath` can both be true: a new target is waiting while the old path can still
// be read.
struct NavMeshAgent::Motion {
  dtPathCorridor corridor;
  dtQueryFilter filter;
  std::uint64_t meshVersion = 0;
  bool onMesh = false;
  Vec3 position{0};  // simulated, on the mesh
  Vec3 velocity{0};
  Vec3 desired{0};
  bool hasDestination = false;
  Vec3 requested{0};    // as asked
  Vec3 destination{0};  // snapped onto the mesh
  bool pending = false;
  bool hasPath = false;
  NavPathStatus status = NavPathStatus::Complete;
  // The straight path ahead, from the last time position or path changed.
  bool cornersDirty = false;
  int cornerCount = 0;
  float corners[kMaxCorners * 3];
  unsigned char cornerFlags[kMaxCorners];
  dtPolyRef cornerPolys[kMaxCorners];
  float remaining = 0;
  NavMeshAgent::Crowding crowding;
  // What this agent last wrote to its node, to notice when something else moves it.
  bool nodeWritten = false;
  // The first is the simulated position written, the second what the node then reported. They are
  // kept apart because a round trip through parent transforms can change the last digits, which
  // must not look like an outside move.
  Vec3 wroteFrom{0};
  Vec3 nodeAfterWrite{0};

  // Allocates the corridor's polygon buffer, which must exist before any reset. It is as large as
  // the longest result FindCorridor can return.
  Motion() { corridor.init(nav_detail::kMaxPathPolys); }

  Vec3 Corner(int i) const { return {corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]}; }
  Vec3 Pos() const { return {corridor.getPos()[0], corridor.getPos()[1], corridor.getPos()[2]}; }
  Vec3 Target() const { return {corridor.getTarget()[0], corridor.getTarget()[1], corridor.getTarget()[2]}; }
  // False when the list was cut off at kMaxCorners, so a far bend is not taken for the end of the
  // path.
  bool LastCornerIsEnd() const {
    return cornerCount > 0 && (cornerFlags[cornerCount - 1] & DT_STRAIGHTPATH_END) != 0;
  }

  // `remaining` adds up the legs: 3 units to the first corner and 4 more to the next make 7. Needs
  // `position` to be current, so callers update that first.
  void UpdateCorners(nav_detail::DetourMesh& d) {
    cornersDirty = false;
    cornerCount = 0;
    remaining = 0;
    if (!hasPath) return;
    cornerCount = corridor.findCorners(corners, cornerFlags, cornerPolys, kMaxCorners, d.query, &filter);
    // No corner left means Detour counts the agent as at the end.
    Vec3 from = position;
    for (int i = 0; i < cornerCount; ++i) {
      remaining += Distance(from, Corner(i));
      from = Corner(i);
    }
    // More corners exist than fit, so the rest is counted as one straight line to the target; the
    // sum is then a lower bound.
    if (cornerCount == kMaxCorners && !LastCornerIsEnd()) {
      remaining += Distance(from, Target());
    }
  }

  // Shrinks the corridor to the polygon underfoot so that the agent can still be moved. It leaves
  // hasDestination and status to the caller.
  void DropPath() {
    pending = false;
    hasPath = false;
    cornerCount = 0;
    remaining = 0;
    cornersDirty = false;
    if (onMesh) corridor.reset(corridor.getFirstPoly(), F(position));
  }
};

NavMeshAgent::NavMeshAgent() : motion_(std::make_unique<Motion>()) {}
NavMeshAgent::~NavMeshAgent() = default;

// ---- Life --------------------------------------------------------------------

void NavMeshAgent::OnEnabled() {
  service_ = &Engine::Current().GetService<NavigationService>();
  service_->AddAgent(*this);
  Motion& m = *motion_;
  m.velocity = m.desired = Vec3(0);
  m.hasDestination = false;
  m.status = NavPathStatus::Complete;
  m.onMesh = false;
  // Comes last because it needs service_. If the node is off the mesh the agent stays registered,
  // and Step tries to place it again once the mesh version changes.
  Place(Node().Position());
}

void NavMeshAgent::OnDisabled() {
  if (service_) service_->RemoveAgent(*this);
  Motion& m = *motion_;
  // Must run before onMesh is cleared, as DropPath resets the corridor just for an agent on the
  // mesh.
  m.DropPath();
  m.hasDestination = false;
  m.onMesh = false;
  m.velocity = m.desired = Vec3(0);
  m.nodeWritten = false;
}

// Drops the path and all motion but keeps hasDestination, so each caller decides: a rebuild or a
// pushed node plans again, Warp forgets the target.
void NavMeshAgent::Place(Vec3 p) {
  Motion& m = *motion_;
  m.nodeWritten = false;
  m.velocity = m.desired = Vec3(0);
  if (!service_) {
    m.onMesh = false;
    return;
  }
  NavMesh& mesh = service_->Mesh();
  // Recorded even if the placing fails below, so an agent off the mesh does not search again in
  // every Step.
  m.meshVersion = mesh.Version();
  nav_detail::SetAreaMask(m.filter, areaMask);
  Vec3 snapped = p;
  const dtPolyRef ref = nav_detail::Locate(mesh.Detour(), m.filter, p, snapped);
  m.onMesh = ref != 0;
  m.hasPath = false;
  m.pending = false;
  m.cornerCount = 0;
  m.remaining = 0;
  if (!m.onMesh) return;
  m.position = snapped;
  m.corridor.reset(ref, F(snapped));
}

void NavMeshAgent::OnMeshRebuilt() {
  Motion& m = *motion_;
  // With updatePosition off, the node may be somewhere else, so the simulated position is the one
  // to carry over.
  const Vec3 from = (m.onMesh && !updatePosition) ? m.position : Node().Position();
  Place(from);
  // Polygon ids of the old mesh mean nothing now: plan again to the same point.
  if (m.onMesh && m.hasDestination) SetDestination(m.requested);
}

// ---- Queries -----------------------------------------------------------------

bool NavMeshAgent::IsOnNavMesh() const {
  // The version test covers the time between a rebuild and the next Step, when the corridor still
  // holds ids of the old mesh.
  return motion_->onMesh && service_ && service_->Mesh().IsBuilt() && service_->Mesh().Version() == motion_->meshVersion;
}

Vec3 NavMeshAgent::NextPosition() const { return motion_->onMesh ? motion_->position : Node().Position(); }
Vec3 NavMeshAgent::Destination() const { return motion_->hasDestination ? motion_->destination : NextPosition(); }
bool NavMeshAgent::PathPending() const { return motion_->pending; }
bool NavMeshAgent::HasPath() const { return motion_->hasPath; }
NavPathStatus NavMeshAgent::PathStatus() const { return motion_->status; }
Vec3 NavMeshAgent::Velocity() const { return motion_->velocity; }
void NavMeshAgent::SetVelocity(Vec3 v) { motion_->velocity = Flat(v); }
Vec3 NavMeshAgent::DesiredVelocity() const { return motion_->desired; }
bool NavMeshAgent::IsWaiting() const { return motion_->crowding.waiting; }
void NavMeshAgent::SetCrowding(const Crowding& c) { motion_->crowding = c; }
// Tests the wish and not the speed: an agent still sliding to a halt already counts as standing.
bool NavMeshAgent::IsStanding() const { return motion_->desired == Vec3(0); }
bool NavMeshAgent::HasDestination() const { return motion_->hasDestination; }

Vec3 NavMeshAgent::Heading() const {
  const Motion& m = *motion_;
  if (!m.hasPath || m.cornerCount == 0) return Vec3(0);
  return SafeNormalize(Flat(m.Corner(0) - m.position));
}

float NavMeshAgent::RemainingDistance() const {
  const Motion& m = *motion_;
  // Infinity while the first path is awaited, so a test such as "less than 1 left" does not report
  // arrival too early.
  if (!m.hasPath) return m.pending ? std::numeric_limits<float>::infinity() : 0.0f;
  return m.remaining;
}

Vec3 NavMeshAgent::SteeringTarget() const {
  const Motion& m = *motion_;
  return m.cornerCount > 0 ? m.Corner(0) : NextPosition();
}

void NavMeshAgent::GetCorners(NavPath& out) const {
  const Motion& m = *motion_;
  out.Clear();
  if (!m.hasPath) return;
  out.status = m.status;
  out.corners.push_back(m.position);
  for (int i = 0; i < m.cornerCount; ++i) out.corners.push_back(m.Corner(i));
}

// ---- Requests ----------------------------------------------------------------

bool NavMeshAgent::SetDestination(Vec3 target) {
  if (!IsOnNavMesh()) return false;
  Motion& m = *motion_;
  nav_detail::DetourMesh& d = service_->Mesh().Detour();
  nav_detail::SetAreaMask(m.filter, areaMask);
  Vec3 snapped = target;
  const dtPolyRef ref = nav_detail::Locate(d, m.filter, target, snapped);
  if (!ref) return false;
  // Asking for the same point again, as a caller may do every frame, keeps the path. The raw
  // target is still stored for a later rebuild.
  if (m.hasDestination && snapped == m.destination && (m.pending || m.hasPath)) {
    m.requested = target;
    return true;
  }
  // A target that crept a little (a walking player, say) slides the end of the
  // path along the surface instead of planning again.
  if (m.hasPath && !m.pending && m.status == NavPathStatus::Complete &&
      FlatDistance(snapped, m.destination) <= std::max(radius, 0.25f) &&
      m.corridor.moveTargetPosition(F(snapped), d.query, &m.filter)) {
    // The slide can stop at a wall, so the end must have reached the right polygon and point;
    // otherwise a new search is requested below. With radius 0.5 a shift of 0.4 is slid and one of
    // 0.6 is planned anew.
    if (m.corridor.getLastPoly() == ref && FlatDistance(m.Target(), snapped) < 1e-3f) {
      m.requested = target;
      m.destination = snapped;
      m.UpdateCorners(d);
      return true;
    }
  }
  m.hasDestination = true;
  m.requested = target;
  m.destination = snapped;
  m.pending = true;
  return true;
}

// Velocity is left alone: without a path the next Steps brake the agent at its normal
// acceleration.
void NavMeshAgent::ResetPath() {
  Motion& m = *motion_;
  m.DropPath();
  m.hasDestination = false;
}

void NavMeshAgent::ComputePath() {
  Motion& m = *motion_;
  nav_detail::DetourMesh& d = service_->Mesh().Detour();
  m.pending = false;
  m.cornersDirty = true;
  const Vec3 start = m.Pos();
  const dtPolyRef startRef = m.corridor.getFirstPoly();
  Vec3 end = m.destination;
  Vec3 snapped = end;
  // The polygon of the destination is not stored, so it is looked up again. FindCorridor may pull
  // `end` back for a partial path, while m.destination keeps the snapped target.
  const dtPolyRef endRef = nav_detail::Locate(d, m.filter, m.destination, snapped);
  bool partial = false;
  const int count = endRef ? nav_detail::FindCorridor(d, m.filter, startRef, start, endRef, end, partial) : 0;
  if (count == 0) {
    m.hasPath = false;
    m.status = NavPathStatus::Invalid;
    // Keeps the agent on its own polygon, so it can still be pushed or given another target.
    m.corridor.reset(startRef, F(start));
    return;
  }
  // Copies the ids out of d.path, which the next search by any user of this mesh overwrites.
  m.corridor.setCorridor(F(end), d.path, count);
  m.hasPath = true;
  m.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

bool NavMeshAgent::Warp(Vec3 p) {
  if (!service_ || !Owner().ActiveInHierarchy() || !Enabled() || !service_->Mesh().IsBuilt()) return false;
  Motion& m = *motion_;
  nav_detail::SetAreaMask(m.filter, areaMask);
  Vec3 snapped = p;
  // Tested before Place, which would wipe path and motion, so a refused warp changes neither.
  if (!nav_detail::Locate(service_->Mesh().Detour(), m.filter, p, snapped)) return false;
  Place(p);
  m.hasDestination = false;
  m.status = NavPathStatus::Complete;
  // A dt of 0 skips the turning and writes the position alone.
  if (updatePosition) WriteNode(0);
  return true;
}

void NavMeshAgent::SetNextPosition(Vec3 p) {
  if (!IsOnNavMesh()) return;
  Motion& m = *motion_;
  // Slides along the surface and stops at its edges, so the agent may end short of `p`. The node
  // follows at the next WriteNode, if updatePosition is on.
  m.corridor.movePosition(F(p), service_->Mesh().Detour().query, &m.filter);
  m.position = m.Pos();
  m.UpdateCorners(service_->Mesh().Detour());
}

// ---- Step --------------------------------------------------------------------

void NavMeshAgent::FollowNode() {
  Motion& m = *motion_;
  if (!updatePosition || !m.nodeWritten) return;
  const Vec3 node = Node().Position();
  // An unchanged read-back means that nobody else moved the node since the last write.
  if (node == m.nodeAfterWrite) return;
  nav_detail::DetourMesh& d = service_->Mesh().Detour();
  m.corridor.movePosition(F(node), d.query, &m.filter);
  const Vec3 got = m.Pos();
  // With radius 0.5, a node pushed to where the surface stops the agent 0.3 short is followed; at
  // 0.6 short the agent is placed afresh by a search around the node.
  if (FlatDistance(got, node) > std::max(radius, kMinRelocateDistance)) {
    const bool replan = m.hasDestination;
    Place(node);
    // Place cleared the request, but the mesh is the same, so the stored destination still holds
    // and marking it pending is enough.
    if (m.onMesh && replan) m.pending = true;
    m.cornersDirty = true;
    return;
  }
  m.position = got;
  m.cornersDirty = true;
}

void NavMeshAgent::Step(float dt) {
  Motion& m = *motion_;
  if (!service_) return;
  NavMesh& mesh = service_->Mesh();
  if (m.meshVersion != mesh.Version()) OnMeshRebuilt();
  if (!m.onMesh) return;
  nav_detail::DetourMesh& d = mesh.Detour();
  nav_detail::SetAreaMask(m.filter, areaMask);

  FollowNode();
  // Tested again because FollowNode may have placed the agent off the mesh.
  if (!m.onMesh) return;
  // The search comes before the corner update, since it marks the corners dirty.
  if (m.pending) ComputePath();
  if (m.cornersDirty) m.UpdateCorners(d);

  m.desired = Vec3(0);
  if (m.hasPath && !isStopped && m.cornerCount > 0 && m.remaining > stoppingDistance && !m.crowding.waiting) {
    const Vec3 dir = SafeNormalize(Flat(m.Corner(0) - m.position));
    float s = speed;
    // The speed is the root of 2 * acceleration * distance: acceleration 8 with 1 unit left allows
    // 4 units per second. The condition above ensures that the distance under the root is
    // positive.
    if (autoBraking && m.LastCornerIsEnd()) {
      // The speed from which braking at `acceleration` halts at the stopping distance.
      s = std::min(s, std::sqrt(2.0f * acceleration * (m.remaining - stoppingDistance)));
    }
    s *= m.crowding.pace;
    m.desired = dir * s;
    if (separationWeight > 0 && m.crowding.separation != Vec3(0)) {
      // Never faster than the path allows, so braking still halts in time.
      m.desired = ClampMagnitude(m.desired + m.crowding.separation * (separationWeight * speed), s);
    }
  }
  // Limits the change per step: acceleration 8 and dt 0.1 allow 0.8. It also brings an agent with
  // no wish to move gradually to rest.
  m.velocity = MoveTowards(m.velocity, m.desired, acceleration * dt);

  if (m.velocity != Vec3(0)) {
    Vec3 next = m.position + m.velocity * dt;
    bool arrived = false;
    // When the step would reach or pass the end, the agent lands exactly on it instead of
    // overshooting and turning back: 0.05 left at speed 1 and dt 0.1 counts as arrived.
    if (m.cornerCount == 1 && m.LastCornerIsEnd() && FlatDistance(m.position, m.Corner(0)) <= Magnitude(m.velocity) * dt) {
      next = m.Corner(0);
      arrived = true;
    }
    // The corridor keeps the move on walkable polygons, so the position is read back from it and
    // can differ from `next`.
    m.corridor.movePosition(F(next), d.query, &m.filter);
    m.position = m.Pos();
    if (arrived) m.velocity = Vec3(0);
    m.UpdateCorners(d);
  }
  WriteNode(dt);
}

void NavMeshAgent::WriteNode(float dt) {
  Motion& m = *motion_;
  Transform& node = Node();
  if (updateRotation && dt > 0) {
    // Faces where the agent wants to go, and falls back to its actual movement while it coasts to
    // a stop.
    const Vec3 heading = m.desired != Vec3(0) ? m.desired : m.velocity;
    if (heading != Vec3(0)) {
      const Quat want = LookRotation(SafeNormalize(heading));
      const Quat now = node.Rotation();
      const Quat turned = RotateTowards(now, want, angularSpeed * dt);
      if (turned != now) node.SetRotation(turned);
    }
  }
  if (!updatePosition) {
    // Forgets the last write, so turning updatePosition on again does not compare the node with an
    // outdated position.
    m.nodeWritten = false;
    return;
  }
  // Skips the write when neither the agent nor the node has moved, which leaves a resting node
  // untouched.
  if (m.nodeWritten && m.wroteFrom == m.position && node.Position() == m.nodeAfterWrite) return;
  node.SetPosition(m.position);
  m.wroteFrom = m.position;
  m.nodeAfterWrite = node.Position();
  m.nodeWritten = true;
}

}  // namespace platform
