/*
 * Converts between humanoid bones and their standard names, and reads the JSON object that maps
 * bones to node paths. Both directions share one table indexed by the enum value. The avatar
 * reader looks up each key there and stops at the first bad entry.
 */
#include "platform/animation/HumanBones.h"

namespace platform {

namespace {
// Must keep the order of HumanBone, since the index is the enum value: LeftFoot is 19 in both.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips",          "Spine",         "Chest",         "UpperChest",    "Neck",         "Head",
    "Jaw",           "LeftEye",       "RightEye",      "LeftShoulder",  "LeftUpperArm", "LeftLowerArm",
    "LeftHand",      "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand",    "LeftUpperLeg",
    "LeftLowerLeg",  "LeftFoot",      "LeftToes",      "RightUpperLeg", "RightLowerLeg", "RightFoot",
    "RightToes",
};
}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
  const int i = static_cast<int>(bone);
  if (i < 0 || i >= kHumanBoneCount) return {};
  return kNames[static_cast<std::size_t>(i)];
}

bool FindHumanBone(std::string_view name, HumanBone& out) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) {
      out = static_cast<HumanBone>(i);
      return true;
    }
  return false;
}

std::vector<std::string> HumanBoneNames() { return {kNames.begin(), kNames.end()}; }

void ReadHumanAvatar(HumanAvatar& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
  if (!j.is_object()) ctx.Fail(ptr, "expected an object of bone names and node paths, found " + JsonTypeName(j));
  // Filled apart from `out`, so a failed read leaves the old avatar intact, and bones absent from
  // the JSON end up unmapped rather than keeping earlier paths.
  HumanAvatar avatar;
  for (const auto& [key, value] : j.items()) {
    const std::string bp = ptr + "/" + key;
    HumanBone bone;
    if (!FindHumanBone(key, bone)) ctx.Fail(bp, "unknown bone \"" + key + "\"" + NearestSuffix(key, HumanBoneNames()));
    if (!value.is_string()) ctx.Fail(bp, "expected the path of a node below the animator, found " + JsonTypeName(value));
    if (value.get<std::string>().empty()) ctx.Fail(bp, "the node path must not be empty");
    avatar.SetPath(bone, value.get<std::string>());
  }
  out = std::move(avatar);
}

}  // namespace platform
