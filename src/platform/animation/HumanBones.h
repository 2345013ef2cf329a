// The standard humanoid bones, and the avatar that maps them onto the nodes of
// one character model, so code can ask any rig for "the left foot".
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Fields.h"

namespace platform {

enum class HumanBone : int {
  Hips,
  Spine,
  Chest,
  UpperChest,
  Neck,
  Head,
  Jaw,
  LeftEye,
  RightEye,
  LeftShoulder,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightShoulder,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  LeftToes,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  RightToes,
  Count
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBone::Count);

// The standard name of a bone ("LeftFoot"); empty for Count.
std::string_view HumanBoneName(HumanBone bone);
// The bone with this standard name (exact, case-sensitive); false when none has it.
bool FindHumanBone(std::string_view name, HumanBone& out);
std::vector<std::string> HumanBoneNames();

// Which node of a model plays each bone: a path of child names below the
// animator's node ("Model/Hips/LeftUpLeg/LeftLeg/LeftFoot"). Empty: unmapped.
struct HumanAvatar {
  std::array<std::string, kHumanBoneCount> paths;

  const std::string& Path(HumanBone bone) const { return paths[static_cast<std::size_t>(bone)]; }
  void SetPath(HumanBone bone, std::string path) { paths[static_cast<std::size_t>(bone)] = std::move(path); }
};

// Reads { "LeftFoot": "Model/.../LeftFoot", ... }; bone names are checked,
// node paths are not (they belong to the object the avatar is used on).
void ReadHumanAvatar(HumanAvatar& out, const Json& j, LoadContext& ctx, const std::string& ptr);

}  // namespace platform
