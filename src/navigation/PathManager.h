// The guide line: asks the navigation mesh for the walking path from the
// player to the current objective (the first active PathTarget), draws it as
// a flat line just above the walkable surface, holds it at `pathAlpha` for
// `pathTime` seconds and fades it out on its material's "_Alpha". With a
// follow trail, a follower object runs along the path toward the target
// while the line is redrawn from the player's current position every frame.
//
// Every assignment draws on a fresh node named "PathLine". The follower's
// per-frame redraw reuses the line it finds (points, widths and gradient are
// replaced; a line that is gone is made afresh), so a followed path costs no
// allocation per frame.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/SingleInstance.h"
#include "platform/math/Math.h"
#include "platform/navigation/NavMesh.h"
#include "platform/object/Object.h"
#include "platform/render/LineRenderer.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class ParticleSystem;
class Transform;
struct Material;
}  // namespace platform

namespace navigation {

class PathTarget;

class PathManager : public platform::Behaviour {
 public:
  static platform::Ref<PathManager> _instance;
  // The registered instance; when there is none, the first active one in the
  // loaded scenes, which is then registered.
  static platform::Single<PathManager> Instance() { return platform::SearchInstance(_instance); }

  platform::Ref<platform::Transform> m_PlayerNode;
  platform::Ref<platform::Transform> m_TargetNode;
  float pathOffset = 0;
  float pathWidth = 0;
  float pathTime = 2;
  float pathAlpha = 0.5f;
  float followSpeed = 5;
  platform::Gradient GradientColor;
  std::string pathMaterial;
  platform::LineTextureMode textreMode = platform::LineTextureMode::Stretch;
  bool hasFollowTrail = false;
  platform::Ref<platform::Transform> followObject;
  std::vector<platform::Vec3> corners;
  platform::NavPath path;
  platform::Ref<platform::LineRenderer> pathLine;
  bool canFindPath = true;
  platform::Ref<platform::ParticleSystem> pathTrail;
  std::vector<platform::Ref<PathTarget>> pathtargets;

  void InitPath();
  void AssignPath(platform::Transform& source, platform::Transform& destination);
  void AssignPath();
  void FindPath();
  void DeletePath();
  platform::Routine ChangePathAlpha();
  platform::Routine FollowObject();

  // The node the guide line leads to: the first target of the last FindPath,
  // else `m_TargetNode`; null when neither is there.
  platform::Transform* CurrentTarget() const;
  // The follower is running along the path.
  bool IsFollowing() const { return following_; }

  void OnFirstFrame() override { InitPath(); }
  // With the overlay's gizmos on: green lines between the corners and a
  // sphere of 0.5 at each, for a designer checking the path.
  void OnLateFrame() override;

 private:
  // Queries `from` to `to`, raises the corners and hands them to the line.
  void DrawPath(platform::Vec3 from, platform::Vec3 to, bool withGradient);
  void SetAlpha(float alpha);
  platform::Material* LineMaterial();
  void StopFollower();

  std::vector<PathTarget*> found_;  // scratch of FindPath
  platform::Material* material_ = nullptr;
  std::string materialName_;  // what material_ was looked up by
  bool warnedNoMaterial_ = false;
  unsigned fadeRun_ = 0;    // the fade that may still write; an older one stops
  unsigned followRun_ = 0;  // the follower run that may still move; an older one stops
  bool following_ = false;
};

}  // namespace navigation
