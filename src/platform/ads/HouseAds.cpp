/*
 * Implements the ad providers: the listener lists they share, the choice between them, one that
 * never fills, and one that draws its own panels from UI widgets. A requested interstitial waits
 * in a queue until OnInput finishes its load, and its owner then shows it. Interstitials, videos
 * and the rating prompt share a single full-screen panel, opened by OpenPanel and ended by
 * CloseFullScreen or AnswerRating, which clear the panel before they tell anyone. Callers own
 * their ads and banners; the provider keeps weak references, except to the interstitial on screen.
 */
#include "platform/ads/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/content/Settings.h"
#include "platform/engine/Clock.h"
#include "platform/engine/OpenUrl.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"

namespace platform {

// ---------------------------------------------------------------------------
// Shared pieces of every provider

void InterstitialAd::Enter(State state) {
  // The state is set before the handler runs, so a `loaded` handler already finds IsLoaded true
  // and may call Show at once.
  state_ = state;
  // Stays null for Loading, which has no handler. The leavingApplication handler has no state
  // either, so it is not reached from here.
  const std::function<void()>* handler = nullptr;
  switch (state) {
    case State::Loading: break;
    case State::Loaded: handler = &handlers_.loaded; break;
    case State::Failed: handler = &handlers_.failedToLoad; break;
    case State::Showing: handler = &handlers_.opening; break;
    case State::Closed: handler = &handlers_.closed; break;
  }
  // Handlers are optional, and calling an empty std::function would throw, so both the pointer and
  // the function are tested.
  if (handler && *handler) (*handler)();
}

// Video and rating listeners draw their ids from one counter that starts at 1. If a video listener
// is added first and a rating listener next, they get 1 and 2, so an id never matches an entry in
// the other list.
int AdProvider::AddVideoListener(std::function<void(std::string_view, bool)> listener) {
  videoListeners_.push_back({nextListener_, std::move(listener)});
  return nextListener_++;
}

// An id that is not in the list removes nothing.
void AdProvider::RemoveVideoListener(int id) {
  std::erase_if(videoListeners_, [id](const auto& l) { return l.id == id; });
}

int AdProvider::AddRatingListener(std::function<void(RatingState)> listener) {
  ratingListeners_.push_back({nextListener_, std::move(listener)});
  return nextListener_++;
}

void AdProvider::RemoveRatingListener(int id) {
  std::erase_if(ratingListeners_, [id](const auto& l) { return l.id == id; });
}

// Listeners may remove themselves while being told, so each is told from a copy.
void AdProvider::TellVideoEnd(std::string_view placement, bool skipped) {
  // A listener added during the round is first told the next time, and one removed during the
  // round is still called in this one.
  const auto listeners = videoListeners_;
  for (const auto& l : listeners) l.call(placement, skipped);
}

void AdProvider::TellRating(RatingState state) {
  const auto listeners = ratingListeners_;
  for (const auto& l : listeners) l.call(state);
}

namespace {

// Which provider a run uses, kept as a service so that it ends with the engine.
class AdProviderChoice final : public Service {
 public:
  explicit AdProviderChoice(Engine&) {}
  // Null until a provider is first asked for or set. It does not own the provider, which is a
  // service of the engine.
  AdProvider* chosen = nullptr;
};

// Names are compared exactly, so "House" counts as unknown: it logs the warning and gets NoAds,
// while "none" gets NoAds silently.
AdProvider& ProviderByName(Engine& engine, std::string_view name) {
  if (name.empty() || name == "house") return engine.GetService<HouseAds>();
  if (name != "none")
    LogWarning("AdProvider is \"" + std::string(name) + "\", which is not a provider (house, none); no ads are shown",
               "content/settings.json");
  return engine.GetService<NoAds>();
}

}  // namespace

AdProvider& AdProviderFor(Engine& engine) {
  auto& choice = engine.GetService<AdProviderChoice>();
  // The setting is read only while nothing is chosen; after that the pointer decides, and a later
  // change to the setting has no effect.
  if (!choice.chosen) choice.chosen = &ProviderByName(engine, engine.GetSettings().Value("AdProvider"));
  return *choice.chosen;
}

void UseAdProvider(Engine& engine, std::string_view name) {
  auto& choice = engine.GetService<AdProviderChoice>();
  AdProvider& next = ProviderByName(engine, name);
  // Choosing the provider already in use leaves its ads and panels untouched.
  if (choice.chosen == &next) return;
  // FindService, unlike GetService, does not make a house provider just to withdraw it. `chosen`
  // still names the old provider while Withdraw runs its handlers, because it changes only on the
  // last line.
  if (auto* house = engine.FindService<HouseAds>(); house && &next != house) house->Withdraw();
  if (auto* house = dynamic_cast<HouseAds*>(&next)) house->Restore();
  choice.chosen = &next;
}

bool FullScreenAdShowing() {
  if (!Engine::HasCurrent()) return false;
  Engine& engine = Engine::Current();
  // Asking must not create a provider, hence FindService. Looking at the house provider alone is
  // enough: NoAds never puts anything up, and a switch to it closes the house panel.
  auto* house = engine.FindService<HouseAds>();
  return house && house->FullScreenShowing();
}

// ---------------------------------------------------------------------------
// The provider that never fills

namespace {
class NoInterstitial final : public InterstitialAd {
 public:
  explicit NoInterstitial(Handlers handlers) : InterstitialAd(std::move(handlers)) {}
  // Opens the protected Enter to NoAds, which needs to fail the ad from outside.
  void Fail() { Enter(State::Failed); }
  bool Show() override { return false; }
};

class NoBanner final : public BannerAd {
 public:
  NoBanner(AdSize size, AdPosition position) : BannerAd(size, position) {}
  void Show() override {}
  void Hide() override {}
  bool IsShowing() const override { return false; }
};
}  // namespace

std::shared_ptr<InterstitialAd> NoAds::RequestInterstitial(const std::string&, InterstitialAd::Handlers handlers) {
  auto ad = std::make_shared<NoInterstitial>(std::move(handlers));
  // The failedToLoad handler runs before this function returns, so it cannot rely on the caller's
  // pointer to the ad being set yet.
  ad->Fail();
  return ad;
}

std::shared_ptr<BannerAd> NoAds::CreateBanner(const std::string&, AdSize size, AdPosition position, Vec2) {
  return std::make_shared<NoBanner>(size, position);
}

// ---------------------------------------------------------------------------
// The house provider: settings

namespace {

double SecondsSetting(const Settings& settings, const char* name, double fallback) {
  const std::string text = settings.Value(name);
  if (text.empty()) return fallback;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The whole text has to be a number: "2.5" passes, while "5s" stops at the "s" and is refused.
  // Infinity and NaN are refused by isfinite. An empty setting takes the fallback above without a
  // warning.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || v < 0 || v > 3600) {
    LogWarning(std::string(name) + " is \"" + text + "\", not a number of seconds from 0 to 3600; " +
                   std::to_string(fallback) + " is used",
               "content/settings.json");
    return fallback;
  }
  return v;
}

bool FlagSetting(const Settings& settings, const char* name, bool fallback) {
  const std::string text = settings.Value(name);
  if (text.empty()) return fallback;
  if (text == "1" || text == "true") return true;
  if (text == "0" || text == "false") return false;
  // Only the four spellings above count, so "yes" or "True" ends here with a warning and the
  // fallback.
  LogWarning(std::string(name) + " is \"" + text + "\", not 1 or 0; " + (fallback ? "1" : "0") + " is used",
             "content/settings.json");
  return fallback;
}

// Splits at commas, trims spaces and drops empty items: "video, rewardedVideo,," gives two
// entries.
std::vector<std::string> ListSetting(const Settings& settings, const char* name, std::string_view fallback) {
  const std::string text = settings.Value(name, fallback);
  std::vector<std::string> out;
  std::size_t start = 0;
  // `<=` lets the last item through when the text ends in a comma: for "a," the second pass starts
  // at 2, reads an empty item and moves on to 3, which ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(start, end - start);
    item.erase(0, item.find_first_not_of(' '));
    // For an item of nothing but spaces the line above has already emptied it; find_last_not_of
    // then returns npos, and npos + 1 wraps to 0, so this erases nothing.
    item.erase(item.find_last_not_of(' ') + 1);
    if (!item.empty()) out.push_back(std::move(item));
    start = end + 1;
  }
  return out;
}

// Shared by the whole process, not tied to an engine. While it is true the rating prompt has no
// time limit; interstitials and videos keep theirs.
bool g_attended = false;

}  // namespace

void HouseAds::SetAttended(bool attended) { g_attended = attended; }
bool HouseAds::Attended() { return g_attended; }

// ---------------------------------------------------------------------------
// The house provider: its ads

class HouseAds::House final : public InterstitialAd, public std::enable_shared_from_this<House> {
 public:
  House(HouseAds* owner, Handlers handlers) : InterstitialAd(std::move(handlers)), owner_(owner) {}
  // Passing shared_from_this makes the provider a co-owner while the ad is on screen, so the
  // caller may let go of it. This needs the ad to be held by a shared_ptr, as RequestInterstitial
  // arranges. Showing moves the state on from Loaded, which is why a second Show returns false.
  bool Show() override { return owner_ && IsLoaded() && owner_->ShowInterstitial(shared_from_this()); }
  void Move(State state) { Enter(state); }
  // After this Show returns false instead of reaching for a provider that is gone.
  void Orphan() { owner_ = nullptr; }
  // Leaving the application is an event and not a state, so the handler is called directly and the
  // ad stays Showing.
  void Leave() {
    if (handlers_.leavingApplication) handlers_.leavingApplication();
  }

 private:
  HouseAds* owner_;
};

class HouseAds::Banner final : public BannerAd {
 public:
  Banner(HouseAds* owner, AdSize size, AdPosition position, Vec2 at)
      : BannerAd(size, position), owner_(owner), at_(at) {}
  // The provider holds banners weakly, so the last owner's release ends up here and takes the
  // panel off the screen.
  ~Banner() override { Hide(); }
  void Show() override {
    // A banner already up is left alone, so repeated calls do not stack panels. While the provider
    // is withdrawn the call does nothing and is not remembered.
    if (!owner_ || owner_->withdrawn_ || root_) return;
    root_ = &owner_->MakeBanner(*this);
  }
  void Hide() override {
    if (GameObject* root = root_.Get(); root && owner_) owner_->Remove(*root);
    root_ = nullptr;
  }
  bool IsShowing() const override { return static_cast<bool>(root_); }
  Vec2 At() const { return at_; }
  // The provider goes with its engine, and the engine takes the panels.
  void Orphan() {
    // With no owner, the Hide in the destructor has nothing to remove, and a later Show does
    // nothing.
    owner_ = nullptr;
    root_ = nullptr;
  }

 private:
  HouseAds* owner_;
  Vec2 at_;
  Ref<GameObject> root_;
};

// The settings are read once, here; changing them afterwards does not affect a provider that
// already exists.
HouseAds::HouseAds(Engine& engine) : engine_(engine) {
  const Settings& s = engine.GetSettings();
  loadSeconds_ = SecondsSetting(s, "HouseAdsLoadSeconds", 1);
  interstitialFill_ = FlagSetting(s, "HouseAdsInterstitialFill", true);
  readyPlacements_ = ListSetting(s, "HouseAdsVideoPlacements", "video,rewardedVideo");
  showSeconds_ = SecondsSetting(s, "HouseAdsSeconds", 5);
  videoSeconds_ = SecondsSetting(s, "HouseAdsVideoSeconds", 5);
}

// Callers may keep ads and banners longer than the provider lives, and those hold a plain pointer
// to it. Each one still alive is cut loose here.
HouseAds::~HouseAds() {
  for (auto& w : made_)
    if (auto ad = w.lock()) ad->Orphan();
  for (auto& w : banners_)
    if (auto b = w.lock()) b->Orphan();
}

Vec2 HouseAds::Screen() const {
  auto* input = engine_.FindService<UiInput>();
  // Without a UI input service there is no screen size to ask for, so banners are laid out for
  // 1280 by 720.
  return input ? input->ScreenSize() : Vec2(1280, 720);
}

std::shared_ptr<InterstitialAd> HouseAds::RequestInterstitial(const std::string&, InterstitialAd::Handlers handlers) {
  auto ad = std::make_shared<House>(this, std::move(handlers));
  std::erase_if(made_, [](const auto& w) { return w.expired(); });
  made_.push_back(ad);
  // The wait is the same for each request, so the queue stays sorted by readyAt, and OnInput
  // relies on that. With a wait of 1 s, a request at 10.0 is ready at 11.0. The queue does not
  // keep the ad alive: one dropped while loading ends without a handler call.
  loading_.push_back({ad, Time::UnscaledNow() + loadSeconds_});
  return ad;
}

std::shared_ptr<BannerAd> HouseAds::CreateBanner(const std::string&, AdSize size, AdPosition position, Vec2 at) {
  auto banner = std::make_shared<Banner>(this, size, position, at);
  // Forgets banners that are already gone, so the list does not grow with each one ever made.
  std::erase_if(banners_, [](const auto& w) { return w.expired(); });
  banners_.push_back(banner);
  return banner;
}

// Only keeps the id: IsVideoReady goes by the placement list and does not wait for this call.
void HouseAds::InitializeVideo(const std::string& gameId) { videoGameId_ = gameId; }

bool HouseAds::IsVideoReady(std::string_view placement) const {
  return !withdrawn_ && std::find(readyPlacements_.begin(), readyPlacements_.end(), placement) != readyPlacements_.end();
}

bool HouseAds::ShowVideo(std::string_view placement) {
  // A listed placement can be ready and still be refused here, because another full-screen panel
  // is up.
  if (!IsVideoReady(placement) || FullScreenShowing()) return false;
  // Set before OpenPanel, which logs it, and kept as a copy because the end of the video is
  // reported long after the caller's view may have gone.
  placement_ = std::string(placement);
  OpenPanel(Panel::Video, "Video ad", videoSeconds_);
  return true;
}

bool HouseAds::ShowInterstitial(std::shared_ptr<House> ad) {
  // A refused ad stays Loaded, so its owner can try again later.
  if (withdrawn_ || FullScreenShowing()) return false;
  showing_ = std::move(ad);
  OpenPanel(Panel::Interstitial, "Advertisement", showSeconds_);
  // Comes after OpenPanel so that the `opening` handler already finds FullScreenShowing true.
  showing_->Move(InterstitialAd::State::Showing);
  return true;
}

void HouseAds::ShowRatingPrompt(const RatingPrompt& prompt) {
  if (FullScreenShowing()) {
    // One full-screen thing at a time: the prompt that cannot open ends closed.
    TellRating(RatingState::CLOSED);
    return;
  }
  // Copied because the link is needed only when the player answers, after this call has returned.
  prompt_ = prompt;
  OpenPanel(Panel::Rating, "A word from us", showSeconds_);
}

// Goes by the panel kind, not by the object: if the object is destroyed from outside, this stays
// true until OnInput notices and closes the ad properly.
bool HouseAds::FullScreenShowing() const { return panel_ != Panel::None; }

GameObject* HouseAds::FullScreenPanel() const { return panelRoot_.Get(); }

void HouseAds::Withdraw() {
  // Set first, so that handlers run from here cannot put an ad or banner back up: ShowInterstitial
  // and Banner::Show both refuse while it is set.
  withdrawn_ = true;
  for (auto& l : loading_)
    if (auto ad = l.ad.lock()) ad->Move(InterstitialAd::State::Failed);
  loading_.clear();
  // Loaded ads that were not shown fail as well, so that IsLoaded no longer invites a Show. The
  // one on screen is in Showing and is left to CloseFullScreen, which ends it as Closed.
  for (auto& w : made_)
    if (auto ad = w.lock(); ad && ad->IsLoaded()) ad->Move(InterstitialAd::State::Failed);
  for (auto& w : banners_)
    if (auto b = w.lock(); b && b->IsShowing()) {
      b->Hide();
      // Only banners that were on screen are noted, so Restore does not bring up ones their owners
      // had hidden.
      withdrawnBanners_.push_back(b);
    }
  CloseFullScreen();
}

void HouseAds::Restore() {
  // Has to come before the loop, because Banner::Show does nothing while the provider is
  // withdrawn. Interstitials that were failed stay failed and must be requested anew.
  withdrawn_ = false;
  for (auto& w : withdrawnBanners_)
    if (auto b = w.lock()) b->Show();
  withdrawnBanners_.clear();
}

void HouseAds::CloseFullScreen() {
  const Panel was = panel_;
  if (was == Panel::None) return;
  // The panel goes before anyone is told, so a handler finds the screen free and may open the next
  // ad. ClosePanel resets the kind, which is why it was saved above.
  ClosePanel();
  if (was == Panel::Interstitial) {
    // Taken out of the member first: the local keeps the ad alive through its `closed` handler,
    // and that handler may show another ad, which fills `showing_` again.
    std::shared_ptr<House> ad = std::move(showing_);
    showing_.reset();
    Log("House ad: interstitial closed");
    if (ad) ad->Move(InterstitialAd::State::Closed);
  } else if (was == Panel::Video) {
    // ClosePanel leaves closesAt_ alone, so it still holds this video's end. A 5 s video opened at
    // 20 and closed at 22 is skipped; closed at 25 or later it counts as shown.
    const bool skipped = Time::UnscaledNow() < closesAt_;
    // Listeners get a view of this local, which stays valid even if one of them starts another
    // video and sets `placement_`.
    const std::string placement = std::move(placement_);
    placement_.clear();
    Log("House ad: video " + placement + (skipped ? " skipped" : " shown"));
    TellVideoEnd(placement, skipped);
  } else {
    Log("House ad: rating prompt closed");
    // Reached when the time runs out, the panel vanishes or the provider withdraws; the prompt's
    // buttons and its cancel key go through AnswerRating.
    TellRating(RatingState::CLOSED);
  }
}

void HouseAds::AnswerRating(RatingState state) {
  // The first answer closes the panel, so a second one, or one that comes after the time ran out,
  // is ignored and listeners hear a single result.
  if (panel_ != Panel::Rating) return;
  ClosePanel();
  // Only "Rate it" opens the link. ClosePanel does not touch `prompt_`, so the link is still
  // there.
  if (state == RatingState::RATED) OpenURL(prompt_.appLink, "store page");
  TellRating(state);
}

void HouseAds::OnInput() {
  const double now = Time::UnscaledNow();
  // Loads finish in request order; a handler may request again, so the
  // finished ones are taken out before any handler runs.
  std::size_t done = 0;
  while (done < loading_.size() && loading_[done].readyAt <= now) ++done;
  // With requests at 3.0 and 3.4 and a 1 s wait, a frame at 4.1 takes out the first and leaves the
  // second queued.
  if (done > 0) {
    std::vector<Loading> finished(loading_.begin(), loading_.begin() + static_cast<std::ptrdiff_t>(done));
    loading_.erase(loading_.begin(), loading_.begin() + static_cast<std::ptrdiff_t>(done));
    // The fill and withdrawn flags are read afresh for each ad, so if one handler switches the
    // provider, the rest of the batch fails.
    for (auto& l : finished)
      if (auto ad = l.ad.lock(); ad && ad->GetState() == InterstitialAd::State::Loading)
        ad->Move(interstitialFill_ && !withdrawn_ ? InterstitialAd::State::Loaded : InterstitialAd::State::Failed);
  }
  if (panel_ == Panel::None) return;
  if (!panelRoot_) {
    // Something took the panel away (a scene tool, a test): it counts as closed.
    panelRoot_ = nullptr;
    CloseFullScreen();
    return;
  }
  // An attended rating prompt waits for an answer however long it takes; the other panels close
  // when their time is up.
  const bool timed = panel_ != Panel::Rating || !g_attended;
  // `>=` matches the `<` that decides "skipped" in CloseFullScreen: a video that ends exactly on
  // time counts as shown.
  if (timed && now >= closesAt_) {
    CloseFullScreen();
    return;
  }
  UpdateCountdown();
}

// ---------------------------------------------------------------------------
// The house provider: its panels, built of UI widgets

namespace {

// Full-screen panels sort 1000 above banners, and banners 1000 above the overlay order, so an ad
// covers a banner that is still up.
constexpr int kFullScreenOrder = Canvas::kOverlayOrder + 2000;
constexpr int kBannerOrder = Canvas::kOverlayOrder + 1000;

// Each panel gets a canvas of its own in the persistent scene instead of in the level's scene.
GameObject& Root(Engine& engine, std::string name, int order) {
  GameObject& root = engine.CreateObject(std::move(name), true, &engine.Scenes().Persistent());
  root.AddComponent<Canvas>().sortOrder = order;
  return root;
}

// A child laid out from the parent's top-left corner (or stretched over it).
GameObject& Piece(Engine& engine, GameObject& parent, std::string name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                  Vec2 position, Vec2 size) {
  GameObject& go = engine.CreateObject(std::move(name), true, &engine.Scenes().Persistent());
  go.Node().SetParent(&parent.Node(), false);
  auto& rect = go.AddComponent<UiRect>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.size = size;
  return go;
}

Image& Fill(GameObject& go, Vec4 color) {
  auto& image = go.AddComponent<Image>();
  image.color = color;
  return image;
}

Text& Label(GameObject& go, std::string text, int size, TextAlignment alignment, Vec4 color, bool bold = false) {
  auto& label = go.AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = size;
  label.alignment = alignment;
  label.color = color;
  label.fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  return label;
}

// One anchor serves as both minimum and maximum, so the button keeps its size and sits centred on
// `position` from that point of the parent. The caption stretches over the button. The button is
// returned so that the caller can give it the first focus.
Button& ButtonPiece(Engine& engine, GameObject& parent, std::string name, std::string caption, Vec2 anchor,
                    Vec2 position, Vec2 size, Vec4 color, std::function<void()> onClick) {
  GameObject& go = Piece(engine, parent, std::move(name), anchor, anchor, Vec2(0.5f), position, size);
  Fill(go, color);
  auto& button = go.AddComponent<Button>();
  button.onClick.AddListener(std::move(onClick));
  GameObject& text = Piece(engine, go, "Caption", Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
  Label(text, std::move(caption), 24, TextAlignment::MiddleCenter, Vec4(1), true);
  return button;
}

// Red, green, blue and opacity. At 0.94 the shade lets a trace of the game show through.
const Vec4 kShade{0.02f, 0.03f, 0.06f, 0.94f};
const Vec4 kCard{0.12f, 0.18f, 0.32f, 1};
const Vec4 kGold{1, 0.82f, 0.25f, 1};
const Vec4 kInk{0.07f, 0.09f, 0.16f, 1};
const Vec4 kPale{0.85f, 0.9f, 1, 1};
const Vec4 kGreen{0.18f, 0.55f, 0.3f, 1};
const Vec4 kGrey{0.3f, 0.32f, 0.38f, 1};

}  // namespace

Vec2 HouseAds::BannerSize(AdSize size, Vec2 screen) {
  switch (size) {
    case AdSize::Banner: return {320, 50};
    case AdSize::MediumRectangle: return {300, 250};
    // As wide as the screen, with a height in three steps: a 1280 by 720 screen gives 1280 by 50,
    // a 1920 by 1080 one gives 1920 by 90.
    case AdSize::SmartBanner: return {screen.x, screen.y <= 400 ? 32.f : (screen.y <= 720 ? 50.f : 90.f)};
  }
  // Reached only by a value outside the enum, which gets the standard banner size.
  return {320, 50};
}

// Returns the top-left corner, with y growing downward. A 320 by 50 banner at Bottom on a 1280 by
// 720 screen lands at (480, 670). A Custom point is used as given and is not pulled back onto the
// screen.
Vec2 HouseAds::BannerCorner(AdPosition position, Vec2 at, Vec2 b, Vec2 s) {
  switch (position) {
    case AdPosition::Top: return {(s.x - b.x) / 2, 0};
    case AdPosition::Bottom: return {(s.x - b.x) / 2, s.y - b.y};
    case AdPosition::TopLeft: return {0, 0};
    case AdPosition::TopRight: return {s.x - b.x, 0};
    case AdPosition::BottomLeft: return {0, s.y - b.y};
    case AdPosition::BottomRight: return {s.x - b.x, s.y - b.y};
    case AdPosition::Center: return {(s.x - b.x) / 2, (s.y - b.y) / 2};
    case AdPosition::Custom: return at;
  }
  return at;
}

GameObject& HouseAds::MakeBanner(const Banner& banner) {
  // Measured when the banner is shown; a later change of screen size takes effect only after it is
  // hidden and shown again.
  const Vec2 screen = Screen();
  const Vec2 size = BannerSize(banner.Size(), screen);
  const Vec2 corner = BannerCorner(banner.Position(), banner.At(), size, screen);
  GameObject& root = Root(engine_, "House Banner", kBannerOrder);
  GameObject& panel = Piece(engine_, root, "Banner", Vec2(0), Vec2(0), Vec2(0), corner, size);
  Fill(panel, kGold);
  // Of the sizes BannerSize returns only the 250 high rectangle passes; the others are at most 90
  // high and get the single line.
  const bool tall = size.y >= 120;
  // Stretched over the banner but 72 narrower, which leaves 36 free on each side. The "AD" tag
  // below spans x from 4 to 34 and so stays clear of the title.
  GameObject& title = Piece(engine_, panel, "Title", Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(-72, 0));
  Label(title, tall ? "ZUMBREL\nErrands of a small town" : "ZUMBREL  \xc2\xb7  more errands",
        tall ? 26 : 18, TextAlignment::MiddleCenter, kInk, true);
  GameObject& tag = Piece(engine_, panel, "Ad", Vec2(0), Vec2(0), Vec2(0), Vec2(4, 2), Vec2(30, 16));
  Label(tag, "AD", 12, TextAlignment::UpperLeft, kInk);
  return root;
}

// Callers make sure that no panel is open and fill `prompt_`, `placement_` or `showing_`
// beforehand, because the texts, the log lines and the buttons use them.
void HouseAds::OpenPanel(Panel kind, std::string label, double seconds) {
  panel_ = kind;
  closesAt_ = Time::UnscaledNow() + seconds;
  // No real count is -1, so the UpdateCountdown at the end is sure to write the first text.
  shownCount_ = -1;
  GameObject& root = Root(engine_, "House Ad", kFullScreenOrder);
  panelRoot_ = &root;
  // The keys stay on the ad while it is up, never on the screen below it;
  // Escape (or the controller's east button) answers "later" or closes it,
  // and the focus starts on that answer, so Enter never opens a page unasked.
  auto& keys = root.AddComponent<FocusScope>();
  keys.onCancel.AddListener([this, kind] {
    if (kind == Panel::Rating) AnswerRating(RatingState::REMIND);
    else CloseFullScreen();
  });
  GameObject& shade = Piece(engine_, root, "Shade", Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
  Fill(shade, kShade);  // takes every touch: nothing below is pressed through the ad
  GameObject& card = Piece(engine_, root, "Card", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0, 10), Vec2(760, 440));
  Fill(card, kCard);
  GameObject& head = Piece(engine_, card, "Label", Vec2(0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0, 16), Vec2(0, 36));
  Label(head, label, 22, TextAlignment::MiddleCenter, kPale);
  // Anchored to the card's bottom edge; since y grows downward, -16 lifts it into the card.
  GameObject& counter = Piece(engine_, card, "Countdown", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, -16), Vec2(0, 32));
  countdown_ = &Label(counter, "", 20, TextAlignment::MiddleCenter, kPale);

  if (kind == Panel::Rating) {
    GameObject& title = Piece(engine_, card, "Title", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0, -110), Vec2(700, 70));
    Label(title, prompt_.title, 44, TextAlignment::MiddleCenter, kGold, true);
    GameObject& text = Piece(engine_, card, "Message", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0, -20), Vec2(640, 90));
    Label(text, prompt_.message, 26, TextAlignment::MiddleCenter, kPale);
    // The three buttons are 200 wide and centred at -230, 0 and 230, which leaves gaps of 30 and
    // keeps them within the card's 380 on either side.
    ButtonPiece(engine_, card, "Rate", "Rate it", Vec2(0.5f), Vec2(-230, 110), Vec2(200, 64), kGreen,
                [this] { AnswerRating(RatingState::RATED); });
    keys.firstSelected = &ButtonPiece(engine_, card, "Later", "Later", Vec2(0.5f), Vec2(0, 110), Vec2(200, 64), kGrey,
                                      [this] { AnswerRating(RatingState::REMIND); });
    ButtonPiece(engine_, card, "No Thanks", "No thanks", Vec2(0.5f), Vec2(230, 110), Vec2(200, 64), kGrey,
                [this] { AnswerRating(RatingState::DECLINED); });
    Log("House ad: rating prompt \"" + prompt_.title + "\" opened");
  } else {
    GameObject& title = Piece(engine_, card, "Title", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0, -90), Vec2(700, 120));
    Label(title, "ZUMBREL", 96, TextAlignment::MiddleCenter, kGold, true);
    GameObject& text = Piece(engine_, card, "Message", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0, 10), Vec2(700, 60));
    Label(text, kind == Panel::Video ? "More errands wait for you after this video." : "More errands of a small town.",
          28, TextAlignment::MiddleCenter, kPale);
    if (kind == Panel::Interstitial) {
      ButtonPiece(engine_, card, "More Games", "More games", Vec2(0.5f), Vec2(0, 100), Vec2(260, 64), kGreen, [this] {
        // Held locally because the handler run by Leave may close the ad, which empties
        // `showing_`. Leave comes before CloseFullScreen, so the owner hears of leaving first and
        // of closing second; if the ad is already closed, the last call does nothing.
        std::shared_ptr<House> ad = showing_;
        OpenURL(engine_.GetSettings().Value("MoreGamesUrl"), "MoreGamesUrl");
        if (ad) ad->Leave();
        CloseFullScreen();
      });
      // A child of the root, not of the card, so it sits in the screen's top right corner: its
      // centre is 44 from both edges and its half size 32, leaving a margin of 12.
      keys.firstSelected = &ButtonPiece(engine_, root, "Close", "X", Vec2(1, 0), Vec2(-44, 44), Vec2(64, 64), kGrey,
                                        [this] { CloseFullScreen(); });
      Log("House ad: interstitial shown");
    } else {
      // Skip uses the ordinary close; whether the video counts as skipped follows from the time of
      // the press.
      keys.firstSelected = &ButtonPiece(engine_, card, "Skip", "Skip", Vec2(0.5f), Vec2(0, 100), Vec2(200, 64), kGrey,
                                        [this] { CloseFullScreen(); });
      Log("House ad: video " + placement_ + " playing");
    }
  }
  UpdateCountdown();
}

void HouseAds::UpdateCountdown() {
  Text* text = countdown_.Get();
  if (!text) return;
  const bool timed = panel_ != Panel::Rating || !g_attended;
  // Rounded up, so 4.2 s left reads as 5 and the text does not reach 0 before the time is up. An
  // untimed prompt uses 0 throughout.
  const int left = timed ? static_cast<int>(std::ceil(std::max(0.0, closesAt_ - Time::UnscaledNow()))) : 0;
  // The text is set only when the whole second changes, not on each frame.
  if (left == shownCount_) return;
  shownCount_ = left;
  if (!timed) text->SetText("");
  else if (panel_ == Panel::Video) text->SetText("Video ends in " + std::to_string(left) + " s");
  else text->SetText("Closes in " + std::to_string(left) + " s");
}

// Off the screen and out of touch at once, gone at the end of the frame: a
// panel may be closed by one of its own buttons while its click runs.
void HouseAds::Remove(GameObject& root) {
  root.SetActive(false);
  engine_.Destroy(root);
}

// Clears the panel but leaves `showing_`, `placement_`, `prompt_` and `closesAt_` alone, because
// CloseFullScreen and AnswerRating still read them afterwards.
void HouseAds::ClosePanel() {
  panel_ = Panel::None;
  if (GameObject* root = panelRoot_.Get()) Remove(*root);
  panelRoot_ = nullptr;
  countdown_ = nullptr;
}

}  // namespace platform
