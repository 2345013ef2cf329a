/*
 * Checks the ad module mainly against the house provider, in an engine that each test builds for
 * itself. LoadAds writes the provider settings and then loads a scene with the two ad managers;
 * the tests move time forward, make an offer, and read the result from the log, the provider's
 * screen state or the banner objects. The current interstitial and banners are static members of
 * AdmobScript, so tests compare those handles to see whether an ad was replaced. Waits are chosen
 * to fall just before or after the load and display times that LoadAds sets.
 */
#include "ads/Ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdHooks.h"
#include "ads/AdmobScript.h"
#include "ads/Demo.h"
#include "data/PrefKeys.h"
#include "platform/ads/HouseAds.h"
#include "platform/content/Settings.h"
#include "platform/engine/Clock.h"
#include "platform/prefs/PlayerSettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "support/Testing.h"

namespace {

using platform::AdPosition;
using platform::AdSize;
using platform::HouseAds;
using platform::LogLevel;
using testing_support::TestEngine;

// What the provider has to offer: whether interstitial requests succeed, and a comma-separated
// list of the video placements that are ready.
struct Fill {
  bool interstitial = true;
  std::string placements = "video,rewardedVideo";
};

// The two persistent managers as the splash holds them, on a house provider
// with the given fill; `flags` are extra fields of Ads.
void LoadAds(TestEngine& t, Fill fill = {}, const std::string& flags = R"("TopBanner": true)") {
  // The settings go in before the scene loads, so they are already in place when the ad components
  // start.
  auto& s = t.engine().GetSettings();
  s.SetValue("AdProvider", "house");
  s.SetValue("HouseAdsInterstitialFill", fill.interstitial ? "1" : "0");
  s.SetValue("HouseAdsVideoPlacements", fill.placements);
  // These three times explain the waits below: 1.5 s is past the load, 5.1 s past an interstitial
  // and 3.5 s past a video.
  s.SetValue("HouseAdsLoadSeconds", "1");
  s.SetValue("HouseAdsSeconds", "5");
  s.SetValue("HouseAdsVideoSeconds", "3");
  t.Load(R"({"scene": "First", "objects": [
    {"name": "Ads", "components": [{"type": "Ads", "fields": {)" + flags + R"(}}]},
    {"name": "AdmobScript", "components": [{"type": "AdmobScript"}]}]})");
}

HouseAds& House(TestEngine& t) { return t.engine().GetService<HouseAds>(); }
// Call it only after a scene with an Ads component has loaded, since it dereferences Calling.
ads::Ads& Manager() { return *ads::Ads::Calling.Get(); }

// What the provider had on screen after an offer: "interstitial", a video
// placement, or "" for nothing.
std::string OnScreen(TestEngine& t, std::size_t logFrom) {
  // Starting at logFrom leaves out ads shown earlier in the same test; the first match after it
  // decides.
  const auto& e = t.log().Entries();
  for (std::size_t i = logFrom; i < e.size(); ++i) {
    if (e[i].text == "House ad: interstitial shown") return "interstitial";
    // The prefix has 16 characters and the suffix 8, so the 37 characters of "House ad: video
    // rewardedVideo playing" leave the 13 in between.
    if (e[i].text.rfind("House ad: video ", 0) == 0 && e[i].text.ends_with(" playing"))
      return e[i].text.substr(16, e[i].text.size() - 16 - 8);
  }
  return "";
}

TEST(AdPolicy, AndroidAdsTriesTheInterstitialThenVideoThenRewardedVideo) {
  // Each row takes away the kind the row before showed, so the next kind in order has to appear,
  // until nothing is left.
  struct Case {
    Fill fill;
    std::string shown;
  } cases[] = {
      {{true, "video,rewardedVideo"}, "interstitial"},
      {{false, "video,rewardedVideo"}, "video"},
      {{false, "rewardedVideo"}, "rewardedVideo"},
      {{false, ""}, ""},
  };
  for (const Case& c : cases) {
    TestEngine t;
    LoadAds(t, c.fill);
    t.Seconds(1.5);  // the launch's interstitial has loaded (or failed)
    const std::size_t from = t.log().Entries().size();
    ads::OfferAd();
    EXPECT_EQ(OnScreen(t, from), c.shown) << c.fill.interstitial << " " << c.fill.placements;
    EXPECT_EQ(House(t).FullScreenShowing(), !c.shown.empty());
    // An offer that shows nothing has still asked both placements, and each logs that it is not
    // ready.
    if (c.shown.empty()) {
      EXPECT_TRUE(t.log().Contains("Video placement video is not ready"));
      EXPECT_TRUE(t.log().Contains("Video placement rewardedVideo is not ready"));
    }
  }
}

TEST(AdPolicy, ShowingTheInterstitialRequestsTheNextOneAtOnce) {
  TestEngine t;
  LoadAds(t);
  EXPECT_FALSE(Manager().ShowAdmobAd()) << "nothing is loaded before the first frame's request has loaded";
  t.Seconds(1.5);
  // Kept to tell the ad shown from the one that replaces it in the static member.
  auto first = ads::AdmobScript::interstitial;
  ASSERT_TRUE(first && first->IsLoaded());
  // Two were requested at launch, the later replacing the earlier: one load is logged.
  EXPECT_EQ(t.log().Count("AdmobScript- OnAdLoaded() was fired "), 1u);
  EXPECT_TRUE(Manager().ShowAdmobAd());
  EXPECT_TRUE(t.log().Contains("AdmobScript- OnAdOpening() was fired "));
  // Showing the ad swaps the static member at once: the new one is already loading while the old
  // one covers the screen.
  ASSERT_NE(ads::AdmobScript::interstitial, first);
  EXPECT_EQ(ads::AdmobScript::interstitial->GetState(), platform::InterstitialAd::State::Loading);
  // While one covers the screen, the next (loaded by now) is not stacked on it: it stays loaded.
  t.Seconds(1.5);
  ASSERT_TRUE(ads::AdmobScript::interstitial->IsLoaded());
  auto second = ads::AdmobScript::interstitial;
  EXPECT_FALSE(Manager().ShowAdmobAd());
  EXPECT_EQ(ads::AdmobScript::interstitial, second);
  EXPECT_TRUE(second->IsLoaded());
  // Nor is a video: the offer ends with nothing more shown.
  ads::OfferAd();
  EXPECT_TRUE(t.log().Contains("Video placement video waits: another ad is on screen"));
  EXPECT_TRUE(t.log().Contains("Video placement rewardedVideo waits: another ad is on screen"));
  EXPECT_EQ(t.log().Count("House ad: interstitial shown"), 1u);
  // It closes itself after its 5 s; then the next one shows.
  t.Seconds(3.6);
  // 1.5 s and 3.6 s add up to 5.1 s since it opened, just past its display time. The second ad is
  // loaded, so it can show straight away.
  EXPECT_FALSE(House(t).FullScreenShowing());
  EXPECT_TRUE(t.log().Contains("AdmobScript- OnCloseAd() was fired "));
  EXPECT_TRUE(Manager().ShowAdmobAd());
}

TEST(AdPolicy, AFailedInterstitialIsNeverReplacedSoOffersGoToVideo) {
  TestEngine t;
  LoadAds(t, {.interstitial = false});
  t.Seconds(1.5);
  EXPECT_TRUE(t.log().Contains("AdmobScript- OnAdFailedToLoad() was fired "));
  auto failed = ads::AdmobScript::interstitial;
  // Two rounds show that the state lasts: neither a direct call nor an offer requests a new
  // interstitial, so the failed object stays in the static member.
  for (int round = 0; round < 2; ++round) {
    EXPECT_FALSE(Manager().ShowAdmobAd());
    ads::OfferInterstitial();  // the next mission's offer: interstitial only
    EXPECT_FALSE(House(t).FullScreenShowing());
    const std::size_t from = t.log().Entries().size();
    ads::OfferAd();
    EXPECT_EQ(OnScreen(t, from), "video");
    // Past the 3 s of the video, so that the next round starts with a free screen.
    t.Seconds(3.5);
    EXPECT_EQ(ads::AdmobScript::interstitial, failed);
  }
}

TEST(AdPolicy, AVideoReportsShownAtTheEndOfItsCountdownOrSkipped) {
  TestEngine t;
  LoadAds(t, {.interstitial = false});
  std::vector<std::string> ends;
  // The listener copies the placement into a string, because the view may not outlive the call.
  House(t).AddVideoListener(
      [&](std::string_view placement, bool skipped) { ends.push_back(std::string(placement) + (skipped ? " skipped" : " shown")); });
  t.Seconds(1.5);
  EXPECT_TRUE(Manager().ShowVistraRewardedVideo());
  t.Seconds(2.5);
  EXPECT_TRUE(ends.empty());
  // With 2.5 of 3 seconds gone, 0.5 s is left, and the label rounds that up to 1.
  EXPECT_EQ(House(t).FullScreenPanel()->Node().Child(1).Child(1).Owner().GetComponent<platform::Text>()->text,
            "Video ends in 1 s");
  // 2.5 s and 0.6 s pass the end at 3 s, so the video counts as shown; the second one is skipped
  // by touch and reports that instead.
  t.Seconds(0.6);
  EXPECT_EQ(ends, std::vector<std::string>{"rewardedVideo shown"});
  EXPECT_TRUE(Manager().ShowVistraAd());
  t.Frames(2);
  auto& touch = t.engine().GetService<platform::UiInput>();
  ASSERT_TRUE(touch.Touch(t.Object("House Ad/Card/Skip")).clicked);
  t.Frames(1);
  EXPECT_EQ(ends, (std::vector<std::string>{"rewardedVideo shown", "video skipped"}));
  EXPECT_FALSE(House(t).FullScreenShowing());
}

// The design returns true from Show_Rewarded_Ads whatever happened; a caller
// that grants a reward on true would grant it for nothing, so it says whether
// the video was shown.
TEST(AdPolicy, ShowRewardedAdsSaysWhetherTheVideoShowed) {
  // When the rewarded placement is not ready, the plain video is, and the result must still be
  // false: there is no falling back to another kind.
  for (bool ready : {false, true}) {
    TestEngine t;
    LoadAds(t, {.interstitial = true, .placements = ready ? "rewardedVideo" : "video"});
    // One frame is enough here: the video placements do not wait for the one-second load of the
    // interstitial.
    t.Frames(1);
    EXPECT_EQ(Manager().Show_Rewarded_Ads(), ready);
    EXPECT_EQ(platform::FullScreenAdShowing(), ready);
  }
}

// A full-screen ad takes every touch and closes on unscaled time: over the
// paused game (time scale 0) it still goes after its 5 s.
TEST(AdPolicy, AnInterstitialShieldsTheScreenAndClosesInAPausedGame) {
  TestEngine t;
  LoadAds(t);
  // The scene is added beside the one with the ad managers. Its button covers 1280 by 720, so the
  // click at (100, 600) lands on it unless something lies in front.
  t.Load(R"({"scene": "Pause", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Resume", "components": [{"type": "UiRect", "fields": {"size": [1280, 720]}}, {"type": "Image"}, {"type": "Button"}]}]}]})",
         platform::LoadMode::Additive);
  int resumed = 0;
  t.Object("Canvas/Resume").GetComponent<platform::Button>()->onClick.AddListener([&] { ++resumed; });
  t.Seconds(1.5);
  platform::Time::SetScale(0);
  ads::OfferAd();
  ASSERT_TRUE(platform::FullScreenAdShowing());
  auto& touch = t.engine().GetService<platform::UiInput>();
  touch.PointerClick({100, 600});
  EXPECT_EQ(resumed, 0);
  // 4.9 s and then 0.2 s bracket the 5 s limit, and both pass with the time scale at 0.
  t.Seconds(4.9);
  EXPECT_TRUE(platform::FullScreenAdShowing());
  t.Seconds(0.2);
  EXPECT_FALSE(platform::FullScreenAdShowing());
  t.Frames(1);
  // The same point as before: now that the ad is gone, the click reaches the button.
  touch.PointerClick({100, 600});
  EXPECT_EQ(resumed, 1);
  // The close button closes it at once.
  platform::Time::SetScale(1);
  t.Seconds(1.5);
  ads::OfferAd();
  // No frame runs between the touch and the check, so the close has to take effect inside the
  // touch itself.
  ASSERT_TRUE(touch.Touch(t.Object("House Ad/Close")).clicked);
  EXPECT_FALSE(platform::FullScreenAdShowing());
}

TEST(AdPolicy, TheNoneProviderNeverShowsAnything) {
  // An unknown provider name behaves like "none", apart from the single warning it logs.
  for (const char* name : {"none", "nonsense"}) {
    TestEngine t;
    t.engine().GetSettings().SetValue("AdProvider", name);
    t.Load(R"({"scene": "First", "objects": [
      {"name": "Ads", "components": [{"type": "Ads", "fields": {"SmartBanner": true}}]},
      {"name": "AdmobScript", "components": [{"type": "AdmobScript"}]}]})");
    t.Seconds(2);
    ads::OfferAd();
    Manager().Show_TopBanner();
    EXPECT_FALSE(Manager().Show_Rewarded_Ads());
    EXPECT_FALSE(platform::FullScreenAdShowing());
    // The banner object exists because SmartBanner is set in the scene; without a banner flag this
    // pointer would be empty. What must not happen is that it shows.
    EXPECT_FALSE(ads::AdmobScript::bannerView->IsShowing());
    EXPECT_EQ(t.engine().FindService<HouseAds>(), nullptr);
    EXPECT_EQ(t.log().Texts(LogLevel::Warning).size(), std::string(name) == "none" ? 0u : 1u);
  }
}

TEST(AdPolicy, ASecondAdsInTheFirstSceneGoesAtOnce) {
  TestEngine t;
  t.Load(R"({"scene": "First", "objects": [
    {"name": "Ads", "components": [{"type": "Ads"}]},
    {"name": "Ads Again", "components": [{"type": "Ads"}]},
    {"name": "AdmobScript", "components": [{"type": "AdmobScript"}]},
    {"name": "AdmobScript Again", "components": [{"type": "AdmobScript"}]}]})");
  // No frame has run since the load, so the copies are gone by the time Load returns.
  EXPECT_EQ(platform::FindObject("Ads Again"), nullptr);
  EXPECT_EQ(platform::FindObject("AdmobScript Again"), nullptr);
  ads::Ads* first = ads::Ads::Calling.Get();
  ASSERT_NE(first, nullptr);
  // Both survive a scene change, and the next scene's copies go too.
  t.Load(R"({"scene": "Next", "objects": [{"name": "Ads", "components": [{"type": "Ads"}]}]})");
  // The pointer is still the first manager, not the copy the new scene brought.
  EXPECT_EQ(ads::Ads::Calling.Get(), first);
  EXPECT_NE(ads::AdmobScript::instance.Get(), nullptr);
}

// ---------------------------------------------------------------------------
// Banners

TEST(AdBanners, TheLaunchStoresTheBannerKindAndTheTopBannerFollowsIt) {
  // The kind is 1 for a smart banner, 2 for a plain top banner and 0 for none; with both flags set
  // the smart banner wins.
  struct Case {
    std::string flags;
    int kind;
    bool shown;
    AdSize size;
    AdPosition position;
  } cases[] = {
      {R"("SmartBanner": true, "TopBanner": true)", 1, true, AdSize::SmartBanner, AdPosition::Top},
      {R"("TopBanner": true)", 2, true, AdSize::Banner, AdPosition::Top},
      {"", 0, false, AdSize::Banner, AdPosition::Top},
  };
  for (const Case& c : cases) {
    TestEngine t;
    data::banner.Set(7);  // rewritten at every launch
    LoadAds(t, {}, c.flags);
    t.Frames(1);
    EXPECT_EQ(data::banner.Get(), c.kind) << c.flags;
    Manager().Show_TopBanner();
    const auto& banner = ads::AdmobScript::bannerView;
    // The last row expects an empty pointer although the row before filled it, so the static
    // member must not carry a banner from one launch into the next.
    EXPECT_EQ(banner != nullptr, c.shown) << c.flags;
    if (!banner) continue;
    EXPECT_TRUE(banner->IsShowing());
    EXPECT_EQ(banner->Size(), c.size);
    EXPECT_EQ(banner->Position(), c.position);
  }
}

TEST(AdBanners, EachOperationMakesItsSizeAtItsPosition) {
  using Op = void (ads::AdmobScript::*)();
  // The rows state what each operation makes, whatever its name suggests: InitBannerTopLeft is
  // expected at the top right, and BannerBL fills nativeView.
  struct Case {
    const char* name;
    Op op;
    AdSize size;
    AdPosition position;
    bool native;
  } cases[] = {
      {"InitBannerTopLeft", &ads::AdmobScript::InitBannerTopLeft, AdSize::MediumRectangle, AdPosition::TopRight, false},
      {"BannerTR", &ads::AdmobScript::BannerTR, AdSize::SmartBanner, AdPosition::TopRight, false},
      {"BannerTest", &ads::AdmobScript::BannerTest, AdSize::SmartBanner, AdPosition::TopRight, false},
      {"BannerTC", &ads::AdmobScript::BannerTC, AdSize::Banner, AdPosition::Top, false},
      {"SmartBanner", &ads::AdmobScript::SmartBanner, AdSize::SmartBanner, AdPosition::Top, false},
      {"BannerBL", &ads::AdmobScript::BannerBL, AdSize::MediumRectangle, AdPosition::Custom, true},
      {"BannerBR", &ads::AdmobScript::BannerBR, AdSize::SmartBanner, AdPosition::BottomRight, false},
      {"BannerBC", &ads::AdmobScript::BannerBC, AdSize::SmartBanner, AdPosition::Bottom, false},
  };
  TestEngine t;
  LoadAds(t);
  t.Frames(1);
  for (const Case& c : cases) {
    // Both start empty, so the one still empty after the call shows that the operation wrote only
    // its own.
    ads::AdmobScript::bannerView.reset();
    ads::AdmobScript::nativeView.reset();
    (ads::AdmobScript::instance.Get()->*c.op)();
    const auto& held = c.native ? ads::AdmobScript::nativeView : ads::AdmobScript::bannerView;
    const auto& other = c.native ? ads::AdmobScript::bannerView : ads::AdmobScript::nativeView;
    ASSERT_TRUE(held) << c.name;
    EXPECT_FALSE(other) << c.name;
    EXPECT_EQ(held->Size(), c.size) << c.name;
    EXPECT_EQ(held->Position(), c.position) << c.name;
    EXPECT_TRUE(held->IsShowing()) << c.name;
  }
  // The medium rectangle sits at x 5, y = screen height / 13 (720 / 13 = 55).
  ads::AdmobScript::bannerView.reset();
  ads::AdmobScript::instance.Get()->InitBannerBottomLeft();
  t.Frames(1);
  auto* canvas = platform::FindObject("House Banner");
  ASSERT_NE(canvas, nullptr);
  const platform::UiRect* rect = canvas->Node().Child(0).Owner().GetComponent<platform::UiRect>();
  // 720 / 13 is 55.38, and the whole number 55 is what is expected here.
  EXPECT_EQ(rect->anchoredPosition, platform::Vec2(5, 55));
  EXPECT_EQ(rect->size, platform::Vec2(300, 250));
}

// Counts by canvas name, so banners that a static pointer no longer refers to are counted as well;
// a match adds 1 as a bool.
int BannersOnScreen() {
  std::vector<platform::Canvas*> canvases;
  platform::FindAll(canvases);
  int n = 0;
  for (auto* c : canvases) n += c->Owner().Name() == "House Banner";
  return n;
}

// The design keeps an old banner on screen when a new one replaces it, with
// no way left to hide it; here the replaced banner leaves the screen.
TEST(AdBanners, AReplacedBannerLeavesTheScreenAndHidingHidesTheCurrentOne) {
  TestEngine t;
  LoadAds(t);
  t.Frames(1);
  Manager().Remove_Banner();  // never created: nothing happens
  Manager().RemoveAdmobNative();
  Manager().Show_TopBanner();
  // The second call replaces the first banner. With the native one that makes two on screen; a
  // leftover would make three.
  Manager().Show_TopBanner();
  Manager().ShowAdmobNative();
  EXPECT_EQ(BannersOnScreen(), 2);
  // Only the top banner goes; the native one is hidden by its own call.
  Manager().Remove_Banner();
  EXPECT_EQ(BannersOnScreen(), 1);
  EXPECT_TRUE(ads::AdmobScript::nativeView->IsShowing());
  Manager().RemoveAdmobNative();
  EXPECT_EQ(BannersOnScreen(), 0);
}

TEST(AdBanners, TheSceneComponentsSwapTheTopBannerAndTheMediumRectangle) {
  TestEngine t;
  LoadAds(t);
  t.Frames(1);
  t.Load(R"({"scene": "Menu", "objects": [
    {"name": "Top", "components": [{"type": "admobbanner"}]},
    {"name": "Native", "active": false, "components": [{"type": "NativeAdsController"}]}]})");
  // A reference to the static member, not a copy, so it follows any later replacement.
  auto& top = ads::AdmobScript::bannerView;
  ASSERT_TRUE(top && top->IsShowing());
  EXPECT_EQ(top->Size(), AdSize::Banner);
  // The object was loaded inactive, so its component takes effect only now: it hides the top
  // banner and shows the medium rectangle. Making it inactive swaps them back.
  t.Object("Native").SetActive(true);
  EXPECT_FALSE(top->IsShowing());
  ASSERT_TRUE(ads::AdmobScript::nativeView);
  EXPECT_TRUE(ads::AdmobScript::nativeView->IsShowing());
  t.Object("Native").SetActive(false);
  EXPECT_FALSE(ads::AdmobScript::nativeView->IsShowing());
  EXPECT_TRUE(ads::AdmobScript::bannerView->IsShowing());
  // Leaving the scene takes the top banner away.
  t.Load(R"({"scene": "Game", "objects": []})");
  // The banner object stays in the static member after the scene is gone; it is only hidden.
  EXPECT_FALSE(ads::AdmobScript::bannerView->IsShowing());
  EXPECT_EQ(BannersOnScreen(), 0);
}

// ---------------------------------------------------------------------------
// The rating prompt and the store links

TEST(AdRating, ThePromptOpensTwoAndAHalfSecondsAfterLaunchOnlyWhenAdsStatusIsSet) {
  for (bool status : {false, true}) {
    TestEngine t;
    // The flag is written after the engine exists and before the launch, because it is kept in
    // that engine's preferences.
    if (status) data::AdsStatus.Set(true);
    LoadAds(t);
    // 2.4 s and 2.6 s bracket the 2.5 s delay. The prompt counts as a full-screen ad, so
    // FullScreenAdShowing reports it.
    t.Seconds(2.4);
    EXPECT_FALSE(platform::FullScreenAdShowing());
    t.Seconds(0.2);
    EXPECT_EQ(platform::FullScreenAdShowing(), status);
    EXPECT_EQ(t.log().Contains("House ad: rating prompt \"Like this game?\" opened"), status);
    if (!status) continue;
    EXPECT_EQ(t.Object("House Ad/Card/Message").GetComponent<platform::Text>()->text,
              "Please take a moment to rate it. Thanks for your support!");
    // Unattended (headless), it closes by itself; CLOSED logs nothing.
    t.Seconds(5.1);
    EXPECT_FALSE(platform::FullScreenAdShowing());
    EXPECT_TRUE(t.log().Contains("House ad: rating prompt closed"));
    EXPECT_FALSE(t.log().Contains("Rate Button pressed"));
  }
}

TEST(AdRating, TheAnswersAreLoggedAndRateOpensTheStorePage) {
  struct Case {
    const char* button;
    const char* logged;
  } cases[] = {{"Rate", "Rate Button pressed"}, {"Later", "Remind Button pressed"}, {"No Thanks", "Declined Button pressed"}};
  for (const Case& c : cases) {
    TestEngine t;
    data::AdsStatus.Set(true);
    LoadAds(t);
    t.Frames(1);
    // Opens the prompt directly, without waiting for the launch delay.
    Manager().OnRatePopUp();
    ASSERT_TRUE(t.engine().GetService<platform::UiInput>().Touch(t.Object(std::string("House Ad/Card/") + c.button)).clicked);
    EXPECT_TRUE(t.log().Contains(c.logged)) << c.button;
    EXPECT_EQ(t.log().Contains("Open URL https://play.google.com/store/apps/details?id=com.zumbrel.game"),
              std::string(c.button) == "Rate");
    EXPECT_FALSE(platform::FullScreenAdShowing());
  }
  TestEngine t;
  LoadAds(t);
  t.Frames(1);
  const std::size_t before = t.log().Texts().size();
  for (auto state : {platform::RatingState::OK, platform::RatingState::YES, platform::RatingState::NO,
                     platform::RatingState::CLOSED})
    Manager().OnRateUSPopupComplete(state);
  EXPECT_EQ(t.log().Texts().size(), before);
}

TEST(AdRating, StoreLinksFollowTheBuild) {
  for (bool amazon : {false, true}) {
    TestEngine t;
    LoadAds(t, {}, amazon ? R"("AmazonBuild": true)" : "");
    t.Frames(1);
    const std::string own = amazon ? "amzn://apps/android?p=com.zumbrel.game"
                                   : "https://play.google.com/store/apps/details?id=com.zumbrel.game";
    EXPECT_EQ(Manager().PathOnStore + ads::Ads::ApplicationIdentifier(), own);
    ads::ShowRating();
    ads::MoreGames();
    Manager().PrivacyPolicy();
    // In the order of the three calls above. With AmazonBuild set, the request for more games
    // opens the game's own page, so that page is expected twice.
    const std::vector<std::string> want = {"Open URL " + own,
                                           "Open URL " + (amazon ? own : "https://play.google.com/store/apps/dev?id=zumbrel"),
                                           "Open URL https://zumbrel.example/privacy-policy"};
    std::vector<std::string> got;
    for (const auto& line : t.log().Texts())
      if (line.rfind("Open URL", 0) == 0) got.push_back(line);
    EXPECT_EQ(got, want);
  }
}

// ---------------------------------------------------------------------------
// "adspurchased": written by RemoveAds, read by no ad operation

std::vector<std::string> PolicyRun(bool purchased) {
  // Runs one fixed sequence of offers and returns what the provider logged, so that two runs can
  // be compared line by line. The 5.1 s waits let each interstitial close before the next offer.
  TestEngine t;
  data::adspurchased.Set(purchased);
  LoadAds(t);
  t.Seconds(1.5);
  ads::OfferAd();
  t.Seconds(5.1);
  Manager().Show_TopBanner();
  ads::OfferInterstitial();
  t.Seconds(5.1);
  ads::OfferAds();
  std::vector<std::string> road;
  for (const auto& line : t.log().Texts())
    if (line.rfind("House ad", 0) == 0) road.push_back(line);
  // The banner is checked on the object itself and added as a last entry, which the caller reads
  // with back().
  road.push_back(ads::AdmobScript::bannerView && ads::AdmobScript::bannerView->IsShowing() ? "banner" : "no banner");
  return road;
}

TEST(AdPurchase, RemoveAdsWritesTheFlagAndNoOperationReadsIt) {
  {
    TestEngine t;
    LoadAds(t);
    EXPECT_FALSE(ads::Ads::AdsPurchased());
    Manager().RemoveAds();
    // The default of -1 tells a missing value from a stored 0.
    EXPECT_EQ(t.engine().GetPrefs().GetInt("adspurchased", -1), 1);
    EXPECT_TRUE(ads::Ads::AdsPurchased());
  }
  const auto plain = PolicyRun(false);
  EXPECT_EQ(plain, PolicyRun(true));
  EXPECT_EQ(plain.back(), "banner");
  // One interstitial each from OfferAd, OfferInterstitial and OfferAds.
  EXPECT_EQ(std::count(plain.begin(), plain.end(), "House ad: interstitial shown"), 3);
}

// ---------------------------------------------------------------------------
// The ad test panel

TEST(AdDemo, TheTestPanelNamesTheBuildEnablesThePromptAndDrivesEachAd) {
  TestEngine t;
  LoadAds(t, {.interstitial = true, .placements = "video,rewardedVideo"}, R"("TopBanner": true)");
  t.Load(R"({"scene": "Demo", "objects": [{"name": "Panel", "components": [
      {"type": "Demo", "fields": {"IndividualDropDown": "@/Individual#Dropdown", "BannerDropDown": "@/Banners#Dropdown",
        "RewardedvideoDropDown": "@/Rewarded#Dropdown", "DevOpsDropDown": "@/DevOps#Dropdown", "BuildName": "@/Build#Text"}}]},
    {"name": "Individual", "components": [{"type": "Dropdown", "fields": {"options": ["-", "Admob", "-", "Vistra", "-", "-"]}}]},
    {"name": "Banners", "components": [{"type": "Dropdown", "fields": {"options": ["Remove", "-", "Top", "-", "Native", "-"]}}]},
    {"name": "Rewarded", "components": [{"type": "Dropdown", "fields": {"options": ["-", "Rewarded", "-", "-", "-", "-"]}}]},
    {"name": "DevOps", "components": [{"type": "Dropdown", "fields": {"options": ["Status", "Back", "Rate", "More", "Popup", "-"]}}]},
    {"name": "Build", "components": [{"type": "Text"}]}]})",
         platform::LoadMode::Additive);
  EXPECT_FALSE(ads::Ads::AdsStatus());
  t.Seconds(1.5);
  auto& demo = *t.Object("Panel").GetComponent<ads::Demo>();
  EXPECT_EQ(t.Object("Build").GetComponent<platform::Text>()->text, "Android Build");
  // Nothing in the test sets the flag: it was false after the load and the panel has turned it on.
  EXPECT_TRUE(ads::Ads::AdsStatus());
  EXPECT_EQ(t.engine().GetPrefs().GetInt("AdsStatus", -1), 1);

  // Sets the choice without calling listeners, so a handler runs only when the test calls it.
  auto dropdown = [&](const char* name, int value) {
    t.Object(name).GetComponent<platform::Dropdown>()->SetValueWithoutNotify(value);
  };
  dropdown("Individual", 1);
  demo.DropDownForIndividualAds();
  EXPECT_TRUE(platform::FullScreenAdShowing());
  // Closed by hand, because the next ad would not show over this one.
  House(t).CloseFullScreen();
  dropdown("Individual", 3);
  std::size_t from = t.log().Entries().size();
  demo.DropDownForIndividualAds();
  EXPECT_EQ(OnScreen(t, from), "video");
  House(t).CloseFullScreen();
  dropdown("Rewarded", 1);
  from = t.log().Entries().size();
  demo.DropDownForRewardedvideos();
  EXPECT_EQ(OnScreen(t, from), "rewardedVideo");
  House(t).CloseFullScreen();
  for (int nothing : {0, 2, 4, 5}) {
    dropdown("Individual", nothing);
    demo.DropDownForIndividualAds();
  }
  EXPECT_FALSE(platform::FullScreenAdShowing());

  dropdown("Banners", 2);
  demo.DropDownForBanners();
  EXPECT_EQ(BannersOnScreen(), 1);
  dropdown("Banners", 4);
  demo.DropDownForBanners();
  EXPECT_EQ(BannersOnScreen(), 2);
  dropdown("Banners", 0);
  demo.DropDownForBanners();
  EXPECT_EQ(BannersOnScreen(), 1);  // the top banner goes, the medium rectangle stays

  // Cleared first, since the panel has already set it and option 0 could not be seen to act.
  data::AdsStatus.Set(false);
  dropdown("DevOps", 0);
  demo.DropDownForDevOps();
  EXPECT_TRUE(ads::Ads::AdsStatus());
  dropdown("DevOps", 1);
  demo.DropDownForDevOps();
  EXPECT_EQ(t.Object("DevOps").GetComponent<platform::Dropdown>()->Value(), 0);
  dropdown("DevOps", 3);
  demo.DropDownForDevOps();
  EXPECT_TRUE(t.log().Contains("Open URL https://play.google.com/store/apps/dev?id=zumbrel"));
  dropdown("DevOps", 4);
  demo.DropDownForDevOps();
  EXPECT_TRUE(platform::FullScreenAdShowing());

  // None of the handlers called above touches the counter; LogScreen adds one per call.
  EXPECT_EQ(demo.counter, 0);
  demo.LogScreen();
  demo.LogScreen();
  EXPECT_EQ(demo.counter, 2);
}

}  // namespace

// ---------------------------------------------------------------------------
// The player's "Show ads" choice

namespace {

TEST(ShowAdsChoice, TurningAdsOffTakesThemOffTheScreenAndKeepsTheChoiceForLaterRuns) {
  // Declared before the engines, so the directory outlives them and carries the saved choice from
  // run to run.
  testing_support::TempDir dir;
  {
    TestEngine t{{.dataDir = dir.Path()}};
    LoadAds(t);
    t.Seconds(1.5);
    EXPECT_TRUE(ads::ShowAdsChosen());
    Manager().Show_TopBanner();
    ads::OfferAd();
    ASSERT_TRUE(platform::FullScreenAdShowing());
    // Both the ad and the banner go within this call; no frame runs before the checks.
    ads::ChooseShowAds(false);
    EXPECT_FALSE(platform::FullScreenAdShowing());
    EXPECT_FALSE(ads::AdmobScript::bannerView->IsShowing());
    EXPECT_TRUE(ads::Ads::AdsPurchased()) << "the removal is recorded as a purchase would record it";
    // Two seconds would be enough for an interstitial to load, so the offer that follows shows
    // nothing because of the choice and not for lack of time.
    t.Seconds(2);
    ads::OfferAd();
    Manager().Show_TopBanner();
    EXPECT_FALSE(platform::FullScreenAdShowing());
    EXPECT_FALSE(ads::AdmobScript::bannerView->IsShowing());
  }
  {
    // The next run starts without ads.
    TestEngine t{{.dataDir = dir.Path()}};
    // Read before any scene is loaded: the choice comes from the data directory, not from the ad
    // components.
    EXPECT_FALSE(ads::ShowAdsChosen());
    LoadAds(t);
    t.Seconds(1.5);
    ads::OfferAd();
    Manager().Show_TopBanner();
    EXPECT_FALSE(platform::FullScreenAdShowing());
    EXPECT_FALSE(ads::AdmobScript::bannerView->IsShowing());
    // Turned on again: a new interstitial is requested and loads, banners show.
    ads::ChooseShowAds(true);
    EXPECT_FALSE(ads::Ads::AdsPurchased());
    Manager().Show_TopBanner();
    EXPECT_TRUE(ads::AdmobScript::bannerView->IsShowing());
    t.Seconds(1.5);
    const std::size_t from = t.log().Entries().size();
    ads::OfferAd();
    EXPECT_EQ(OnScreen(t, from), "interstitial");
  }
  TestEngine t{{.dataDir = dir.Path()}};
  EXPECT_TRUE(ads::ShowAdsChosen());
}

}  // namespace

namespace {

// The shipped settings screen over the shipped main menu, reached from the
// splash: its Show ads toggle takes the top banner off and keeps the choice.
TEST(ShowAdsChoice, TheSettingsScreensToggleTurnsAdsOffAndOn) {
  testing_support::TempDir dir;
  TestEngine t{{.dataDir = dir.Path()}};
  // LoadAds is not used, so the scenes bring their own ad managers and its provider settings do
  // not apply.
  ASSERT_NE(t.engine().Scenes().LoadNow("Splash"), nullptr);
  t.Seconds(6.2);
  ASSERT_EQ(t.engine().Scenes().Active()->Name(), "Main Menu");
  t.Frames(1);
  ASSERT_TRUE(ads::AdmobScript::bannerView && ads::AdmobScript::bannerView->IsShowing());
  auto& touch = t.engine().GetService<platform::UiInput>();
  ASSERT_TRUE(touch.Touch(t.Object("Canvas/Settings")).clicked);
  t.Frames(1);
  auto* toggle = t.Object("Canvas/Settings Screen/General/Show ads/Toggle").GetComponent<platform::Toggle>();
  EXPECT_TRUE(toggle->isOn);
  ASSERT_TRUE(touch.Touch(toggle->Owner()).clicked);
  // Toggle, banner and choice change within the touch; only the settings file is checked a frame
  // later.
  EXPECT_FALSE(toggle->isOn);
  EXPECT_FALSE(ads::AdmobScript::bannerView->IsShowing());
  EXPECT_FALSE(ads::ShowAdsChosen());
  t.Frames(1);
  EXPECT_EQ(platform::PlayerSettings::Load(dir.Path()).showAds, false);
  ads::OfferAd();
  EXPECT_FALSE(platform::FullScreenAdShowing());
  ASSERT_TRUE(touch.Touch(toggle->Owner()).clicked);
  EXPECT_TRUE(ads::AdmobScript::bannerView->IsShowing()) << "the menu's banner comes back";
  // Gives the interstitial requested by turning ads back on time to load before the offer.
  t.Seconds(1.1);
  ads::OfferAd();
  EXPECT_TRUE(platform::FullScreenAdShowing());
}

}  // namespace
