/*
 * Runs the animation phase over the registered animators and caches controller files by name. Each
 * animator stores its slot in the list, so Unregister finds it without a search, and whatever
 * moves an entry must rewrite that slot. While the phase runs, removal only nulls the entry and
 * sets holes_; the list is closed up once the loop is done.
 */
#include "platform/animation/AnimatorSystem.h"

#include <filesystem>

#include "platform/animation/Animator.h"
#include "platform/animation/ControllerLoader.h"
#include "platform/content/Registry.h"
#include "platform/log/Guarded.h"
#include "platform/log/Log.h"

namespace platform {

namespace fs = std::filesystem;

void AnimatorSystem::OnAnimation() {
  const float dt = engine_.GetClock().Delta();
  iterating_ = true;
  // Animators enabled during the phase wait for the next frame.
  const std::size_t n = animators_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Indexed afresh each round, since Register may reallocate the vector during an Evaluate. The
    // label below compares the slot with `a` before reading its name, because an animator that
    // left during its own Evaluate has a null slot.
    Animator* a = animators_[i];
    if (!a) continue;
    // Evaluate guards every outside call; what is left is the animator's own failure.
    Guarded([&] { a->Evaluate(dt); },
            [&] { return animators_[i] == a ? "Animation of " + a->Owner().Name() : std::string("Animation"); });
  }
  iterating_ = false;
  // Closes the gaps in place, keeping the order: [A, null, C] becomes [A, C] and C's slot goes
  // from 2 to 1.
  if (holes_) {
    std::size_t w = 0;
    for (Animator* a : animators_) {
      if (!a) continue;
      a->systemSlot_ = w;
      animators_[w++] = a;
    }
    animators_.resize(w);
    holes_ = false;
  }
}

void AnimatorSystem::Register(Animator& animator) {
  if (animator.system_ == this) return;
  // An animator belongs to one system at a time, so it leaves the old one first.
  if (animator.system_) animator.system_->Unregister(animator);
  animator.system_ = this;
  animator.systemSlot_ = animators_.size();
  animators_.push_back(&animator);
  ++live_;
}

void AnimatorSystem::Unregister(Animator& animator) {
  if (animator.system_ != this) return;
  animator.system_ = nullptr;
  const std::size_t slot = animator.systemSlot_;
  if (slot >= animators_.size() || animators_[slot] != &animator) return;
  --live_;
  if (iterating_) {
    animators_[slot] = nullptr;
    holes_ = true;
    return;
  }
  animators_.erase(animators_.begin() + static_cast<std::ptrdiff_t>(slot));
  // Everything behind the erased entry moved down by one.
  for (std::size_t i = slot; i < animators_.size(); ++i)
    if (animators_[i]) animators_[i]->systemSlot_ = i;
}

std::shared_ptr<const AnimatorController> AnimatorSystem::Controller(std::string_view name, std::string& error) {
  // Failures are cached too, so a name that failed gives the same error again without another look
  // at the disk.
  if (auto it = cache_.find(name); it != cache_.end()) {
    error = it->second.error;
    return it->second.controller;
  }
  Cached entry;
  const std::string& contentDir = engine_.Config().contentDir;
  const std::string path = AnimatorControllerPath(contentDir, name);
  const fs::path folder = fs::path(contentDir) / "animators";
  std::error_code ec;
  if (contentDir.empty()) {
    entry.error = "no content folder to read controller \"" + std::string(name) + "\" from";
  } else if (path.empty()) {
    entry.error = std::string("\"").append(name).append("\" cannot name a controller");
  } else if (!fs::exists(path, ec)) {
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(folder, ec))
      if (f.path().extension() == ".json") names.push_back(f.path().stem().string());
    entry.error = "no animator controller \"" + std::string(name) + "\" in " + folder.string() + NearestSuffix(name, names);
  } else if (!engine_.GetRegistry()) {
    entry.error = "the engine has no type registry to read controller \"" + std::string(name) + "\" with";
  } else {
    entry.controller = LoadAnimatorControllerFile(path, *engine_.GetRegistry(), entry.error);
  }
  error = entry.error;
  // Copied before `entry` is moved into the cache.
  auto result = entry.controller;
  cache_.emplace(std::string(name), std::move(entry));
  return result;
}

}  // namespace platform
