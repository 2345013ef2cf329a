/*
 * Binds the names of this module's components, records, enum and animator-state behaviours to
 * their C++ types. Within an entry, Field pairs a name with a data member, Op does so with a
 * method, and Check adds a readable message to a list when the settings do not fit together. The
 * names are plain strings, so renaming a C++ member leaves its registered name unchanged, odd
 * spelling included.
 */
#include "character/register_types.h"

#include "character/ActionTrigger.h"
#include "character/CharacterController.h"
#include "character/ControllerInputManager.h"
#include "character/Grounder.h"
#include "character/HumanoidBehavior.h"
#include "character/LookAtIKHandler.h"
#include "character/StateIK.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/content/Registry.h"
#include "platform/ik/FullBodyBipedIK.h"
#include "platform/ik/HandPoser.h"
#include "triggers/AnimationEventTriggers.h"
// AI follower, footsteps and small character scripts.
#include "character/AIControlTrack.h"
#include "character/AIControlTrackType.h"
#include "character/AIController.h"
#include "character/RagDoll.h"
#include "character/SkinMeshToMesh.h"
#include "platform/render/MeshRenderer.h"
#include "character/StepTrigger.h"
#include "character/StepsManager.h"
#include "character/m_AnimatorExitBool.h"
#include "character/m_AnimatorSetBool.h"
#include "character/poses.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/particles/ParticleSystem.h"

namespace character {

void register_types(platform::Registry& registry) {
  registry.Component<Grounder>("Grounder")
      .Field("HandleRotation", &Grounder::HandleRotation)
      .Field("PositionSpeed", &Grounder::PositionSpeed)
      .Field("RotationSpeed", &Grounder::RotationSpeed)
      .Field("GroundCheckOffset", &Grounder::GroundCheckOffset)
      .Field("Debuging", &Grounder::Debuging);
  registry.Component<CharacterController>("CharacterController")
      .Field("m_Character", &CharacterController::m_Character)
      .Field("UseRootMotion", &CharacterController::UseRootMotion)
      .Field("m_WalkMovementSpeed", &CharacterController::m_WalkMovementSpeed)
      .Field("m_RunMovementSpeed", &CharacterController::m_RunMovementSpeed)
      .Field("m_MovingTurnSpeed", &CharacterController::m_MovingTurnSpeed)
      .Field("m_StationaryTurnSpeed", &CharacterController::m_StationaryTurnSpeed)
      .Field("m_JumpPower", &CharacterController::m_JumpPower)
      .Field("m_AirMovementSpeed", &CharacterController::m_AirMovementSpeed)
      .Field("m_RunDampThreshold", &CharacterController::m_RunDampThreshold)
      .Field("m_MoveSpeedMultiplier", &CharacterController::m_MoveSpeedMultiplier)
      .Field("m_AnimSpeedMultiplier", &CharacterController::m_AnimSpeedMultiplier)
      .Field("m_LeanAngle", &CharacterController::m_LeanAngle)
      .Field("ForwardMask", &CharacterController::ForwardMask)
      .Field("ForwarCastHeight", &CharacterController::ForwarCastHeight)
      .Field("ForwarCastDistance", &CharacterController::ForwarCastDistance)
      .Field("m_Grounder", &CharacterController::m_Grounder)
      .Field("m_GravityMultiplier", &CharacterController::m_GravityMultiplier)
      .Field("m_GroundCheckDistance", &CharacterController::m_GroundCheckDistance)
      .Field("m_GroundCheckDistanceOffset", &CharacterController::m_GroundCheckDistanceOffset)
      .Field("GroundMask", &CharacterController::GroundMask);
  registry.Component<ControllerInputManager>("ControllerInputManager").Field("CanControl", &ControllerInputManager::CanControl);

  // Humanoid actions and IK.
  registry.Component<HumanoidBehavior>("HumanoidBehavior")
      .Field("CharacterName", &HumanoidBehavior::CharacterName)
      .Field("DefaultAction", &HumanoidBehavior::DefaultAction)
      .Field("ActionPerforming", &HumanoidBehavior::ActionPerforming)
      .Op("StopAction", &HumanoidBehavior::StopAction)
      .Op("SetDefaultState", &HumanoidBehavior::SetDefaultState)
      .Op("ActionEvents", &HumanoidBehavior::ActionEvents);
  registry.Component<ActionTrigger>("ActionTrigger")
      .Field("IsPlayer", &ActionTrigger::IsPlayer)
      .Field("ActionToPerform", &ActionTrigger::ActionToPerform)
      .Field("Behavior", &ActionTrigger::Behavior)
      .Field("AnimationEvents", &ActionTrigger::AnimationEvents)
      .Field("TeleportPosition", &ActionTrigger::TeleportPosition)
      .Field("Lerp", &ActionTrigger::Lerp)
      .Field("LerpSpeed", &ActionTrigger::LerpSpeed)
      .Field("Ik", &ActionTrigger::Ik)
      .Field("OnActionStart", &ActionTrigger::OnActionStart)
      .Field("OnActionStop", &ActionTrigger::OnActionStop)
      .Op("SetAction", &ActionTrigger::SetAction)
      .Op("StopAction", &ActionTrigger::StopAction)
      .Check([](const ActionTrigger& a, std::vector<std::string>& problems) {
        // Asks whether Behavior was set, not whether it leads to an object. With IsPlayer true an
        // unset Behavior passes; with neither given the problem is reported.
        if (!a.IsPlayer && !a.Behavior.WasSet())
          problems.push_back("ActionTrigger has no humanoid to act on: set Behavior, or IsPlayer");
      });
  // The lerp is not a field, since SetIk looks it up on its own object. Body may stay unset when
  // IsPlayer is true, as SetIk then searches under the player for it.
  registry.Component<StateIK>("StateIK")
      .Field("Manual", &StateIK::Manual)
      .Field("IsPlayer", &StateIK::IsPlayer)
      .Field("Body", &StateIK::Body)
      .Field("EffectPostion", &StateIK::EffectPostion)
      .Field("EffectRotation", &StateIK::EffectRotation)
      .Field("RightHand", &StateIK::RightHand)
      .Field("LeftHand", &StateIK::LeftHand)
      .Field("RightHandPoser", &StateIK::RightHandPoser)
      .Field("LeftHandPoser", &StateIK::LeftHandPoser)
      .Field("RightHandPoseTransfrom", &StateIK::RightHandPoseTransfrom)
      .Field("LeftHandPoseTransForm", &StateIK::LeftHandPoseTransForm)
      .Op("SetIk", &StateIK::SetIk)
      .Op("Reset", &StateIK::Reset)
      .Check([](const StateIK& ik, std::vector<std::string>& problems) {
        // The condition SetIk logs as an error, tested here on the settings alone. One hand is
        // enough to need a solver; posers without hands pass.
        if ((ik.LeftHand.WasSet() || ik.RightHand.WasSet()) && !ik.IsPlayer && !ik.Body.WasSet())
          problems.push_back("StateIK has hands but no Body to pin them with: set Body, or IsPlayer");
      });
  // The range is for the full cone, which Handler halves: 150 lets the head turn once the camera
  // is 75 degrees or more off the forward axis, 360 only at 180, straight behind.
  registry.Component<LookAtIKHandler>("LookAtIKHandler")
      .Field("camera", &LookAtIKHandler::camera)
      .Field("viewAngle", &LookAtIKHandler::viewAngle, platform::NumberRange{150, 360});

  // AI follower, footsteps and small character scripts.
  registry.Component<AIController>("AIController")
      .Field("target", &AIController::target)
      .Field("StoppingDistance", &AIController::StoppingDistance)
      .Field("Debug", &AIController::Debug)
      .Op("SetTarget", &AIController::SetTarget)
      .Op("SetTargetPlayer", &AIController::SetTargetPlayer);
  registry.Record<AIControlBehaviour>("AIControlBehaviour").Field("destinationSet", &AIControlBehaviour::destinationSet);
  // The member ends in an underscore because template is a C++ keyword; the registered name has
  // none.
  registry.Record<AIControlClip>("AIControlClip")
      .Field("destination", &AIControlClip::destination)
      .Field("template", &AIControlClip::template_);
  registry.Record<AIControlTrack>("AIControlTrack").Field("clips", &AIControlTrack::clips);
  RegisterAIControlTrackType();
  // StepTrigger casts the enumerator to the audio source's spatial blend, so renumbering the
  // values would change how steps are heard.
  registry.Enum<SoundType>("SoundType", {{"TwoDimensionSound", SoundType::TwoDimensionSound},
                                         {"ThreeDimensionSound", SoundType::ThreeDimensionSound}});
  // waitforNextStep is overwritten with the foot's own Wait by each touch that opens a wait
  // period, so the period is tuned on StepTrigger. waitrack is cleared on enabling when no routine
  // runs. A foot reads StepsVolume in OnCreated, so a later change does not reach feet that
  // already exist.
  registry.Component<StepsManager>("StepsManager")
      .Field("Tracks", &StepsManager::Tracks)
      .Field("Dust", &StepsManager::Dust)
      .Field("WaterSplash", &StepsManager::WaterSplash)
      .Field("StepsVolume", &StepsManager::StepsVolume)
      .Field("waitforNextStep", &StepsManager::waitforNextStep)
      .Field("DustParticles", &StepsManager::DustParticles)
      .Field("GroundLayer", &StepsManager::GroundLayer)
      .Field("WaterMask", &StepsManager::WaterMask)
      .Field("Scale", &StepsManager::Scale)
      .Field("clips", &StepsManager::clips)
      .Field("WaterClips", &StepsManager::WaterClips)
      .Field("trackOffset", &StepsManager::trackOffset)
      .Field("waitrack", &StepsManager::waitrack)
      .Field("active", &StepsManager::active)
      .Op("EnableSteps", &StepsManager::EnableSteps);
  // OnCreated replaces _StepsManager with the one found through the parents and StepAudio with the
  // object's own source, added if there is none, so values given for these two do not last. A foot
  // that starts with hastrack true makes no step effects until it leaves a collider or is
  // disabled.
  registry.Component<StepTrigger>("StepTrigger")
      .Field("m_SoundType", &StepTrigger::m_SoundType)
      .Field("_StepsManager", &StepTrigger::_StepsManager)
      .Field("StepAudio", &StepTrigger::StepAudio)
      .Field("Wait", &StepTrigger::Wait)
      .Field("hastrack", &StepTrigger::hastrack)
      .Field("waitrack", &StepTrigger::waitrack);
  // A pose from 1 to 12 is kept as given; 0, the default, or a value such as 13 is replaced on the
  // first frame by a random one from 1 to 11.
  registry.Component<poses>("poses").Field("pose", &poses::pose);
  // time is drawn anew on the first frame, so a given value is replaced, while counter keeps its
  // start: from 0.5, with a draw of 3, the animator goes off after about 2.5 seconds.
  registry.Component<RagDoll>("RagDoll").Field("time", &RagDoll::time).Field("counter", &RagDoll::counter);
  platform::StateBehaviourRegistry& states = platform::StateBehaviourTypes(registry);
  // BoolString defaults to StickToGround, so an entry that names no parameter writes that one,
  // with false for each value not given.
  states.Add<m_AnimatorSetBool>("m_AnimatorSetBool")
      .Field("BoolString", &m_AnimatorSetBool::BoolString)
      .Field("BoolEnterValue", &m_AnimatorSetBool::BoolEnterValue)
      .Field("BoolUpdate", &m_AnimatorSetBool::BoolUpdate)
      .Field("BoolExitValue", &m_AnimatorSetBool::BoolExitValue);
  // BoolString has no default name here, unlike in m_AnimatorSetBool.
  states.Add<m_AnimatorExitBool>("m_AnimatorExitBool").Field("BoolString", &m_AnimatorExitBool::BoolString);
  // mesh and meshfilter are left out because Convert fills them. Convert also destroys the
  // component, so it runs once for each.
  registry.Component<SkinMeshToMesh>("SkinMeshToMesh")
      .Field("skinmesh", &SkinMeshToMesh::skinmesh)
      .Op("Convert", &SkinMeshToMesh::Convert);
}

}  // namespace character
