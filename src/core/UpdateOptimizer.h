// Per-frame and per-physics-step registration with the hub: a component that
// implements one of these receives no engine callback of its own; it puts its
// tick on the hub's list while it is enabled.
#pragma once

#include "core/CallbackList.h"
#include "platform/scene/Component.h"

namespace core {

class IUpdateOptimizer {
 public:
  virtual ~IUpdateOptimizer() = default;
  // Appends (this, TickUpdate) to the hub's per-frame list.
  virtual void AddUpdate();
  // Removes that entry; nothing when no hub is live.
  virtual void RemoveUpdate();
  virtual void TickUpdate() = 0;
};

// A behaviour on the hub's per-frame list exactly while it is enabled: Base is
// platform::Behaviour or a Manager<T>; the class gives only its TickUpdate.
template <class Base>
class TickedByHub : public Base, public IUpdateOptimizer {
 public:
  void OnEnabled() override { AddUpdate(); }
  void OnDisabled() override { RemoveUpdate(); }
};

class IFixedUpdateOptimizer {
 public:
  virtual ~IFixedUpdateOptimizer() = default;
  virtual void AddFixedUpdate();
  virtual void RemoveFixedUpdate();
  virtual void FixedTickUpdate() = 0;
};

// A manager started by the hub's init-all list.
class IInitFromGameManager {
 public:
  virtual ~IInitFromGameManager() = default;
  virtual void Init() = 0;
};

namespace detail {
inline void CallInit(IInitFromGameManager* t) { t->Init(); }
inline void CallTick(IUpdateOptimizer* t) { t->TickUpdate(); }
inline void CallFixedTick(IFixedUpdateOptimizer* t) { t->FixedTickUpdate(); }
}  // namespace detail

// The three list types of the hub.
using m_InitAll = CallbackList<IInitFromGameManager, &detail::CallInit>;
using TickUpdate = CallbackList<IUpdateOptimizer, &detail::CallTick>;
using FixedTickUpdate = CallbackList<IFixedUpdateOptimizer, &detail::CallFixedTick>;

}  // namespace core
