/*
 * Keeps the lists of enabled cameras and brains and runs the brains in two phases: after a physics
 * step and once a frame. Each phase gathers the update methods in use, updates the cameras they
 * need, and only then lets the matching brains compose. The pass number, stamped on each camera as
 * it updates, stops several brains from advancing one camera twice. Impulses sit in a fixed array
 * whose first impulseCount_ entries are in use.
 */
#include "platform/camera/CameraRig.h"

#include <algorithm>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/Transform.h"

namespace platform {

CameraRig::CameraRig(Engine& engine) : engine_(engine) {
  // Enable and disable never allocate in play for a scene of usual size.
  cameras_.reserve(64);
  brains_.reserve(4);
}

void CameraRig::Add(VirtualCamera& camera) {
  // Adding a camera again keeps its place in the list but makes it the newest among equal
  // priorities.
  camera.activation_ = nextActivation_++;
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void CameraRig::Remove(VirtualCamera& camera) {
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
}

void CameraRig::Add(CameraBrain& brain) {
  if (std::find(brains_.begin(), brains_.end(), &brain) == brains_.end()) brains_.push_back(&brain);
}

void CameraRig::Remove(CameraBrain& brain) {
  brains_.erase(std::remove(brains_.begin(), brains_.end(), &brain), brains_.end());
}

VirtualCamera* CameraRig::HighestPriority() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : cameras_) {
    // Of priorities 10, 20 and 20, the 20 with the larger activation number wins.
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->activation_ > best->activation_))
      best = c;
  }
  return best;
}

void CameraRig::UpdateCameras(CameraSet which, float dt) {
  // Indexing stays valid if an update enables a camera and the vector grows, where an iterator
  // might not.
  for (std::size_t i = 0; i < cameras_.size(); ++i) {
    VirtualCamera* c = cameras_[i];
    if (c->lastPass_ == pass_) continue;
    if (which == CameraSet::PhysicsDriven && !c->physicsDriven_) continue;
    if (which == CameraSet::FrameDriven && c->physicsDriven_) continue;
    c->lastPass_ = pass_;
    c->UpdateState(dt);
  }
}

void CameraRig::WatchTargets(bool inPhysicsStep) {
  for (VirtualCamera* c : cameras_) {
    const Transform* target = c->follow.Get();
    if (!target) target = c->lookAt.Get();
    if (!target) {
      c->physicsDriven_ = false;
      c->hasTracked_ = false;
      continue;
    }
    // The first sighting only records the position, since there is nothing yet to compare it with.
    const Vec3 p = target->Position();
    // A target that keeps still keeps its camera where it was.
    if (c->hasTracked_ && p != c->lastTracked_) c->physicsDriven_ = inPhysicsStep;
    // Recorded in both phases: a target moved by a physics step shows no change in the frame
    // phase, so its camera stays physics-driven.
    c->lastTracked_ = p;
    c->hasTracked_ = true;
  }
}

// Services run their phases in creation order: a physics world created after
// the rig places its bodies after this, so a camera sees them a step late.
void CameraRig::OnPhysicsSimulate(float dt) {
  bool physics = false, smart = false;
  for (const CameraBrain* b : brains_) {
    physics |= b->updateMethod == CameraUpdateMethod::PhysicsStep;
    smart |= b->updateMethod == CameraUpdateMethod::SmartUpdate;
  }
  if (smart) WatchTargets(true);
  if (!physics && !smart) return;
  BeginPass();
  // One PhysicsStep brain is enough to update every camera here; with smart brains alone, only
  // physics-driven cameras move.
  UpdateCameras(physics ? CameraSet::All : CameraSet::PhysicsDriven, dt);
  for (std::size_t i = 0; i < brains_.size(); ++i)
    if (brains_[i]->updateMethod == CameraUpdateMethod::PhysicsStep) brains_[i]->Compose(dt);
}

void CameraRig::OnCameraRig() {
  const float dt = engine_.GetClock().Delta();
  bool late = false, smart = false;
  for (const CameraBrain* b : brains_) {
    late |= b->updateMethod == CameraUpdateMethod::LateUpdate;
    smart |= b->updateMethod == CameraUpdateMethod::SmartUpdate;
  }
  if (smart) WatchTargets(false);
  if (late || smart) {
    BeginPass();
    UpdateCameras(late ? CameraSet::All : CameraSet::FrameDriven, dt);
  }
  for (std::size_t i = 0; i < brains_.size(); ++i) {
    const CameraUpdateMethod m = brains_[i]->updateMethod;
    if (m == CameraUpdateMethod::LateUpdate || m == CameraUpdateMethod::SmartUpdate) brains_[i]->Compose(dt);
  }
  // Runs after the brains have composed, so they sample the impulses before any are dropped.
  DropExpiredImpulses(engine_.GetClock().ScaledTime());
}

void CameraRig::AddImpulse(const ImpulseEvent& impulse) {
  if (impulseCount_ < kMaxImpulses) {
    impulses_[static_cast<std::size_t>(impulseCount_++)] = impulse;
    return;
  }
  std::size_t soonest = 0;
  for (std::size_t i = 1; i < impulses_.size(); ++i) {
    const double end = impulses_[i].startTime + impulses_[i].duration;
    // An impulse started at 2 with duration 0.5 ends at 2.5 and is replaced before one that ends
    // at 3.
    if (end < impulses_[soonest].startTime + impulses_[soonest].duration) soonest = i;
  }
  impulses_[soonest] = impulse;
}

Vec3 CameraRig::ShakeAt(Vec3 listener, double now) const {
  Vec3 sum{0};
  for (int i = 0; i < impulseCount_; ++i) sum += impulses_[static_cast<std::size_t>(i)].Displacement(listener, now);
  return sum;
}

void CameraRig::DropExpiredImpulses(double now) {
  for (int i = 0; i < impulseCount_;) {
    if (impulses_[static_cast<std::size_t>(i)].Expired(now)) {
      // The last impulse fills the gap and i stays put, so the moved one is tested too. Order
      // doesn't matter, as ShakeAt adds them up.
      impulses_[static_cast<std::size_t>(i)] = impulses_[static_cast<std::size_t>(--impulseCount_)];
    } else {
      ++i;
    }
  }
}

}  // namespace platform
