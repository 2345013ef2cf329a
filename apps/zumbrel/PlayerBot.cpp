#include "PlayerBot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "character/AIController.h"
#include "character/ControllerInputManager.h"
#include "core/GameManager.h"
#include "core/IPlayerControl.h"
#include "cutscenes/TimelineManager.h"
#include "dialogue/DialogueManager.h"
#include "missions/AIRunner.h"
#include "missions/Car_Handler.h"
#include "missions/Check_PointHandler.h"
#include "missions/TheifCar_Handler.h"
#include "navigation/PathTarget.h"
#include "platform/engine/Engine.h"
#include "platform/hud/HudMarker.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavigationService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicles/VehicleCameraController.h"
#include "platform/vehicles/VehicleController.h"
#include "ui/UIManager.h"

namespace app {

using platform::Vec3;

namespace {

Vec3 Flat(Vec3 v) { return Vec3(v.x, 0, v.z); }
float FlatDistance(Vec3 a, Vec3 b) { return glm::length(Flat(b - a)); }
bool Showing(const platform::GameObject* g) { return g && g->ActiveInHierarchy(); }

// Signed turn from `from` to `to` about the vertical, degrees (positive: to the right, toward +x from +z).
float TurnTo(Vec3 from, Vec3 to) {
  from = Flat(from);
  to = Flat(to);
  const float cross = from.z * to.x - from.x * to.z;
  return glm::degrees(std::atan2(cross, glm::dot(from, to)));
}

// The lowest point of the objective's trigger boxes and spheres, and their
// middle; false when it has none.
bool VolumeBounds(const platform::GameObject& objective, float& bottom, Vec3& middle) {
  static std::vector<platform::Collider*> colliders;  // kept: a look each frame allocates nothing
  colliders.clear();
  objective.GetComponentsInChildren<platform::Collider>(colliders);
  bool any = false;
  for (platform::Collider* c : colliders) {
    if (!c->IsTrigger() || !c->Enabled()) continue;
    const platform::Transform& node = c->Node();
    Vec3 centre;
    float half = 0;
    if (auto* box = dynamic_cast<platform::BoxCollider*>(c)) {
      centre = node.TransformPoint(box->Center());
      half = 0.5f * box->Size().y * node.LossyScale().y;
    } else if (auto* sphere = dynamic_cast<platform::SphereCollider*>(c)) {
      centre = node.TransformPoint(sphere->Center());
      half = sphere->Radius() * node.LossyScale().y;
    } else {
      continue;
    }
    if (!any || centre.y - half < bottom) {
      bottom = centre.y - half;
      middle = centre;
    }
    any = true;
  }
  return any;
}

// ---- Abilities ----------------------------------------------------------------

// A button a person presses once it has been up a moment (`look` seconds), and
// again at most once a second while it stays.
class PressShownButton : public BotAbility {
 public:
  explicit PressShownButton(double look) : look_(look) {}
  bool Wants(const BotView& view) final {
    button_ = Shown();
    if (!button_) {
      since_ = -1;
      return false;
    }
    if (since_ < 0) since_ = view.now;
    return view.now - since_ >= look_ && view.now - pressed_ >= 1.0;
  }
  void Act(const BotView& view, BotControls& out) final {
    out.touch = button_;
    pressed_ = view.now;
  }

 protected:
  // The button on show that can be pressed, or null.
  virtual platform::GameObject* Shown() const = 0;

 private:
  double look_;
  platform::GameObject* button_ = nullptr;
  double since_ = -1;
  double pressed_ = -10;
};

// An on-screen context button (the HUD's action button a volume offers).
class PressContextButton final : public PressShownButton {
 public:
  PressContextButton() : PressShownButton(0.4) {}
  const char* Name() const override { return "context button"; }

 private:
  platform::GameObject* Shown() const override {
    ui::UIManager* ui = ui::UIManager::Instance().Get();
    platform::Button* b = ui ? ui->ActionButton.Get() : nullptr;
    return b && Showing(&b->Owner()) && b->interactable ? &b->Owner() : nullptr;
  }
};

// A conversation on show: the box's Next button is pressed once the line has been read.
class AdvanceConversation final : public BotAbility {
 public:
  const char* Name() const override { return "conversation"; }
  bool Wants(const BotView& view) override {
    next_ = FindNext();
    if (!next_) {
      since_ = -1;
      return false;
    }
    if (since_ < 0) since_ = view.now;
    return view.now - since_ >= 1.5 && view.now - pressed_ >= 1.5;
  }
  void Act(const BotView& view, BotControls& out) override {
    out.touch = next_;
    pressed_ = view.now;
    since_ = view.now;
  }

 private:
  // The dialogue box's Next (else its first button) while a conversation runs.
  static platform::GameObject* FindNext() {
    dialogue::DialogueManager* talk = dialogue::DialogueManager::_Instance.Get();
    if (!talk || !talk->isDialoging) return nullptr;
    platform::TweenAnimation* box = talk->DialogueBox.Get();
    if (!box) return nullptr;
    static std::vector<platform::Button*> buttons;  // kept: a look each frame allocates nothing
    buttons.clear();
    box->Owner().GetComponentsInChildren<platform::Button>(buttons);
    platform::Button* pick = nullptr;
    for (platform::Button* b : buttons) {
      if (!b->interactable || !b->Enabled()) continue;
      if (!pick || b->Owner().Name() == "Next") pick = b;
    }
    return pick ? &pick->Owner() : nullptr;
  }
  platform::GameObject* next_ = nullptr;
  double since_ = -1;
  double pressed_ = -10;
};

// On foot by the player car when the objective is the car: the action button gets in.
class EnterCar final : public BotAbility {
 public:
  const char* Name() const override { return "enter car"; }
  bool Wants(const BotView& view) override {
    if (view.mode != BotMode::OnFoot || !view.objective || !view.hub) return false;
    platform::GameObject* car = view.hub->PlayerCar.Get();
    if (!car || !car->ActiveInHierarchy()) return false;
    const Vec3 at = car->Node().Position();
    return FlatDistance(view.goal, at) < 4.0f && FlatDistance(view.position, at) < 3.0f && view.now - pressed_ > 1.5;
  }
  void Act(const BotView& view, BotControls& out) override {
    out.action = true;
    pressed_ = view.now;
  }

 private:
  double pressed_ = -10;
};

// In a vehicle when the objective marks another of the player's vehicles
// (the van waiting at a depot): near it, brake to a stop and press the
// action button to get out; on foot the walk to it and its button follow.
class LeaveVehicle final : public BotAbility {
 public:
  const char* Name() const override { return "leave vehicle"; }
  bool Wants(const BotView& view) override {
    if ((view.mode != BotMode::Car && view.mode != BotMode::Van) || !view.objective || !view.hub || !view.vehicle) return false;
    for (platform::GameObject* other : {view.hub->PlayerCar.Get(), view.hub->PlayerVan.Get()}) {
      if (!Showing(other) || other == &view.vehicle->Owner()) continue;
      const Vec3 at = other->Node().Position();
      if (FlatDistance(view.goal, at) < 4.0f && FlatDistance(view.position, at) < 12.0f) return true;
    }
    return false;
  }
  void Act(const BotView& view, BotControls& out) override {
    const float speed = view.vehicle->ForwardSpeed();
    if (std::abs(speed) > 1.0f) {
      out.vertical = speed > 0 ? -1.0f : 1.0f;  // the brake, whichever way it rolls
      return;
    }
    if (view.now - pressed_ > 1.5) {
      out.action = true;
      pressed_ = view.now;
    }
  }

 private:
  double pressed_ = -10;
};

// Follows a navigation-mesh path to the objective; re-plans as things move.
class PathFollower {
 public:
  // The point to head for now, and the length still to go; false without an objective.
  bool Next(const BotView& view, float reach, float lookAhead, Vec3& toward, float& remaining) {
    if (!view.objective) return false;
    const bool moved = FlatDistance(plannedGoal_, view.goal) > 0.5f;
    if (moved || view.now - planned_ > 0.5 || path_.corners.empty()) {
      planned_ = view.now;
      plannedGoal_ = view.goal;
      path_.Clear();
      if (!platform::CalculatePath(view.position, view.goal, platform::kAllAreas, path_)) {
        path_.corners.clear();
        path_.corners.push_back(view.position);
        path_.corners.push_back(view.goal);  // off the mesh: straight at it
      }
      corner_ = 1;
    }
    const auto& c = path_.corners;
    while (corner_ + 1 < c.size() && FlatDistance(view.position, c[corner_]) < reach) ++corner_;
    // Head for the first corner at least `lookAhead` away (drivers cut toward it).
    std::size_t aim = std::min(corner_, c.size() - 1);
    while (aim + 1 < c.size() && FlatDistance(view.position, c[aim]) < lookAhead) ++aim;
    toward = c[aim];
    remaining = FlatDistance(view.position, c[std::min(corner_, c.size() - 1)]);
    for (std::size_t i = corner_; i + 1 < c.size(); ++i) remaining += FlatDistance(c[i], c[i + 1]);
    return true;
  }

 private:
  platform::NavPath path_;
  std::size_t corner_ = 1;
  double planned_ = -10;
  Vec3 plannedGoal_{1e9f};
};

// Walks, runs and jumps to the objective.
class GoOnFoot final : public BotAbility {
 public:
  const char* Name() const override { return "on foot"; }
  bool Wants(const BotView& view) override { return view.mode == BotMode::OnFoot && view.objective; }
  void Act(const BotView& view, BotControls& out) override {
    Vec3 toward;
    float remaining = 0;
    if (!path_.Next(view, 0.6f, 0.0f, toward, remaining)) return;
    float bottom = 0;
    Vec3 middle;
    const bool volume = VolumeBounds(*view.objective, bottom, middle);
    // A volume out of reach above the marker: stand under it and jump.
    const bool raised = volume && bottom > view.position.y + 1.9f;
    const float arrive = raised ? 0.35f : 0.3f;
    if (remaining > arrive) {
      float scale = remaining < 1.5f ? std::max(0.35f, remaining / 1.5f) : 1.0f;
      StickFor(view, toward - view.position, out.horizontal, out.vertical);
      out.horizontal *= scale;
      out.vertical *= scale;
    }
    // Run when far, walk near: the controls toggle, so press only to change.
    const bool wantRun = remaining > 6.0f;
    if (view.controller && view.controller->m_Run != wantRun && view.now - toggled_ > 0.5) {
      out.run = true;
      toggled_ = view.now;
    }
    const bool under = raised && FlatDistance(view.position, middle) < 1.2f;
    // Stuck against something low: a jump gets over it.
    if (view.now - sampled_ > 1.5) {
      stuck_ = sampled_ > 0 && remaining > 1.0f && FlatDistance(view.position, sample_) < 0.25f;
      sample_ = view.position;
      sampled_ = view.now;
    }
    if ((under || stuck_) && view.now - jumped_ > 1.2) {
      out.jump = true;
      jumped_ = view.now;
      stuck_ = false;
    }
  }

 private:
  PathFollower path_;
  double toggled_ = -10, jumped_ = -10, sampled_ = -10;
  Vec3 sample_{0};
  bool stuck_ = false;
};

// Drives the car or the van to the objective along the mesh, slowing for
// corners and the end, backing out when stuck.
class Drive final : public BotAbility {
 public:
  const char* Name() const override { return "drive"; }
  bool Wants(const BotView& view) override {
    return (view.mode == BotMode::Car || view.mode == BotMode::Van) && view.objective && view.vehicle;
  }
  void Act(const BotView& view, BotControls& out) override {
    Vec3 toward;
    float remaining = 0;
    if (!path_.Next(view, 3.0f, 6.0f, toward, remaining)) return;
    const float speed = view.vehicle->ForwardSpeed();
    float turn = TurnTo(view.forward, toward - view.position);
    if (view.now < reverseUntil_) {  // backing out: the wheels the other way
      out.vertical = -0.8f;
      out.horizontal = -std::clamp(turn / 35.0f, -1.0f, 1.0f);
      return;
    }
    if (remaining < 1.5f) {  // there: stop
      out.vertical = speed > 0.5f ? -1.0f : 0.0f;
      return;
    }
    out.horizontal = std::clamp(turn / 35.0f, -1.0f, 1.0f);
    const float wanted = std::clamp(std::min(remaining * 0.6f + 1.5f, 14.0f) * (std::abs(turn) > 45 ? 0.4f : 1.0f), 2.0f, 14.0f);
    out.vertical = std::clamp((wanted - speed) * 0.4f, -1.0f, 1.0f);
    if (out.vertical < 0 && speed < 1.0f) out.vertical = 0;  // slowing must not turn into reversing
    // Pushing but not moving: back out for a moment.
    if (view.now - sampled_ > 1.5) {
      if (sampled_ > 0 && out.vertical > 0.2f && FlatDistance(view.position, sample_) < 0.5f) reverseUntil_ = view.now + 1.2;
      sample_ = view.position;
      sampled_ = view.now;
    }
  }

 private:
  PathFollower path_;
  double reverseUntil_ = -10, sampled_ = -10;
  Vec3 sample_{0};
};

// The same view aimed at another goal (a set piece's own target).
BotView Toward(const BotView& view, platform::GameObject& target, Vec3 goal) {
  BotView aimed = view;
  aimed.objective = &target;
  aimed.goal = goal;
  return aimed;
}

// Turns the run toggle to `wanted` (the controls toggle, so press only to change).
void RunToggle(const BotView& view, bool wanted, double& toggled, BotControls& out) {
  if (view.controller && view.controller->m_Run != wanted && view.now - toggled > 0.5) {
    out.run = true;
    toggled = view.now;
  }
}

// A thief car under way and not yet a wreck: into the player car if on foot,
// then after it along the road it took, and at it flat out once it is near
// and in clear sight (aiming where it will be), backing off after each hit
// for a run-up to the next and backing out when stuck. A thief still standing
// where it was parked is no chase yet, and while a conversation or a cutscene
// holds the controls the other abilities have the frames (the conversation
// is read to its end).
class RamThiefCar final : public BotAbility {
 public:
  const char* Name() const override { return "ram thief car"; }
  bool Wants(const BotView& view) override {
    thief_ = missions::ThiefCarInPlay();
    if (!thief_ || thief_->BrokenDown() || !view.hub) return false;
    const Vec3 at = thief_->Node().Position();
    if (thief_ != seen_) {
      seen_ = thief_;
      health_ = thief_->Health();
      parkedAt_ = at;
      underWay_ = false;
      backOffUntil_ = reverseUntil_ = -10;
      trailCount_ = 0;
    }
    Record(at);
    underWay_ = underWay_ || FlatDistance(parkedAt_, at) > 1.5f || thief_->Health() < health_;
    const core::IPlayerControl* control = view.hub->Controller.Get();
    if (!underWay_ || (control && !control->HasControl())) return false;
    return view.mode == BotMode::OnFoot || view.mode == BotMode::Car;
  }
  void Act(const BotView& view, BotControls& out) override {
    if (view.mode == BotMode::OnFoot) {
      platform::GameObject* car = view.hub->PlayerCar.Get();
      if (!car || !car->ActiveInHierarchy()) return;
      const Vec3 at = car->Node().Position();
      if (FlatDistance(view.position, at) < 3.0f) {
        if (view.now - pressed_ > 1.5) {
          out.action = true;
          pressed_ = view.now;
        }
        return;
      }
      Vec3 toward;
      float remaining = 0;
      if (path_.Next(Toward(view, *car, at), 0.6f, 0.0f, toward, remaining))
        StickFor(view, toward - view.position, out.horizontal, out.vertical);
      RunToggle(view, remaining > 6.0f, toggled_, out);
      return;
    }
    if (thief_->Health() < health_) {  // a hit: back off for the next run-up
      health_ = thief_->Health();
      backOffUntil_ = view.now + 1.2;
    }
    if (view.now < backOffUntil_) {
      out.vertical = -1;
      return;
    }
    const Vec3 at = thief_->Node().Position();
    const float gap = FlatDistance(view.position, at);
    if (view.now - sighted_ > 0.2) {  // in sight: the walking path to it is one straight line
      sighted_ = view.now;
      inSight_ = platform::CalculatePath(view.position, at, platform::kAllAreas, sight_) && sight_.corners.size() == 2;
    }
    Vec3 aim = at;
    float wanted = 30;  // flat out at it
    if (gap < 15.0f && inSight_) {
      if (auto* body = thief_->GetComponent<platform::Rigidbody>()) aim += body->Velocity() * (gap / 15.0f);
    } else {
      // Along the trail, slowing where it bends (a crossing the thief turned at).
      aim = OnTrail(view.position, 6.0f);
      const Vec3 further = OnTrail(view.position, 16.0f);
      wanted = std::abs(TurnTo(aim - view.position, further - aim)) > 30.0f ? 6.0f : 16.0f;
    }
    const float turn = TurnTo(view.forward, aim - view.position);
    if (view.now < reverseUntil_) {  // backing out: the wheels the other way
      out.vertical = -0.8f;
      out.horizontal = -std::clamp(turn / 35.0f, -1.0f, 1.0f);
      return;
    }
    out.horizontal = std::clamp(turn / 25.0f, -1.0f, 1.0f);
    const float speed = view.vehicle ? view.vehicle->ForwardSpeed() : 0.0f;
    out.vertical = std::clamp((wanted - speed) * 0.4f, -1.0f, 1.0f);
    if (out.vertical < 0 && speed < 1.0f) out.vertical = 0;  // slowing must not turn into reversing
    if (view.now - sampled_ > 1.5) {  // pushing but not moving: back out for a moment
      if (sampled_ > 0 && FlatDistance(view.position, sample_) < 0.5f) reverseUntil_ = view.now + 1.2;
      sample_ = view.position;
      sampled_ = view.now;
    }
  }

 private:
  // Where the thief has driven: points kept 3 m apart, the newest last.
  static constexpr int kTrail = 24;
  void Record(Vec3 at) {
    if (trailCount_ > 0 && FlatDistance(TrailPoint(trailCount_ - 1), at) < 3.0f) return;
    trail_[static_cast<std::size_t>(trailHead_)] = at;
    trailHead_ = (trailHead_ + 1) % kTrail;
    trailCount_ = std::min(trailCount_ + 1, kTrail);
  }
  Vec3 TrailPoint(int i) const {
    return trail_[static_cast<std::size_t>((trailHead_ - trailCount_ + i + 2 * kTrail) % kTrail)];
  }
  // A point of the trail to head for: past the trail's point nearest the
  // car, the first at least `ahead` on (the thief itself past the newest).
  Vec3 OnTrail(Vec3 from, float ahead) const {
    int nearest = 0;
    for (int i = 1; i < trailCount_; ++i)
      if (FlatDistance(from, TrailPoint(i)) < FlatDistance(from, TrailPoint(nearest))) nearest = i;
    for (int i = nearest; i < trailCount_; ++i)
      if (FlatDistance(from, TrailPoint(i)) >= ahead) return TrailPoint(i);
    return thief_->Node().Position();
  }

  missions::TheifCar_Handler* thief_ = nullptr;
  const missions::TheifCar_Handler* seen_ = nullptr;
  float health_ = 0;
  Vec3 parkedAt_{0};
  bool underWay_ = false, inSight_ = false;
  std::array<Vec3, kTrail> trail_{};
  int trailHead_ = 0, trailCount_ = 0;
  platform::NavPath sight_;
  double backOffUntil_ = -10, reverseUntil_ = -10, pressed_ = -10, toggled_ = -10, sighted_ = -10, sampled_ = -10;
  Vec3 sample_{0};
  PathFollower path_;
};

// At a check point: once the car at the gate shows its lamp and the buttons
// are up, Allow for a green (legal) lamp, Stop for a red one; once per car.
class DecideAtCheckPoint final : public BotAbility {
 public:
  const char* Name() const override { return "check point"; }
  bool Wants(const BotView& view) override {
    button_ = nullptr;
    missions::Car_Handler* car = missions::Check_PointHandler::CurrentCar();
    ui::UIManager* ui = ui::UIManager::Instance().Get();
    if (!car || !ui || car->Shown() == missions::CarCheckShown::Nothing) {
      since_ = -1;
      return false;
    }
    platform::Button* pick = (car->Shown() == missions::CarCheckShown::Legal ? ui->AllowBtn : ui->StopBtn).Get();
    if (!pick || !Showing(&pick->Owner()) || !pick->interactable || car->Id() == decided_) {
      since_ = -1;
      return false;
    }
    if (since_ < 0) since_ = view.now;
    if (view.now - since_ < 0.5) return false;  // a look at the lamp first
    button_ = &pick->Owner();
    decided_ = car->Id();
    return true;
  }
  void Act(const BotView&, BotControls& out) override { out.touch = button_; }

 private:
  platform::GameObject* button_ = nullptr;
  platform::ObjectId decided_{};
  double since_ = -1;
};

// A runner on the loose: after him on foot, running, along the mesh. Only a
// man on foot catches him: in a vehicle it brakes to a stop and gets out first.
class ChaseRunner final : public BotAbility {
 public:
  const char* Name() const override { return "chase runner"; }
  bool Wants(const BotView& view) override {
    runner_ = view.mode != BotMode::None ? platform::FindFirstActive<missions::AIRunner>() : nullptr;
    return runner_ && runner_->Running() && !runner_->Caught();
  }
  void Act(const BotView& view, BotControls& out) override {
    if (view.mode != BotMode::OnFoot) {
      const float speed = view.vehicle ? view.vehicle->ForwardSpeed() : 0.0f;
      // Not out against a wreck just rammed, where the door opens into a corner between two cars.
      const missions::TheifCar_Handler* wreck = missions::ThiefCarInPlay();
      const Vec3 off = wreck ? Flat(wreck->Node().Position() - view.position) : Vec3(0);
      if (wreck && glm::length(off) < kRoomFromWreck) {
        out.vertical = glm::dot(off, view.forward) > 0 ? -1.0f : 1.0f;
        return;
      }
      if (std::abs(speed) > 0.3f) {
        out.vertical = speed > 0 ? -1.0f : 1.0f;
      } else if (view.now - pressed_ > 1.5) {
        out.action = true;
        pressed_ = view.now;
      }
      return;
    }
    Vec3 toward;
    float remaining = 0;
    const Vec3 at = runner_->Node().Position();
    if (path_.Next(Toward(view, runner_->Owner(), at), 0.6f, 0.0f, toward, remaining)) {
      Vec3 way = toward - view.position;
      // Held up by something the mesh does not know of (a car left in the way):
      // a moment to one side, then the other, then back, until it runs again.
      if (view.now - sampled_ > 1.0) {
        const bool held = sampled_ > 0 && FlatDistance(view.position, sample_) < 1.0f;  // a runner covers five
        if (held) {
          asideUntil_ = view.now + 0.8;
          ++tries_;
        } else if (view.now >= asideUntil_) {
          tries_ = 0;
        }
        sample_ = view.position;
        sampled_ = view.now;
      }
      if (view.now < asideUntil_) {
        const Vec3 side(way.z, 0, -way.x);
        way = tries_ % 3 == 1 ? side : tries_ % 3 == 2 ? -side : -way;
      }
      StickFor(view, way, out.horizontal, out.vertical);
    }
    RunToggle(view, true, toggled_, out);
  }

 private:
  static constexpr float kRoomFromWreck = 7;  // metres
  missions::AIRunner* runner_ = nullptr;
  PathFollower path_;
  double toggled_ = -10, pressed_ = -10, sampled_ = -10, asideUntil_ = -10;
  Vec3 sample_{0};
  int tries_ = 0;
};

// Someone walking after the player (an AI humanoid whose target is the player)
// has dropped behind: a leader stands and waits until he has come up again,
// so that nobody is outrun.
class WaitForFollower final : public BotAbility {
 public:
  const char* Name() const override { return "wait for follower"; }
  bool Wants(const BotView& view) override {
    const float gap = view.mode == BotMode::OnFoot && view.body ? FarthestFollower(*view.body) : 0;
    waiting_ = gap > (waiting_ ? kCaughtUp : kTooFar);
    return waiting_;
  }
  void Act(const BotView&, BotControls&) override {}  // hands off the stick: standing still

 private:
  static constexpr float kTooFar = 8.0f;
  static constexpr float kCaughtUp = 4.0f;
  // The flat distance to the farthest active follower of `player` (0 without one).
  static float FarthestFollower(platform::Transform& player) {
    float gap = 0;
    platform::ForEachActive<character::AIController>([&](character::AIController& follower) {
      if (follower.target.Get() == &player)
        gap = std::max(gap, FlatDistance(follower.Node().Position(), player.Position()));
    });
    return gap;
  }
  bool waiting_ = false;
};

// A cutscene with its skip button up.
class SkipCutscene final : public PressShownButton {
 public:
  SkipCutscene() : PressShownButton(0.5) {}
  const char* Name() const override { return "skip cutscene"; }

 private:
  platform::GameObject* Shown() const override {
    cutscenes::TimelineManager* timeline = cutscenes::TimelineManager::_Instance.Get();
    platform::Button* skip = timeline ? timeline->SkipButton.Get() : nullptr;
    if (!timeline || !timeline->IsTimelinePlaying || !skip || !Showing(&skip->Owner()) || !skip->interactable)
      return nullptr;
    return &skip->Owner();
  }
};

}  // namespace

std::unique_ptr<BotAbility> SkipCutsceneAbility() { return std::make_unique<SkipCutscene>(); }

void StickFor(const BotView& view, Vec3 direction, float& horizontal, float& vertical) {
  Vec3 d = Flat(direction);
  const float len = glm::length(d);
  if (len < 1e-4f) {
    horizontal = vertical = 0;
    return;
  }
  d /= len;
  Vec3 forward(0, 0, 1), right(1, 0, 0);
  if (view.controller)
    if (platform::Transform* cam = view.controller->m_Cam.Get()) {
      const Vec3 f = Flat(cam->Forward());
      if (glm::length(f) > 1e-4f) {
        forward = glm::normalize(f);
        right = Vec3(forward.z, 0, -forward.x);
      }
    }
  vertical = glm::dot(d, forward);
  horizontal = glm::dot(d, right);
}

PlayerBot::PlayerBot() {
  Add(std::make_unique<RamThiefCar>(), false);
  Add(std::make_unique<DecideAtCheckPoint>(), false);
  Add(std::make_unique<PressContextButton>(), false);
  Add(std::make_unique<AdvanceConversation>(), false);
  Add(std::make_unique<EnterCar>(), false);
  Add(std::make_unique<LeaveVehicle>(), false);
  Add(std::make_unique<ChaseRunner>(), false);
  Add(std::make_unique<WaitForFollower>(), false);
  Add(std::make_unique<GoOnFoot>(), false);
  Add(std::make_unique<Drive>(), false);
}

PlayerBot::~PlayerBot() = default;

void PlayerBot::Add(std::unique_ptr<BotAbility> ability, bool first) {
  abilities_.insert(first ? abilities_.begin() : abilities_.end(), std::move(ability));
}

BotView PlayerBot::Look(double now) {
  BotView view;
  view.now = now;
  core::GameManager* hub = core::GameManager::Instance().Get();
  view.hub = hub;
  if (!hub) return view;
  platform::GameObject* player = hub->player.Get();
  platform::GameObject* car = hub->PlayerCar.Get();
  platform::GameObject* van = hub->PlayerVan.Get();
  if (player && player->ActiveInHierarchy()) {
    view.mode = BotMode::OnFoot;
    view.body = &player->Node();
    view.controller = player->GetComponent<character::ControllerInputManager>();
  } else if (Showing(hub->PlayerCar_Controls.Get())) {
    // In a vehicle: the one the vehicle camera follows (the car or the van).
    platform::GameObject* cam = hub->CarCam.Get();
    auto* follow = cam ? cam->GetComponentInChildren<platform::VehicleCameraController>() : nullptr;
    platform::VehicleController* drives = follow ? follow->Target() : nullptr;
    if (!drives && car) drives = car->GetComponent<platform::VehicleController>();
    if (drives && drives->Owner().ActiveInHierarchy()) {
      view.mode = &drives->Owner() == van ? BotMode::Van : BotMode::Car;
      view.body = &drives->Node();
      view.vehicle = drives;
    }
  }
  if (view.body) {
    view.position = view.body->Position();
    view.forward = view.body->Forward();
  }
  if (auto* target = platform::FindFirstActive<navigation::PathTarget>()) {
    view.objective = &target->Owner();
    view.goal = target->Node().Position();
  } else if (auto* marker = platform::FindFirstActive<platform::HudMarker>()) {
    view.objective = &marker->Owner();
    view.goal = marker->MarkedPoint();
  }
  return view;
}

void PlayerBot::Step(double now) {
  input_.Attach();
  input_.Release();
  const BotView view = Look(now);
  BotControls out;
  acting_.clear();
  for (auto& ability : abilities_)
    if (ability->Wants(view)) {
      ability->Act(view, out);
      acting_ = ability->Name();
      break;
    }
  // A vehicle's axes are the same names: the sticks steer and drive.
  input_.SetAxis("Horizontal", out.horizontal);
  input_.SetAxis("Vertical", out.vertical);
  if (out.jump) input_.Press("Jump");
  if (out.run) input_.Press("Run");
  if (out.action) input_.Press("Action");
  if (out.touch) {
    ++touches_;
    platform::Log("Autoplay presses " + out.touch->Name());
    platform::Engine::Current().GetService<platform::UiInput>().Touch(*out.touch);
  }
}

}  // namespace app
