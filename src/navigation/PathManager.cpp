#include "navigation/PathManager.h"

#include "navigation/PathTarget.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavigationService.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace navigation {

using platform::Vec3;

platform::Ref<PathManager> PathManager::_instance;

void PathManager::InitPath() {
  platform::GameObject& node = platform::CreateObject("PathLine");
  auto& line = node.AddComponent<platform::LineRenderer>();
  line.material = pathMaterial;
  line.textureMode = textreMode;
  line.alignment = platform::LineAlignment::TransformZ;
  // Lying flat, facing up.
  node.Node().SetEulerAngles(Vec3(90, 0, 0));
  line.receiveShadows = false;
  line.castShadows = false;
  pathLine = &line;
  pathTrail = followObject ? followObject->Owner().GetComponentInChildren<platform::ParticleSystem>(true) : nullptr;
}

void PathManager::DeletePath() {
  if (platform::LineRenderer* line = pathLine.Get()) platform::DestroyImmediate(line->Owner());
  pathLine.Reset();
}

void PathManager::DrawPath(Vec3 from, Vec3 to, bool withGradient) {
  path.Clear();
  if (platform::CalculatePath(from, to, platform::kAllAreas, path)) {
    // A failed query keeps the last good corners: the line stays on the last path.
    corners.clear();
    for (const Vec3& c : path.corners) corners.push_back(c + Vec3(0, pathOffset, 0));
  }
  platform::LineRenderer& line = *pathLine;
  line.startWidth = pathWidth;
  line.endWidth = pathWidth;
  line.SetPositions(corners);
  if (withGradient) line.colorGradient = GradientColor;
}

void PathManager::AssignPath(platform::Transform& source, platform::Transform& destination) {
  DeletePath();
  InitPath();
  DrawPath(source.Position(), destination.Position(), false);
  StartRoutine(ChangePathAlpha());
}

void PathManager::AssignPath() {
  // Both nodes come from the scene; without one there is no path to draw.
  if (!m_PlayerNode || !m_TargetNode) {
    platform::LogError("PathManager on " + Owner().Name() + ": AssignPath needs " +
                       (!m_PlayerNode ? "m_PlayerNode" : "m_TargetNode") + " set in the scene");
    return;
  }
  AssignPath(*m_PlayerNode, *m_TargetNode);
  canFindPath = false;
  if (pathTrail) pathTrail->Play();
}

void PathManager::FindPath() {
  if (!canFindPath) return;
  platform::GameObject* player = platform::FindWithTag("Player");
  if (!player) {
    platform::LogError("No Player TAG Found");
    return;
  }
  found_.clear();
  platform::FindAll(found_);
  std::erase_if(found_, [](const PathTarget* t) { return !t->Enabled(); });
  if (found_.empty()) {
    platform::LogError("No Path Found");
    return;
  }
  pathtargets.clear();
  for (PathTarget* t : found_) pathtargets.emplace_back(t);
  m_PlayerNode = &player->Node();
  AssignPath(player->Node(), pathtargets.front()->Node());
  if (hasFollowTrail && followObject) StartRoutine(FollowObject());
  canFindPath = false;
  if (pathTrail) pathTrail->Play();
}

void PathManager::OnLateFrame() {
  using platform::DebugDraw;
  if (!DebugDraw::Wants(platform::DebugLayer::Gizmos)) return;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    if (i > 0) DebugDraw::Line(corners[i - 1], corners[i], DebugDraw::kGreen);
    DebugDraw::WireSphere(corners[i], 0.5f, DebugDraw::kGreen);
  }
}

platform::Transform* PathManager::CurrentTarget() const {
  if (!pathtargets.empty())
    if (PathTarget* t = pathtargets.front().Get()) return &t->Node();
  return m_TargetNode.Get();
}

platform::Material* PathManager::LineMaterial() {
  if (pathMaterial.empty()) {
    if (!warnedNoMaterial_)
      platform::LogError("PathManager on " + Owner().Name() + ": pathMaterial is not set; the guide line cannot fade");
    warnedNoMaterial_ = true;
    return nullptr;
  }
  if (!material_ || materialName_ != pathMaterial) {
    material_ = &platform::Materials().Get(pathMaterial);
    materialName_ = pathMaterial;
  }
  return material_;
}

void PathManager::SetAlpha(float alpha) {
  // On the shared material: every line drawn with it shows the same fade.
  if (platform::Material* m = LineMaterial()) m->SetFloat("_Alpha", alpha);
}

platform::Routine PathManager::ChangePathAlpha() {
  // A newer fade takes over: two fades writing in turn would flicker and open the gate early.
  const unsigned run = ++fadeRun_;
  float alphaVal = pathAlpha;
  SetAlpha(alphaVal);
  co_await platform::Seconds{pathTime};
  if (run != fadeRun_) co_return;
  while (static_cast<double>(alphaVal) > -0.05) {
    co_await platform::Seconds{0.05f};
    if (run != fadeRun_) co_return;
    SetAlpha(alphaVal);
    alphaVal -= 0.05f;
  }
  canFindPath = true;
}

void PathManager::StopFollower() {
  following_ = false;
  if (pathTrail) pathTrail->Stop();
}

platform::Routine PathManager::FollowObject() {
  // One follower at a time: a second run moving the same node would double its speed.
  const unsigned run = ++followRun_;
  platform::Transform* follower = followObject.Get();
  if (!follower || corners.empty()) {
    StopFollower();
    co_return;
  }
  std::size_t currentCorner = 1;
  follower->SetPosition(corners[0]);
  follower->Owner().SetActive(true);
  following_ = true;
  if (corners.size() < 2) {  // already at the only corner
    StopFollower();
    co_return;
  }
  while (currentCorner != 0) {
    follower = followObject.Get();
    const Vec3 goal = corners[currentCorner];
    follower->SetPosition(platform::MoveTowards(follower->Position(), goal, followSpeed * platform::Time::Delta()));
    if (platform::Distance(follower->Position(), goal) < 1.0f) currentCorner = (currentCorner + 1) % corners.size();
    // Redrawn from where the player is now; the fade goes on as it was.
    platform::Transform* player = m_PlayerNode.Get();
    PathTarget* target = pathtargets.empty() ? nullptr : pathtargets.front().Get();
    if (!player || !target) break;  // the path has no end any more
    if (!pathLine) InitPath();
    DrawPath(player->Position(), target->Node().Position(), true);
    // The new path may be shorter than the index: head for its last corner.
    if (currentCorner >= corners.size()) currentCorner = corners.size() - 1;
    co_await platform::NextFrame{};
    if (run != followRun_) co_return;
    if (!followObject) break;
  }
  StopFollower();
}

}  // namespace navigation
