// The start-up protocol of every manager with an InitFromGameManager flag.
// When created it claims its class's static reference (never destroying a
// duplicate) and, with the flag set, appends its Init to the hub's init-all
// list; with the flag cleared it runs Init on its own first frame.
#pragma once

#include "core/UpdateOptimizer.h"
#include "platform/scene/Component.h"

namespace core {

// Appends `manager` to the live hub's init-all list; nothing without a hub.
void AppendToInitAll(IInitFromGameManager& manager, platform::ObjectId id);

template <class T>
class Manager : public platform::Behaviour, public IInitFromGameManager {
 public:
  bool InitFromGameManager = true;

  void OnCreated() override { StartupCreated(); }
  void OnFirstFrame() override { StartupFirstFrame(); }

 protected:
  void StartupCreated() {
    T& self = static_cast<T&>(*this);
    if (!T::_Instance.Get()) T::_Instance = &self;
    if (InitFromGameManager) AppendToInitAll(*this, Id());
  }
  void StartupFirstFrame() {
    if (!InitFromGameManager) Init();
  }
};

}  // namespace core
