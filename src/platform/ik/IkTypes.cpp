/*
 * Describes the IK data and components to the content registry. Plain structs are registered as
 * records and behaviours as components, each field pairing a string with a member pointer. The
 * string is independent of the C++ identifier, so renaming a member does not rename its field.
 */
#include "platform/ik/IkTypes.h"

#include "platform/content/Registry.h"
#include "platform/ik/FullBodyBipedIK.h"
#include "platform/ik/GrounderFullBodyBiped.h"
#include "platform/ik/HandPoser.h"
#include "platform/ik/LookAtIK.h"

namespace platform {

void RegisterIkTypes(Registry& registry) {
  // An effector is held by value inside the solver, which is why it is a record and not a
  // component. Both weights default to 0, so a fresh one pulls nothing.
  registry.Record<IkEffector>("IkEffector")
      .Field("target", &IkEffector::target)
      .Field("positionWeight", &IkEffector::positionWeight)
      .Field("rotationWeight", &IkEffector::rotationWeight)
      .Field("position", &IkEffector::position)
      .Field("rotation", &IkEffector::rotation);
  // Apart from the pelvis, the bones form four chains of three, which the solver takes as upper,
  // middle and end.
  registry.Record<BipedBones>("BipedBones")
      .Field("pelvis", &BipedBones::pelvis)
      .Field("leftUpperArm", &BipedBones::leftUpperArm)
      .Field("leftForearm", &BipedBones::leftForearm)
      .Field("leftHand", &BipedBones::leftHand)
      .Field("rightUpperArm", &BipedBones::rightUpperArm)
      .Field("rightForearm", &BipedBones::rightForearm)
      .Field("rightHand", &BipedBones::rightHand)
      .Field("leftThigh", &BipedBones::leftThigh)
      .Field("leftCalf", &BipedBones::leftCalf)
      .Field("leftFoot", &BipedBones::leftFoot)
      .Field("rightThigh", &BipedBones::rightThigh)
      .Field("rightCalf", &BipedBones::rightCalf)
      .Field("rightFoot", &BipedBones::rightFoot);
  // The master weight starts at 1, so the effectors' own weights decide whether anything moves.
  registry.Component<FullBodyBipedIK>("FullBodyBipedIK")
      .Field("IKPositionWeight", &FullBodyBipedIK::IKPositionWeight)
      .Field("leftHandEffector", &FullBodyBipedIK::leftHandEffector)
      .Field("rightHandEffector", &FullBodyBipedIK::rightHandEffector)
      .Field("leftFootEffector", &FullBodyBipedIK::leftFootEffector)
      .Field("rightFootEffector", &FullBodyBipedIK::rightFootEffector)
      .Field("bodyEffector", &FullBodyBipedIK::bodyEffector)
      .Field("references", &FullBodyBipedIK::references);
  // The weight is stored as given; Solve clamps it to 0 to 1.
  registry.Component<HandPoser>("HandPoser")
      .Field("poseRoot", &HandPoser::poseRoot)
      .Field("weight", &HandPoser::weight);
  // The operation writes the same member as the "weight" field, so whichever is set last counts.
  registry.Component<LookAtIK>("LookAtIK")
      .Field("target", &LookAtIK::target)
      .Field("position", &LookAtIK::position)
      .Field("weight", &LookAtIK::weight)
      .Field("bodyWeight", &LookAtIK::bodyWeight)
      .Field("headWeight", &LookAtIK::headWeight)
      .Field("eyesWeight", &LookAtIK::eyesWeight)
      .Field("clampWeight", &LookAtIK::clampWeight)
      .Field("head", &LookAtIK::head)
      .Field("spine", &LookAtIK::spine)
      .Field("eyes", &LookAtIK::eyes)
      .Op("SetLookAtWeight", &LookAtIK::SetLookAtWeight);
  // `ik` refers to a separate solver component, unlike the effectors above, which are part of
  // their owner.
  registry.Component<GrounderFullBodyBiped>("GrounderFullBodyBiped")
      .Field("ik", &GrounderFullBodyBiped::ik)
      .Field("weight", &GrounderFullBodyBiped::weight)
      .Field("maxStep", &GrounderFullBodyBiped::maxStep)
      .Field("heightOffset", &GrounderFullBodyBiped::heightOffset);
}

}  // namespace platform
