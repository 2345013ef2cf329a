// The scene's starter of cutscenes: plays a director, owns the skip button,
// and switches the game into cutscene mode (controls hidden, input frozen,
// the player's look-at IK off and his model handed to the timeline, the
// camera brain on smart update) and back out of it.
#pragma once

#include "core/Manager.h"
#include "platform/engine/SingleInstance.h"

namespace platform {
class Button;
class Director;
class LookAtIK;
}  // namespace platform

namespace cutscenes {

class TimelineHandler;

class TimelineManager : public core::Manager<TimelineManager> {
 public:
  static platform::Ref<TimelineManager> _Instance;
  // Only the registered instance: the scene must hold the manager before a cutscene starts.
  static platform::Single<TimelineManager> Instance();

  // InitFromGameManager comes from the manager protocol.
  platform::Ref<platform::Button> SkipButton;
  platform::Ref<platform::Director> playableDirector;
  bool IsTimelinePlaying = false;
  platform::Ref<TimelineHandler> Player;
  platform::Ref<platform::LookAtIK> LIK;

  void Init() override;
  void PlayFromTimelines(platform::Director* m_Director);
  // The current cutscene to 0.1 s before its end; its last frames still play.
  void SkipCutscene();
  void isTimeLine(bool status);
  void SkipButtonHandler(bool skiable);

 private:
  // The look-at solver on the player's root or below it, or on his model while it is lifted out.
  platform::LookAtIK* FindPlayerLookAt() const;
};

}  // namespace cutscenes
