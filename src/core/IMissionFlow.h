// What the layers below the missions reach of the mission flow: completing
// the running mission (the HUD's skip). The activity manager implements it
// and claims it when it claims its own single instance.
#pragma once

#include "platform/engine/SingleInstance.h"

namespace core {

class IMissionFlow {
 public:
  static constexpr const char* kInstanceName = "ActivityManager";
  virtual ~IMissionFlow() = default;
  virtual void CurrentActivityComplete() = 0;

  // The claimed mission flow; an absent one fails a call as "no ActivityManager".
  static platform::Single<IMissionFlow> Instance() { return _Instance; }
  static inline platform::Single<IMissionFlow> _Instance;
};

}  // namespace core
