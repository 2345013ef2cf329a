/*
 * Ties the string names of the trigger components to their members: a field entry names a data
 * member, an op entry names a method that an event list can call. Components driven by engine
 * callbacks have no ops. The strings repeat the members' spelling, odd ones included, and act as
 * keys, so changing one breaks whatever content uses it.
 */
#include "triggers/register_types.h"

#include "platform/animation/Animator.h"
#include "platform/content/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "triggers/Align.h"
#include "triggers/AnimationEventTriggers.h"
#include "triggers/ButtonEventsAssign.h"
#include "triggers/ButtonInvoker.h"
#include "triggers/ConditionalTriggerEvents.h"
#include "triggers/DelayTriggerEvent.h"
#include "triggers/Destroy.h"
#include "triggers/EventTriggers.h"
#include "triggers/EventTriggersDelay.h"
#include "triggers/GenerateColliders.h"
#include "triggers/GizmoVisualizer.h"
#include "triggers/LookAtTrigger.h"
#include "triggers/MakeChildEvent.h"
#include "triggers/TransformPositionLerp.h"
#include "triggers/TriggerEvents.h"

namespace triggers {

// CheckTags and LookAt take two arguments, which no event list can pass: they
// are there for code.
void register_types(platform::Registry& registry) {
  // The target type of the conditional references in TriggerEvents and ButtonEventsAssign. Those
  // fire it through FireConditional; the op lets an event list fire it directly as well.
  registry.Component<ConditionalTriggerEvents>("ConditionalTriggerEvents")
      .Field("OnTriggerEvent", &ConditionalTriggerEvents::OnTriggerEvent)
      .Op("OnEvent", &ConditionalTriggerEvents::OnEvent);
  // The two conditional slots are fields as well as op targets, so a list can be attached in
  // content from the start and replaced or detached during play. The add ops take the component to
  // attach, the remove ops take nothing.
  registry.Component<TriggerEvents>("TriggerEvents")
      .Field("TriggerTags", &TriggerEvents::TriggerTags)
      .Field("OnTriggerEnterEvent", &TriggerEvents::OnTriggerEnterEvent)
      .Field("OnTriggerExitEvent", &TriggerEvents::OnTriggerExitEvent)
      .Field("OnEnterConditionalEvents", &TriggerEvents::OnEnterConditionalEvents)
      .Field("OnExitConditionalEvents", &TriggerEvents::OnExitConditionalEvents)
      .Op("AddOnEnterConditionalEvent", &TriggerEvents::AddOnEnterConditionalEvent)
      .Op("AddOnExitConditionalEvent", &TriggerEvents::AddOnExitConditionalEvent)
      .Op("RemoveOnEnterConditionalEvent", &TriggerEvents::RemoveOnEnterConditionalEvent)
      .Op("RemoveOnExitConditionalEvent", &TriggerEvents::RemoveOnExitConditionalEvent);
  // Its four lists are fired from the life-cycle overrides, so there is no op to call.
  registry.Component<EventTriggers>("EventTriggers")
      .Field("OnAwakeEvent", &EventTriggers::OnAwakeEvent)
      .Field("OnEnableEvent", &EventTriggers::OnEnableEvent)
      .Field("OnStartEvent", &EventTriggers::OnStartEvent)
      .Field("OnDisableEvents", &EventTriggers::OnDisableEvents);
  // The wait starts from enabling, so an event list restarts it by disabling and enabling the
  // component, not through an op.
  registry.Component<EventTriggersDelay>("EventTriggersDelay")
      .Field("EnableDelay", &EventTriggersDelay::EnableDelay)
      .Field("OnEnableEvent", &EventTriggersDelay::OnEnableEvent);
  // The op's argument is the delay in seconds. Calls do not replace one another: 3 and then 5
  // start two countdowns, and the list fires twice if both run out.
  registry.Component<DelayTriggerEvent>("DelayTriggerEvent")
      .Field("Events", &DelayTriggerEvent::Events)
      .Field("FocusPoint", &DelayTriggerEvent::FocusPoint)
      .Field("foucsAuto", &DelayTriggerEvent::foucsAuto)
      .Field("TimerText", &DelayTriggerEvent::TimerText)
      .Op("TriggerEvent", &DelayTriggerEvent::TriggerEvent);
  // Driven by colliders entering and leaving; content supplies the tags and lists.
  registry.Component<MakeChildEvent>("MakeChildEvent")
      .Field("TriggerTags", &MakeChildEvent::TriggerTags)
      .Field("OnTriggerEnterEvent", &MakeChildEvent::OnTriggerEnterEvent)
      .Field("OnTriggerExitEvent", &MakeChildEvent::OnTriggerExitEvent);
  registry.Component<LookAtTrigger>("LookAtTrigger")
      .Field("TriggerTags", &LookAtTrigger::TriggerTags)
      .Field("Looker", &LookAtTrigger::Looker)
      .Field("OnTriggerEnterEvent", &LookAtTrigger::OnTriggerEnterEvent)
      .Field("OnTriggerExitEvent", &LookAtTrigger::OnTriggerExitEvent);

  // Events can be called without AssignEvents before it: the lists still fire, and the button step
  // is skipped when no button is set.
  registry.Component<ButtonEventsAssign>("ButtonEventsAssign")
      .Field("Button", &ButtonEventsAssign::Button)
      .Field("OnButtonClick", &ButtonEventsAssign::OnButtonClick)
      .Field("ConditionalEvents", &ButtonEventsAssign::ConditionalEvents)
      .Op("AssignEvents", &ButtonEventsAssign::AssignEvents)
      .Op("Events", &ButtonEventsAssign::Events)
      .Op("AddConditionalEvent", &ButtonEventsAssign::AddConditionalEvent)
      .Op("RemoveConditionalEvent", &ButtonEventsAssign::RemoveConditionalEvent);
  registry.Component<ButtonInvoker>("ButtonInvoker")
      .Field("Button", &ButtonInvoker::Button)
      .Op("OnClickInvokeButtton", &ButtonInvoker::OnClickInvokeButtton);
  // A plain struct rather than a component, hence a record; it is the element type of the
  // AnimationCallBacks table registered next.
  registry.Record<AnimationEvents>("AnimationEvents")
      .Field("EventCallBack", &AnimationEvents::EventCallBack)
      .Field("OnEventCallBack", &AnimationEvents::OnEventCallBack);
  registry.Component<AnimationEventTriggers>("AnimationEventTriggers")
      .Field("AnimationCallBacks", &AnimationEventTriggers::AnimationCallBacks)
      .Op("EventTrigger", &AnimationEventTriggers::EventTrigger);
  // Setting LerpPosition in content follows without StartLerp, but then m_Animator must be set
  // too, since the IsPlayer lookup happens only in StartLerp. The timer and speed are running
  // state that StartLerp puts back to 0. A currentParent given here is where stopping returns a
  // node that had no parent when it started.
  registry.Component<TransformPositionLerp>("TransformPositionLerp")
      .Field("IsPlayer", &TransformPositionLerp::IsPlayer)
      .Field("MakeChild", &TransformPositionLerp::MakeChild)
      .Field("m_Animator", &TransformPositionLerp::m_Animator)
      .Field("BoneToFollow", &TransformPositionLerp::BoneToFollow)
      .Field("PositionOffset", &TransformPositionLerp::PositionOffset)
      .Field("RotationOffset", &TransformPositionLerp::RotationOffset)
      .Field("LerpPosition", &TransformPositionLerp::LerpPosition)
      .Field("PositionLerpSpeed", &TransformPositionLerp::PositionLerpSpeed)
      .Field("PositionLerpTimer", &TransformPositionLerp::PositionLerpTimer)
      .Field("currentParent", &TransformPositionLerp::currentParent)
      .Field("speed", &TransformPositionLerp::speed)
      .Op("StartLerp", &TransformPositionLerp::StartLerp);
  registry.Component<Align>("Align").Op("AlignTransform", &Align::AlignTransform);
  // No names to bind: its whole work happens in the creation callback.
  registry.Component<Destroy>("Destroy");
  // Either op destroys the component, so one instance serves for one operation.
  registry.Component<GenerateColliders>("GenerateColliders")
      .Op("GanerateColliders", &GenerateColliders::GanerateColliders)
      .Op("RemoveColliders", &GenerateColliders::RemoveColliders);
  // Nothing to configure; it reads the colliders beside it each late frame.
  registry.Component<GizmoVisualizer>("GizmoVisualizer");
}

}  // namespace triggers
