/*
 * Looks things up in a loaded controller: a name becomes an index by a linear scan that returns
 * the first match or -1. Names are also copied out as lists, in stored order. A parameter's stored
 * hash is compared before its name, so it must have been made with AnimatorHash.
 */
#include "platform/animation/AnimatorController.h"

namespace platform {

int AnimatorHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    // Going through unsigned char keeps a byte above 127 from sign-extending and flipping the
    // upper bits of the hash.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  // The upper half of the range turns negative: the empty name gives 2166136261, which is
  // -2128831035 as an int.
  return static_cast<int>(h);
}

std::string_view ParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

int AnimatorLayer::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> AnimatorLayer::StateNames() const {
  std::vector<std::string> out;
  for (const auto& s : states) out.push_back(s.name);
  return out;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  const int hash = AnimatorHash(parameterName);
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].hash == hash && parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> AnimatorController::ParameterNames() const {
  std::vector<std::string> out;
  for (const auto& p : parameters) out.push_back(p.name);
  return out;
}

}  // namespace platform
