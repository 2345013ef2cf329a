// The house ad provider: the game's own ads, drawn with the UI widgets on
// canvases kept across scene loads. An interstitial is a full-screen panel
// with a close button that also closes itself after its time; a video
// placement is a countdown panel with a skip button, reported shown when the
// countdown ends and skipped when the player skips; banners are small panels
// at their positions; the rating prompt is a dialog whose rate button opens
// the store page through OpenURL. Times run on unscaled time, so a paused
// game (time scale 0) does not hold an ad on screen.
//
// With no one at the screen (headless runs and tests: SetAttended(false),
// the default) every panel is logged when it opens and the rating dialog
// closes itself after its time too, so a scripted player goes on.
//
// Settings (content/settings.json), read when the service is made:
//   HouseAdsLoadSeconds       time an interstitial takes to load (1)
//   HouseAdsInterstitialFill  1: interstitials load; 0: every load fails (1)
//   HouseAdsVideoPlacements   comma-separated placements that are ready ("video,rewardedVideo")
//   HouseAdsSeconds           how long an interstitial (and an unattended prompt) stays up (5)
//   HouseAdsVideoSeconds      a video placement's countdown (5)
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdProvider.h"
#include "platform/engine/Engine.h"
#include "platform/object/Object.h"

namespace platform {

class Text;

class HouseAds final : public Service, public AdProvider {
 public:
  explicit HouseAds(Engine& engine);
  ~HouseAds() override;

  // The window sets this: a person is at the screen and answers the prompt.
  static void SetAttended(bool attended);
  static bool Attended();

  std::string_view Name() const override { return "house"; }
  std::shared_ptr<InterstitialAd> RequestInterstitial(const std::string& unitId,
                                                      InterstitialAd::Handlers handlers) override;
  std::shared_ptr<BannerAd> CreateBanner(const std::string& unitId, AdSize size, AdPosition position,
                                         Vec2 at) override;
  void InitializeVideo(const std::string& gameId) override;
  bool IsVideoReady(std::string_view placement) const override;
  bool ShowVideo(std::string_view placement) override;
  void ShowRatingPrompt(const RatingPrompt& prompt) override;
  bool FullScreenShowing() const override;

  // Takes everything off the screen and stops filling: loaded interstitials
  // fail, banners hide, the open panel closes (a video as skipped, the
  // prompt as closed). Used when the player turns ads off.
  void Withdraw();
  bool Withdrawn() const { return withdrawn_; }
  // Fills again after Withdraw; the banners it took off come back.
  void Restore();

  // Closes the open full-screen panel as its close (or skip) button does.
  void CloseFullScreen();
  // The open full-screen panel's root object, or null.
  GameObject* FullScreenPanel() const;
  // The rating dialog's answer, as its buttons give it.
  void AnswerRating(RatingState state);

  void OnInput() override;

  // Screen size of a banner of `size` on a screen of `screen` units.
  static Vec2 BannerSize(AdSize size, Vec2 screen);
  // Top-left corner of a banner of `bannerSize` at `position`.
  static Vec2 BannerCorner(AdPosition position, Vec2 at, Vec2 bannerSize, Vec2 screen);

  class House;
  class Banner;

 private:
  enum class Panel { None, Interstitial, Video, Rating };
  bool ShowInterstitial(std::shared_ptr<House> ad);
  GameObject& MakeBanner(const Banner& banner);
  void Remove(GameObject& root);
  void OpenPanel(Panel kind, std::string label, double seconds);
  void ClosePanel();
  void UpdateCountdown();
  Vec2 Screen() const;

  Engine& engine_;
  double loadSeconds_ = 1;
  bool interstitialFill_ = true;
  std::vector<std::string> readyPlacements_;
  double showSeconds_ = 5;
  double videoSeconds_ = 5;
  bool withdrawn_ = false;
  std::string videoGameId_;

  struct Loading {
    std::weak_ptr<House> ad;
    double readyAt;
  };
  std::vector<Loading> loading_;
  std::vector<std::weak_ptr<House>> made_;
  std::vector<std::weak_ptr<Banner>> banners_;
  std::vector<std::weak_ptr<Banner>> withdrawnBanners_;

  Panel panel_ = Panel::None;
  Ref<GameObject> panelRoot_;
  Ref<Text> countdown_;
  int shownCount_ = -1;
  double closesAt_ = 0;
  std::shared_ptr<House> showing_;
  std::string placement_;
  RatingPrompt prompt_;
};

// The provider that never fills: interstitials fail to load at once, banners
// stay off screen, no video is ready, and the rating prompt ends closed.
class NoAds final : public Service, public AdProvider {
 public:
  explicit NoAds(Engine&) {}
  std::string_view Name() const override { return "none"; }
  std::shared_ptr<InterstitialAd> RequestInterstitial(const std::string& unitId,
                                                      InterstitialAd::Handlers handlers) override;
  std::shared_ptr<BannerAd> CreateBanner(const std::string& unitId, AdSize size, AdPosition position,
                                         Vec2 at) override;
  void InitializeVideo(const std::string&) override {}
  bool IsVideoReady(std::string_view) const override { return false; }
  bool ShowVideo(std::string_view) override { return false; }
  void ShowRatingPrompt(const RatingPrompt&) override { TellRating(RatingState::CLOSED); }
  bool FullScreenShowing() const override { return false; }
};

}  // namespace platform
