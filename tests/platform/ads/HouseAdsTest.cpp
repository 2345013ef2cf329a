/*
 * Checks banner geometry, the life of interstitials, withdrawal and settings of the house ads. The
 * geometry is computed by static functions and needs no engine; the other tests take the service
 * from a test engine and move time on by hand. An interstitial goes from requested to loaded to
 * shown to closed, and its callbacks are collected as words so that their order can be compared.
 * Withdrawing and restoring act on the service as a whole, so one test holds a loaded ad, a fresh
 * request, a banner and a video at once.
 */
#include "platform/ads/HouseAds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/Settings.h"
#include "platform/ui/UiInput.h"
#include "support/Testing.h"

namespace {

using platform::AdPosition;
using platform::AdSize;
using platform::HouseAds;
using platform::InterstitialAd;
using platform::Vec2;
using testing_support::TestEngine;

TEST(HouseAds, BannersTakeTheNetworksSizesAndPositions) {
  const Vec2 screen(1280, 720);
  EXPECT_EQ(HouseAds::BannerSize(AdSize::Banner, screen), Vec2(320, 50));
  EXPECT_EQ(HouseAds::BannerSize(AdSize::MediumRectangle, screen), Vec2(300, 250));
  // The smart banner spans the screen's width, and its height follows the screen: 50 on a screen
  // 720 high, 90 on one 1080 high.
  EXPECT_EQ(HouseAds::BannerSize(AdSize::SmartBanner, screen), Vec2(1280, 50));
  EXPECT_EQ(HouseAds::BannerSize(AdSize::SmartBanner, Vec2(1920, 1080)), Vec2(1920, 90));
  const Vec2 b(320, 50);
  // Corners are the banner's top left, with y growing downwards. Centred x is (1280 - 320) / 2 =
  // 480, right x is 1280 - 320 = 960, bottom y is 720 - 50 = 670 and centred y is 670 / 2 = 335.
  // The offset (5, 55) goes into every case but counts only for Custom.
  const struct {
    AdPosition position;
    Vec2 corner;
  } cases[] = {
      {AdPosition::Top, {480, 0}},          {AdPosition::Bottom, {480, 670}},
      {AdPosition::TopLeft, {0, 0}},        {AdPosition::TopRight, {960, 0}},
      {AdPosition::BottomLeft, {0, 670}},   {AdPosition::BottomRight, {960, 670}},
      {AdPosition::Center, {480, 335}},     {AdPosition::Custom, {5, 55}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HouseAds::BannerCorner(c.position, Vec2(5, 55), b, screen), c.corner) << static_cast<int>(c.position);
}

TEST(HouseAds, AnInterstitialLoadsShowsOnceAndTellsEachMoment) {
  TestEngine t;
  t.engine().GetSettings().SetValue("HouseAdsLoadSeconds", "0.5");
  auto& house = t.engine().GetService<HouseAds>();
  std::vector<std::string> told;
  // The list is captured by reference, but the word by value, because the parameter no longer
  // exists when the callback runs.
  auto tell = [&](const char* what) { return [&told, what] { told.push_back(what); }; };
  auto ad = house.RequestInterstitial("unit", {.closed = tell("closed"),
                                               .failedToLoad = tell("failed"),
                                               .leavingApplication = tell("leaving"),
                                               .loaded = tell("loaded"),
                                               .opening = tell("opening")});
  EXPECT_FALSE(ad->Show()) << "still loading";
  // 0.4 s is short of the 0.5 s load time; the next 0.2 s brings the total to 0.6 s and passes it.
  t.Seconds(0.4);
  EXPECT_TRUE(told.empty());
  t.Seconds(0.2);
  ASSERT_TRUE(ad->IsLoaded());
  // Callbacks are optional: this request gives none and still loads.
  auto other = house.RequestInterstitial("unit", {});
  t.Seconds(0.6);
  ASSERT_TRUE(ad->Show());
  EXPECT_FALSE(other->Show()) << "one full-screen ad at a time";
  // The refused call does not use the ad up; it stays loaded and could be shown later.
  EXPECT_TRUE(other->IsLoaded());
  EXPECT_FALSE(ad->Show()) << "shown once";
  // Its more-games button opens the page, leaves the game and closes the ad.
  t.Frames(1);
  ASSERT_TRUE(t.engine().GetService<platform::UiInput>().Touch(t.Object("House Ad/Card/More Games")).clicked);
  EXPECT_EQ(told, (std::vector<std::string>{"loaded", "opening", "leaving", "closed"}));
  EXPECT_TRUE(t.log().Contains("Open URL " + t.engine().GetSettings().Value("MoreGamesUrl")));
  EXPECT_FALSE(house.FullScreenShowing());
  // The service stops reporting a full-screen ad within the click itself, while the panel is
  // checked only after another frame.
  t.Frames(1);
  EXPECT_EQ(house.FullScreenPanel(), nullptr);
}

TEST(HouseAds, WithdrawingTakesEverythingOffAndFailsWhatIsLoaded) {
  TestEngine t;
  auto& house = t.engine().GetService<HouseAds>();
  auto loaded = house.RequestInterstitial("unit", {});
  t.Seconds(1.1);
  // Requested after the wait, so no time has passed for it when everything is withdrawn.
  auto loading = house.RequestInterstitial("unit", {});
  auto banner = house.CreateBanner("unit", AdSize::Banner, AdPosition::Top, Vec2(0));
  banner->Show();
  std::vector<std::string> ends;
  house.AddVideoListener([&](std::string_view p, bool skipped) { ends.push_back(std::string(p) + (skipped ? " skipped" : "")); });
  ASSERT_TRUE(house.ShowVideo("video"));
  house.Withdraw();
  EXPECT_EQ(loaded->GetState(), InterstitialAd::State::Failed);
  EXPECT_EQ(loading->GetState(), InterstitialAd::State::Failed);
  EXPECT_FALSE(banner->IsShowing());
  // Withdrawing ends a running video as skipped, so whoever listens for its end still hears of it.
  EXPECT_EQ(ends, std::vector<std::string>{"video skipped"});
  banner->Show();
  // While withdrawn, a banner does not appear even when asked to.
  EXPECT_FALSE(banner->IsShowing());
  EXPECT_FALSE(house.IsVideoReady("video"));
  house.Restore();
  EXPECT_TRUE(banner->IsShowing()) << "what was withdrawn comes back";
  EXPECT_TRUE(house.IsVideoReady("video"));
  banner.reset();  // the last owner lets it go: it leaves the screen
  t.Frames(1);
  EXPECT_EQ(platform::FindObject("House Banner"), nullptr);
}

TEST(HouseAds, ABadSettingNamesItselfAndTheDefaultIsUsed) {
  TestEngine t;
  auto& s = t.engine().GetSettings();
  s.SetValue("HouseAdsSeconds", "soon");
  s.SetValue("HouseAdsInterstitialFill", "yes");
  s.SetValue("HouseAdsVideoSeconds", "-3");
  // No ad is requested here: asking for the service is enough to bring the warnings, so the
  // settings must be in place before this call.
  t.engine().GetService<HouseAds>();
  const auto warnings = t.log().Texts(platform::LogLevel::Warning);
  // Stops the test here on another count, because the lines below index the list.
  ASSERT_EQ(warnings.size(), 3u);
  // A search limited to position 0 tests that the text starts this way. The fill warning comes
  // first although that setting was made second, so the order is not that of the calls above.
  EXPECT_EQ(warnings[0].rfind("HouseAdsInterstitialFill is \"yes\", not 1 or 0; 1 is used", 0), 0u) << warnings[0];
  EXPECT_NE(warnings[1].find("HouseAdsSeconds is \"soon\", not a number of seconds"), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[2].find("HouseAdsVideoSeconds is \"-3\""), std::string::npos) << warnings[2];
  for (const auto& e : t.log().Entries())
    if (e.level == platform::LogLevel::Warning) {
      EXPECT_EQ(e.context, "content/settings.json");
    }
}

}  // namespace
