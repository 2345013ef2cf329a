/*
 * Tells the content registry how to read tweens and the component that holds them. The enums map
 * content names to values, the Tween record and the component bind field names to members, and the
 * Codec reads `from` and `to` along with how many numbers each was given. The component's Op
 * entries register its play controls by name.
 */
#include "platform/tween/TweenTypes.h"

#include <utility>
#include <vector>

#include "platform/content/Registry.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAnimation.h"

namespace platform {

// A tween value is one number or an array of one to four numbers.
template <>
struct Codec<TweenValue> {
  static void Read(TweenValue& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
    // Clears what an earlier read left, so numbers not given are 0 and only count tells them apart
    // from a given 0.
    out = {};
    if (j.is_number()) {
      out.v.x = ReadNumber<float>(j, ctx, ptr);
      // Same result as an array of one: 5 and [5] both give x 5 and count 1.
      out.count = 1;
      return;
    }
    // An empty array fails too, since a count of 0 already means the value was not given.
    if (!j.is_array() || j.empty() || j.size() > 4)
      ctx.Fail(ptr, "expected a number or an array of 1 to 4 numbers, found " + JsonTypeName(j));
    for (std::size_t i = 0; i < j.size(); ++i)
      out.v[static_cast<int>(i)] = ReadNumber<float>(j[i], ctx, ptr + "/" + std::to_string(i));
    out.count = static_cast<int>(j.size());
  }
};

void RegisterTweenTypes(Registry& registry) {
  std::vector<std::pair<std::string, Ease>> eases;
  // Names come from kEaseNames, so an ease added to that table can be used in content without a
  // change here.
  for (const EaseName& e : kEaseNames) eases.emplace_back(std::string(e.name), e.ease);
  registry.Enum<Ease>("Ease", std::move(eases));
  registry.Enum<TweenKind>("TweenKind", {{"Move", TweenKind::Move},
                                         {"Scale", TweenKind::Scale},
                                         {"Rotate", TweenKind::Rotate},
                                         {"Fade", TweenKind::Fade},
                                         {"Color", TweenKind::Color},
                                         {"Fill", TweenKind::Fill},
                                         {"Size", TweenKind::Size}});
  registry.Enum<LoopType>("LoopType", {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}});

  // A new Tween member needs a Field here to be read from content; state has none because it
  // belongs to the run.
  registry.Record<Tween>("Tween")
      .Field("id", &Tween::id)
      .Field("kind", &Tween::kind)
      .Field("target", &Tween::target)
      .Field("from", &Tween::from)
      .Field("to", &Tween::to)
      .Field("relative", &Tween::relative)
      .Field("duration", &Tween::duration)
      .Field("delay", &Tween::delay)
      .Field("ease", &Tween::ease)
      .Field("loops", &Tween::loops)
      .Field("loopType", &Tween::loopType)
      .Field("ignoreTimeScale", &Tween::ignoreTimeScale)
      .Field("autoplay", &Tween::autoplay)
      .Field("onComplete", &Tween::onComplete);

  registry.Component<TweenAnimation>("TweenAnimation")
      .Field("tweens", &TweenAnimation::tweens)
      .Op("Restart", &TweenAnimation::Restart)
      .Op("RestartAll", &TweenAnimation::RestartAll)
      .Op("Play", &TweenAnimation::Play)
      .Op("PlayAll", &TweenAnimation::PlayAll)
      .Op("Pause", &TweenAnimation::Pause)
      .Op("PauseAll", &TweenAnimation::PauseAll)
      .Op("Complete", &TweenAnimation::Complete)
      .Op("CompleteAll", &TweenAnimation::CompleteAll)
      .Op("Rewind", &TweenAnimation::Rewind)
      .Op("RewindAll", &TweenAnimation::RewindAll)
      .Op("RestartEverywhere", &TweenAnimation::RestartEverywhere);
}

}  // namespace platform
