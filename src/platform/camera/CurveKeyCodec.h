// Reads a curve key from content: [time, value], [time, value, inTangent,
// outTangent], or an object with those names.
#pragma once

#include "platform/camera/BlendDefinition.h"
#include "platform/content/Fields.h"

namespace platform {

template <>
struct Codec<CurveKey> {
  static void Read(CurveKey& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
    if (j.is_array()) {
      if (j.size() != 2 && j.size() != 4)
        ctx.Fail(ptr, "expected [time, value] or [time, value, inTangent, outTangent], found an array of " +
                          std::to_string(j.size()));
      float* slots[4] = {&out.time, &out.value, &out.inTangent, &out.outTangent};
      for (std::size_t i = 0; i < j.size(); ++i) ReadValue(*slots[i], j[i], ctx, ptr + "/" + std::to_string(i));
      return;
    }
    const TypeInfo* info = ctx.GetRegistry().FindRecord(typeid(CurveKey));
    if (!info) ctx.Fail(ptr, "no record type is registered for curve keys");
    ReadFields(&out, *info, j, ctx, ptr);
  }
};

}  // namespace platform
