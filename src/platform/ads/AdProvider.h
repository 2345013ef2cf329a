// The outside ad networks as the game's ad policy sees them: interstitials
// that load and then show once, banners of named sizes at named positions,
// video placements that report whether they showed, and the rating prompt.
// A provider stands behind these calls: the house provider (HouseAds.h, the
// game's own panels drawn with the UI widgets) or none (nothing ever fills).
// The setting "AdProvider" names the one a run uses.
//
//   platform::AdProvider& ads = platform::AdProviderFor(engine);
//   auto ad = ads.RequestInterstitial("unit", {.loaded = [] { Log("loaded"); }});
//   ...
//   if (ad->IsLoaded()) ad->Show();
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

class Engine;

// The banner network's named sizes.
enum class AdSize { Banner, MediumRectangle, SmartBanner };
// The banner network's named positions, in its numbering; Custom places the
// banner's top-left corner at a point in screen units from the top-left.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6, Custom = 7 };
// How a rating prompt ended, in the rating popup's numbering.
enum class RatingState { OK = 0, YES = 1, NO = 2, RATED = 3, REMIND = 4, DECLINED = 5, CLOSED = 6 };

// One full-screen ad. It is loading, then loaded or failed; a loaded one
// shows once. The handlers run on the main thread, from the provider's
// frame work or from Show.
class InterstitialAd {
 public:
  enum class State { Loading, Loaded, Failed, Showing, Closed };
  struct Handlers {
    std::function<void()> closed, failedToLoad, leavingApplication, loaded, opening;
  };
  virtual ~InterstitialAd() = default;
  State GetState() const { return state_; }
  bool IsLoaded() const { return state_ == State::Loaded; }
  // Shows a loaded ad; false (and nothing shown) otherwise.
  virtual bool Show() = 0;

 protected:
  explicit InterstitialAd(Handlers handlers) : handlers_(std::move(handlers)) {}
  // Moves to `state` and runs the matching handler.
  void Enter(State state);
  Handlers handlers_;

 private:
  State state_ = State::Loading;
};

// One banner. Showing it puts it on screen; hiding takes it off. A banner
// that goes (its last owner lets it go) leaves the screen.
class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsShowing() const = 0;
  AdSize Size() const { return size_; }
  AdPosition Position() const { return position_; }

 protected:
  BannerAd(AdSize size, AdPosition position) : size_(size), position_(position) {}

 private:
  AdSize size_;
  AdPosition position_;
};

struct RatingPrompt {
  std::string title;
  std::string message;
  std::string appLink;  // opened when the player chooses to rate
};

class AdProvider {
 public:
  virtual ~AdProvider() = default;
  virtual std::string_view Name() const = 0;

  // A new interstitial for `unitId`, loading from now on.
  virtual std::shared_ptr<InterstitialAd> RequestInterstitial(const std::string& unitId,
                                                              InterstitialAd::Handlers handlers) = 0;
  // A new banner, not yet shown. `at` is used with AdPosition::Custom.
  virtual std::shared_ptr<BannerAd> CreateBanner(const std::string& unitId, AdSize size, AdPosition position,
                                                 Vec2 at = Vec2(0)) = 0;

  // The video network: started once with the game's identifier.
  virtual void InitializeVideo(const std::string& gameId) = 0;
  virtual bool IsVideoReady(std::string_view placement) const = 0;
  // Shows the placement now; false when it is not ready (nothing shown).
  // The end is told to the video listeners: shown to the end, or skipped.
  virtual bool ShowVideo(std::string_view placement) = 0;
  int AddVideoListener(std::function<void(std::string_view placement, bool skipped)> listener);
  void RemoveVideoListener(int id);

  // Shows the rating prompt; its end is told to the rating listeners.
  virtual void ShowRatingPrompt(const RatingPrompt& prompt) = 0;
  int AddRatingListener(std::function<void(RatingState)> listener);
  void RemoveRatingListener(int id);

  // Whether a full-screen ad or prompt is on screen now.
  virtual bool FullScreenShowing() const = 0;

 protected:
  void TellVideoEnd(std::string_view placement, bool skipped);
  void TellRating(RatingState state);

 private:
  template <class F>
  struct Listener {
    int id;
    F call;
  };
  std::vector<Listener<std::function<void(std::string_view, bool)>>> videoListeners_;
  std::vector<Listener<std::function<void(RatingState)>>> ratingListeners_;
  int nextListener_ = 1;
};

// The provider the setting "AdProvider" names ("house" or "none"; empty means
// house), made on first use as an engine service. An unknown name is a
// warning naming the setting, and no ads are shown.
AdProvider& AdProviderFor(Engine& engine);
// Replaces the running engine's provider choice for the rest of the run
// ("house" or "none"); what the old one had on screen goes.
void UseAdProvider(Engine& engine, std::string_view name);
// Whether the running engine's provider has a full-screen ad or prompt up.
bool FullScreenAdShowing();

}  // namespace platform
