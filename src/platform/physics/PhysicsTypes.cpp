/*
 * Gives the registry string names for the physics enums, the material record and the body and
 * collider components, and ties each name to the C++ value, data member or method behind it.
 * Fields point at the data members themselves, so they do not go through the setters; the setters
 * are registered separately as operations. BulletWorld reads the same members later, when it
 * builds Bullet objects from the components.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/content/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

void RegisterPhysicsTypes(Registry& registry) {
  registry.Enum<MaterialCombine>("MaterialCombine", {{"Average", MaterialCombine::Average},
                                                     {"Minimum", MaterialCombine::Minimum},
                                                     {"Multiply", MaterialCombine::Multiply},
                                                     {"Maximum", MaterialCombine::Maximum}});
  registry.Enum<PrimitiveType>("PrimitiveType", {{"None", PrimitiveType::None},
                                                 {"Cube", PrimitiveType::Cube},
                                                 {"Plane", PrimitiveType::Plane},
                                                 {"Quad", PrimitiveType::Quad},
                                                 {"Cylinder", PrimitiveType::Cylinder},
                                                 {"Sphere", PrimitiveType::Sphere},
                                                 {"Capsule", PrimitiveType::Capsule},
                                                 {"Cone", PrimitiveType::Cone}});
  // The two combine fields hold values of the MaterialCombine enum registered above.
  registry.Record<PhysicsMaterial>("PhysicsMaterial")
      .Field("friction", &PhysicsMaterial::friction)
      .Field("bounciness", &PhysicsMaterial::bounciness)
      .Field("frictionCombine", &PhysicsMaterial::frictionCombine)
      .Field("bounceCombine", &PhysicsMaterial::bounceCombine);

  // velocity_ acts as a start velocity: BulletWorld::AddBody copies it into the new Bullet body,
  // and RemoveBody stores the body's last velocity back into it.
  registry.Component<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("constraints", &Rigidbody::constraints_)
      .Field("velocity", &Rigidbody::velocity_)
      .Op("SetKinematic", &Rigidbody::SetKinematic)
      .Op("SetUseGravity", &Rigidbody::SetUseGravity)
      .Op("SetMass", &Rigidbody::SetMass)
      .Op("SetDrag", &Rigidbody::SetDrag);

  // Holds what the four shapes below share. Each of them names it through Base, so the trigger
  // flag, the material and SetTrigger are listed once.
  registry.Component<Collider>("Collider")
      .Field("isTrigger", &Collider::isTrigger_)
      .Field("material", &Collider::material_)
      .Op("SetTrigger", &Collider::SetTrigger);
  registry.Component<BoxCollider>("BoxCollider")
      .Base<Collider>()
      .Field("center", &BoxCollider::center_)
      .Field("size", &BoxCollider::size_);
  // SetRadius is the one operation that a shape adds to those of Collider.
  registry.Component<SphereCollider>("SphereCollider")
      .Base<Collider>()
      .Field("center", &SphereCollider::center_)
      .Field("radius", &SphereCollider::radius_)
      .Op("SetRadius", &SphereCollider::SetRadius);
  registry.Component<CapsuleCollider>("CapsuleCollider")
      .Base<Collider>()
      .Field("center", &CapsuleCollider::center_)
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
  registry.Component<MeshCollider>("MeshCollider")
      .Base<Collider>()
      .Field("primitive", &MeshCollider::primitive_)
      .Field("vertices", &MeshCollider::vertices_)
      .Field("indices", &MeshCollider::indices_)
      .Field("convex", &MeshCollider::convex_);
}

}  // namespace platform
