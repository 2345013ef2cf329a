// One tween: a value of a scene object (position, scale, rotation, opacity,
// colour, fill, size) moved from a start to an end over a duration, with an
// ease, a delay, repeats, and calls made when it ends.
//
// Values have up to four numbers. A start or an end given with fewer numbers
// than the value has leaves the rest as they are (a Move to [0, 200] keeps z).
// Without a start, the tween starts from the value the object has when the
// tween first runs (after its first delay) and keeps that start for restarts.
#pragma once

#include <string>

#include "platform/events/EventList.h"
#include "platform/math/Math.h"
#include "platform/object/Object.h"
#include "platform/tween/Ease.h"

namespace platform {

class GameObject;
class Transform;

enum class TweenKind {
  Move,    // local position; for a UI object, its anchored position (x, y)
  Scale,   // local scale
  Rotate,  // local Euler angles in degrees, each eased on its own: 0 to 360 is a whole turn
  Fade,    // opacity: of a canvas group, else of a graphic's or sprite's colour
  Color,   // colour (r, g, b, a) of a graphic or a sprite
  Fill,    // fill amount of an image
  Size,    // size of a UI object's rectangle
};

enum class LoopType {
  Restart,  // each repeat runs from the start again
  Yoyo,     // repeats run forwards and backwards in turn
};

struct TweenValue {
  Vec4 v{0};
  int count = 0;  // how many of the numbers were given; 0 when not given at all
};

// Run-time state; never read from content.
struct TweenState {
  bool active = false;   // begun and not finished; playing or paused
  bool playing = false;
  bool complete = false;
  bool captured = false;  // start and end values are known
  float elapsed = 0;      // since the (re)start, delay included
  Vec4 start{0};
  Vec4 end{0};
  // What the tween writes, found when its values are captured.
  enum class Sink { None, Node, UiRect, CanvasGroup, Graphic, Sprite, Image };
  Sink sink = Sink::None;
  ObjectId sinkId;
};

struct Tween {
  std::string id;
  TweenKind kind = TweenKind::Move;
  // The object whose value moves; left unset, the tween component's own object.
  Ref<GameObject> target;
  TweenValue from;
  TweenValue to;
  // The end is the start plus `to`.
  bool relative = false;
  float duration = 1;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  // Number of runs; -1 repeats for ever.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  // Runs on real time, so a stopped game clock (pause) does not hold it.
  bool ignoreTimeScale = false;
  // Plays as soon as its component is created.
  bool autoplay = true;
  EventList onComplete;

  TweenState state;
};

// The object a tween moves (null when its target is gone).
GameObject* TweenTarget(const Tween& tween, GameObject& owner);
// Rewinds and plays: the delay runs again, and a known start is applied at once.
void BeginTween(Tween& tween, GameObject& owner);
// Plays a tween that is paused or was never begun; a finished one stays finished.
void PlayTween(Tween& tween, GameObject& owner);
// Moves an active tween on by dt seconds. True when this finished it (the
// caller then runs onComplete).
bool AdvanceTween(Tween& tween, GameObject& owner, float dt);
// Jumps an active tween to its end. True when it was active (the caller then
// runs onComplete).
bool FinishTween(Tween& tween, GameObject& owner);
// Back to the start values, stopped.
void RewindTween(Tween& tween, GameObject& owner);

}  // namespace platform
