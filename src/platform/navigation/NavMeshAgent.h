// An agent that plans a path over the navigation mesh to a destination and
// steers along it: it keeps its own simulated position on the mesh and, when
// asked, moves and turns its node to follow. It moves once per physics step.
#pragma once

#include <memory>

#include "platform/math/Math.h"
#include "platform/navigation/NavMesh.h"
#include "platform/scene/Component.h"

namespace platform {

class NavigationService;

class NavMeshAgent : public Behaviour {
 public:
  // Content.
  float speed = 3.5f;          // top speed, units per second
  float acceleration = 8.0f;   // units per second squared, speeding up and braking
  float angularSpeed = 120.0f;  // degrees per second when turning its node
  float stoppingDistance = 0;  // no steering once the path end is this close
  bool autoBraking = true;     // brake so as to halt at the stopping distance
  // The agent's size; a node moved further than the radius from where the
  // surface lets the agent follow it places the agent anew.
  float radius = 0.5f;
  float height = 2.0f;
  int areaMask = kAllAreas;
  // How hard the agent steers away from agents closer than its personal
  // space (0: not at all, and no other regard for them either). It also
  // slows behind one close ahead, and one heading for the place where
  // another stands waits behind it instead of pushing into it.
  float separationWeight = 2.0f;
  // Switches for callers.
  bool isStopped = false;       // keeps the path but brakes to a halt
  bool updatePosition = true;   // the node follows the simulated position
  bool updateRotation = true;   // the node turns towards the steering direction

  NavMeshAgent();
  ~NavMeshAgent() override;

  // Asks for a path; it is computed at the next step (PathPending until then).
  // Re-sending a destination the current path already ends at, or one moved a
  // little along the surface, keeps the path. False when the agent is off the
  // mesh or the point is too far from it.
  bool SetDestination(Vec3 target);
  Vec3 Destination() const;
  void ResetPath();
  bool PathPending() const;
  bool HasPath() const;
  NavPathStatus PathStatus() const;
  // Along the path from the simulated position to its end; 0 without a path,
  // infinity while the first path is pending.
  float RemainingDistance() const;
  // The path's corners from the simulated position on (empty without a path).
  void GetCorners(NavPath& out) const;
  Vec3 SteeringTarget() const;

  // Horizontal; a set velocity is where the next step's steering starts from.
  Vec3 Velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 DesiredVelocity() const;
  // Standing behind an agent that has arrived where this one is going.
  bool IsWaiting() const;

  bool IsOnNavMesh() const;
  // The simulated position: where the agent is on the mesh, wherever its node is.
  Vec3 NextPosition() const;
  // Moves the simulated position towards `p` along the surface (not through walls).
  void SetNextPosition(Vec3 p);
  // Places the agent at the point of the mesh nearest to `p` and drops its
  // path; the node follows when updatePosition is on. False when `p` is too
  // far from the mesh (the agent stays as it was).
  bool Warp(Vec3 p);

  void OnEnabled() override;
  void OnDisabled() override;

  // Called by the navigation service.
  void Step(float dt);
  void OnMeshRebuilt();
  // What the neighbours ask of this agent in the coming step.
  struct Crowding {
    Vec3 separation{0};  // away from agents too close, longer the closer they are
    float pace = 1;      // fraction of the speed left by an agent close ahead: 0 when touching it
    bool waiting = false;
  };
  void SetCrowding(const Crowding& c);
  // Where the agent is heading on its way (zero while it stands), for its neighbours.
  Vec3 Heading() const;
  bool IsStanding() const;
  bool HasDestination() const;

 private:
  struct Motion;
  void Place(Vec3 p);
  void ComputePath();
  void FollowNode();
  void WriteNode(float dt);
  std::unique_ptr<Motion> motion_;
  NavigationService* service_ = nullptr;
};

}  // namespace platform
