// Watches a follower the player is leading somewhere (an AIController that
// walks after the player). A follower who cannot reach the player over the
// navigation mesh (off it: on a roof, fallen through, pushed where the mesh
// does not go) for RecoverTime seconds is put back on the mesh beside the
// player: that is never the player's fault. A follower left further than
// LeaveDistance behind gives the player LeaveTime seconds to come back
// (OnFallingBehind, then OnCaughtUp once he is close again) before
// OnLeftBehind fires, once. Times are game time: a pause holds them.
#pragma once

#include "platform/events/EventList.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace character {
class AIController;
}

namespace missions {

class Escort : public platform::Behaviour {
 public:
  platform::Ref<character::AIController> Follower;
  float LeaveDistance = 20;  // metres, measured flat
  float LeaveTime = 8;       // seconds
  float RecoverTime = 2;     // seconds
  platform::EventList OnFallingBehind;
  platform::EventList OnCaughtUp;
  platform::EventList OnLeftBehind;
  platform::EventList OnRecovered;

  // Further than LeaveDistance now, and for how long.
  bool Behind() const { return behind_; }
  float BehindFor() const { return behindFor_; }
  // OnLeftBehind has fired; the watch is over.
  bool Lost() const { return lost_; }
  int Recoveries() const { return recoveries_; }

  void OnEnabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  // Where the player is: on foot, or the vehicle he drives. False when neither
  // shows.
  static bool PlayerAt(platform::Vec3& at, platform::Vec3& forward);
  bool Stranded(const character::AIController& follower, float gap) const;
  bool PutBeside(character::AIController& follower, platform::Vec3 at, platform::Vec3 forward);
  float behindFor_ = 0;
  float strandedFor_ = 0;
  bool behind_ = false;
  bool lost_ = false;
  int recoveries_ = 0;
};

}  // namespace missions
