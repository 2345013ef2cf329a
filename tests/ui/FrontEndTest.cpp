// The front end: the splash's wait, the main menu's buttons and their click
// sounds, the level selector's locks, mission choice and paging, and the
// persistent sound manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/PrefKeys.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OpenUrl.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "support/Testing.h"
#include "ui/Level_Selector.h"
#include "ui/Main_Menu.h"
#include "ui/Sound_Manager.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Runs the front end's scenes frame by frame on a TestEngine and reads back what they leave
// behind: the active scene, the clips the mixer recorded, log lines, stored preferences and active
// flags on objects. Launch starts from the splash, so its menu uses the sound manager the splash
// brought along, while the level selector tests load their scene directly and Paging builds a
// three-card scene from inline JSON. Preferences that a scene reads at its start are stored before
// that scene is loaded, and recorded clips and log lines add up until a test clears them.
std::string ActiveScene(TestEngine& t) {
  Scene* s = t.engine().Scenes().Active();
  return s ? s->Name() : "";
}

// Frames until `name` is the active scene, at most `seconds` of game time.
bool RunUntilScene(TestEngine& t, const std::string& name, double seconds = 2) {
  // Counts 60 frames to the second, so the default of 2 seconds allows 120 frames. The name is
  // checked before each step, so no frame runs when the scene is already active.
  for (int f = 0; f < static_cast<int>(seconds * 60) && ActiveScene(t) != name; ++f) t.Frames(1);
  return ActiveScene(t) == name;
}

// Lists clips in recorded order and covers everything since the last ClearPlayed, so a test's
// expected list has to include its earlier clicks too.
std::vector<std::string> PlayedClips(TestEngine& t) {
  std::vector<std::string> clips;
  for (const PlayRecord& r : t.engine().GetService<AudioMixer>().Played()) clips.push_back(r.clip);
  return clips;
}

// The shipped launch: the splash, which keeps its sound manager, then the menu.
struct Launch : ::testing::Test {
  TestEngine t;
  void SetUp() override {
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a splash
    // that did not load.
    ASSERT_NE(t.engine().Scenes().LoadNow("Splash"), nullptr);
    // The splash asks to be unloaded on its first frame, so that request is already behind it when
    // a test body begins.
    t.Frames(1);
  }
  // Waits out the splash, gives the menu one frame to start, then empties the clip record and the
  // log, so that later checks see just what the test's own clicks caused.
  void ToMenu() {
    t.Seconds(6);
    ASSERT_TRUE(RunUntilScene(t, "Main Menu"));
    t.Frames(1);
    t.engine().GetService<AudioMixer>().ClearPlayed();
    t.log().Clear();
  }
  // The name is joined to the canvas path, so nested buttons such as "Quit Dialog/No" work too.
  // The result is dereferenced unchecked: the object must exist and carry a Button.
  Button& MenuButton(const std::string& name) { return *t.Object("Canvas/" + name).GetComponent<Button>(); }
};

TEST_F(Launch, TheSplashOutlivesItsRefusedUnloadAndOpensTheMenuAfterSixSeconds) {
  ASSERT_EQ(t.engine().Scenes().Loaded().size(), 1u);
  // Together with SetUp's one frame this stays just short of six seconds; the further 0.2 below
  // goes past them.
  t.Seconds(5.9);
  EXPECT_EQ(ActiveScene(t), "Splash");  // the unload it asked for on its first frame was refused
  EXPECT_NE(t.engine().Scenes().Find("Splash"), nullptr);
  t.Seconds(0.2);
  ASSERT_TRUE(RunUntilScene(t, "Main Menu"));
  EXPECT_EQ(t.engine().Scenes().Find("Splash"), nullptr);
  // The sound manager came along, and is the one the menu's clicks use.
  ASSERT_NE(ui::Sound_Manager::instance.Get(), nullptr);
  // Being in the persistent scene rather than in Splash is what lets the manager outlive the scene
  // that created it.
  EXPECT_TRUE(ui::Sound_Manager::instance->Owner().Scene()->IsPersistent());
}

TEST_F(Launch, EveryMenuButtonClicksExceptThePrivacyPolicyWhichOnlyOpensItsAddress) {
  ToMenu();
  // Pressed first, while the record is still empty, so a click sound from this button could not
  // hide among the others.
  ASSERT_TRUE(MenuButton("Privacy Policy").Click());
  EXPECT_TRUE(PlayedClips(t).empty());
  EXPECT_TRUE(t.log().Contains("Open URL https://zumbrel.example/privacy-policy"));

  ASSERT_TRUE(MenuButton("Rate").Click());
  ASSERT_TRUE(MenuButton("More Games").Click());
  EXPECT_EQ(PlayedClips(t), (std::vector<std::string>{"Click", "Click"}));
  EXPECT_TRUE(t.log().Contains("Open URL https://play.google.com/store/apps/details?id=com.zumbrel.game"));
  EXPECT_TRUE(t.log().Contains("Open URL https://play.google.com/store/apps/dev?id=zumbrel"));
  // Two clicks in one frame overlap rather than cut each other.
  EXPECT_EQ(t.engine().GetService<AudioMixer>().ActiveVoices(), 2);

  // Quit asks first: no keeps the game, yes leaves it.
  ClearQuitRequest();
  ASSERT_TRUE(MenuButton("Quit").Click());
  EXPECT_FALSE(QuitRequested());
  ASSERT_TRUE(t.Object("Canvas/Quit Dialog").ActiveSelf());
  ASSERT_TRUE(MenuButton("Quit Dialog/No").Click());
  EXPECT_FALSE(t.Object("Canvas/Quit Dialog").ActiveSelf());
  EXPECT_FALSE(QuitRequested());
  ASSERT_TRUE(MenuButton("Quit").Click());
  ASSERT_TRUE(MenuButton("Quit Dialog/Yes").Click());
  EXPECT_TRUE(QuitRequested());
  // The request is read and cleared through free functions, not through the engine, so it is reset
  // here instead of being left set for whatever runs next.
  ClearQuitRequest();

  ASSERT_TRUE(MenuButton("Play").Click());
  // The record was last cleared in ToMenu: Rate, More Games, Quit, No, Quit, Yes and Play make
  // seven clicks, and Privacy Policy adds none.
  EXPECT_EQ(PlayedClips(t).size(), 7u);
  // No frame has run since the click, so the loading screen comes up within the click itself; the
  // scene change follows over the next frames.
  EXPECT_TRUE(t.Object("Canvas/Loading").ActiveSelf());
  ASSERT_TRUE(RunUntilScene(t, "Level Selection"));
}

TEST(OpenUrl, AnInstalledOpenerGetsTheAddressAndAnEmptyAddressIsAWarning) {
  TestEngine t;
  // Static so that the opener below can use it without a capture. It outlives one run of the test,
  // hence the clear before use.
  static std::vector<std::string> opened;
  opened.clear();
  SetUrlOpener([](const char* url) {
    opened.emplace_back(url);
    // Returning false reports that the address could not be opened, which is what produces the
    // error line expected below.
    return false;
  });
  OpenURL("https://a.example/x", "SomeUrl");
  OpenURL("", "SomeUrl");
  // Taken out before the expectations, so a later test does not call this opener.
  SetUrlOpener(nullptr);
  // A single entry shows that the empty address was stopped before it reached the opener; the
  // warning names "SomeUrl", the label passed with it.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://a.example/x"}));
  EXPECT_TRUE(t.log().Contains("could not open https://a.example/x", LogLevel::Error));
  ASSERT_EQ(t.log().Texts(LogLevel::Warning).size(), 1u);
  EXPECT_NE(t.log().Texts(LogLevel::Warning)[0].find("SomeUrl"), std::string::npos);
}

TEST(Sound_Manager, TheNewestTakesOverAndAnEmptyInstanceIsSilent) {
  TestEngine t;
  // The instance is static and shared by all tests in the process, so one left by an earlier
  // engine has to be dropped to test the empty case.
  ui::Sound_Manager::instance.Reset();
  ui::PlayClick();  // nothing there: no failure
  const char* scene = R"({ "scene": "Sounds", "objects": [
    { "name": "Old", "components": [ { "type": "AudioSource", "fields": { "playOnAwake": false } },
        { "type": "Sound_Manager", "fields": { "Onclick": "Click", "OnComplete": "MissionComplete", "OnFailed": "MissionFailed" } } ] },
    { "name": "New", "components": [ { "type": "AudioSource", "fields": { "playOnAwake": false } },
        { "type": "Sound_Manager", "fields": { "Onclick": "Click", "OnComplete": "MissionComplete", "OnFailed": "MissionFailed" } } ] },
    { "name": "Mute", "components": [ { "type": "Sound_Manager" } ] } ] })";
  const char* newest = R"({ "scene": "More", "objects": [
    { "name": "Newest", "components": [ { "type": "AudioSource", "fields": { "playOnAwake": false } },
        { "type": "Sound_Manager", "fields": { "Onclick": "Click", "OnComplete": "MissionComplete", "OnFailed": "MissionFailed" } } ] } ] })";
  t.Load(scene);
  t.Frames(1);
  // The last created one has no audio source: its failure is swallowed.
  EXPECT_EQ(&ui::Sound_Manager::instance->Owner(), &t.Object("Mute"));
  ui::PlayClick();
  EXPECT_TRUE(PlayedClips(t).empty());
  // Additive loading keeps the first scene, so Old can still be looked up at the end.
  t.Load(newest, LoadMode::Additive);
  ui::PlayClick();
  ui::PlayComplete();
  ui::PlayFailed();
  // Each call plays the clip named by its own field: Onclick, OnComplete and OnFailed in turn.
  EXPECT_EQ(PlayedClips(t), (std::vector<std::string>{"Click", "MissionComplete", "MissionFailed"}));
  for (const PlayRecord& r : t.engine().GetService<AudioMixer>().Played()) {
    EXPECT_EQ(r.source, "Newest");
    EXPECT_TRUE(r.oneShot);
  }
  EXPECT_TRUE(t.Object("Old").ActiveSelf());  // an older manager is not destroyed
}

// The shipped level selector with nothing but the preferences set beforehand.
struct Selector : ::testing::Test {
  TestEngine t;
  ui::Level_Selector* selector = nullptr;
  // Called by the test instead of from SetUp, which leaves room to store preferences before the
  // scene loads and reads them.
  void Open() {
    ASSERT_NE(t.engine().Scenes().LoadNow("Level Selection"), nullptr);
    t.Frames(1);
    selector = platform::FindFirstActive<ui::Level_Selector>();
    ASSERT_NE(selector, nullptr);
  }
};

TEST(LevelSelection, StoredUnlockLevelOpensCardsZeroToItAndLocksTheRest) {
  struct Case {
    int stored;  // -1: nothing stored
    int open;    // cards 0 .. open-1 can be pressed
  };
  // A stored n opens cards 0 to n, so 3 opens four. Nothing stored counts as 0, and 9, 10 and 250
  // all end at the ten cards there are.
  for (const Case c : {Case{-1, 1}, Case{0, 1}, Case{3, 4}, Case{9, 10}, Case{10, 10}, Case{250, 10}}) {
    // A new engine for each case: the first one depends on starting with no stored unlock level.
    TestEngine fresh;
    if (c.stored >= 0) data::UnlockLevel.Set(c.stored);
    ASSERT_NE(fresh.engine().Scenes().LoadNow("Level Selection"), nullptr);
    fresh.Frames(1);
    auto* s = platform::FindFirstActive<ui::Level_Selector>();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Level.size(), 10u);
    for (int k = 0; k < 10; ++k) {
      Button& card = *s->Level[static_cast<std::size_t>(k)];
      EXPECT_EQ(card.interactable, k < c.open) << "stored " << c.stored << " card " << k;
      // The lock is the exact opposite of interactable: shown from the first closed card onwards.
      EXPECT_EQ(card.Owner().Node().Find("Lock")->Owner().ActiveSelf(), k >= c.open) << "card " << k;
    }
  }
}

TEST(LevelSelection, LevelsStoresTheMissionAndOnlyOneAndNineChooseTheSecondEnvironment) {
  struct Case {
    int mission, environmentBefore, environmentAfter;
  };
  // Missions 1 and 9 turn a stored 0 into 1. Mission 5 is tried from both 0 and 1 because that
  // tells "leaves the value alone" apart from "writes 0"; mission 0 likewise keeps its 1.
  for (const Case c : {Case{1, 0, 1}, Case{9, 0, 1}, Case{5, 0, 0}, Case{5, 1, 1}, Case{0, 1, 1}}) {
    TestEngine fresh;
    data::UnlockLevel.Set(9);
    data::EnironmentIndex.Set(c.environmentBefore);
    ASSERT_NE(fresh.engine().Scenes().LoadNow("Level Selection"), nullptr);
    fresh.Frames(1);
    auto* s = platform::FindFirstActive<ui::Level_Selector>();
    s->Levels(c.mission);
    EXPECT_EQ(data::Activity.Get(), c.mission);
    EXPECT_EQ(data::EnironmentIndex.Get(), c.environmentAfter) << "mission " << c.mission;
    EXPECT_TRUE(fresh.Object("Canvas/Loading").ActiveSelf());
    // Levels has already started the load when it returns, so the target scene can be read here
    // without running a frame.
    ASSERT_NE(s->operation, nullptr);
    EXPECT_EQ(s->operation->sceneName, "Game Play");
  }
}

TEST_F(Selector, TheCardButtonsStartTheirOwnMissionWhoseNumberTheyShow) {
  data::UnlockLevel.Set(9);
  Open();
  for (int k = 0; k < 10; ++k) {
    // The selector opens on card 0 and each Right moves on by one, so the loop counter and the
    // current card must agree on every pass.
    ASSERT_EQ(selector->i, k);
    Button& card = *selector->Level[static_cast<std::size_t>(k)];
    // The introduction is mission 0; every other card says the number it plays.
    const std::string title = card.Node().Find("Mission")->Owner().GetComponent<Text>()->text;
    EXPECT_EQ(title, k == 0 ? "INTRODUCTION" : "MISSION " + std::to_string(k));
    EXPECT_EQ(card.Node().Find("Emblem/Number")->Owner().GetComponent<Text>()->text, std::to_string(k));
    // Invokes the button's configured action directly, which checks the wiring in the scene file:
    // card k has to pass k on as its mission.
    card.onClick.Invoke();
    EXPECT_EQ(data::Activity.Get(), k);
    // Stops the routine the press started, so it cannot carry on while the remaining cards are
    // tried.
    selector->StopAllRoutines();
    // Skipped on card 9, the last one, which keeps the index within the ten cards.
    if (k < 9) selector->Right();
  }
}

// Three cards, indicators and paging buttons, as the content rules allow.
const char* kThreeCards = R"({ "scene": "Three", "objects": [ { "name": "Canvas", "components": [
    { "type": "Canvas" },
    { "type": "Level_Selector", "fields": {
      "Level": ["@/Canvas/C0#Button", "@/Canvas/C1#Button", "@/Canvas/C2#Button"],
      "whiteImages": ["@/Canvas/W0", "@/Canvas/W1", "@/Canvas/W2"],
      "blackImages": ["@/Canvas/B0", "@/Canvas/B1", "@/Canvas/B2"],
      "rightBtn": "@/Canvas/R#Button", "leftBtn": "@/Canvas/L#Button" } } ],
  "children": [
    { "name": "C0", "components": [ { "type": "Button" } ] },
    { "name": "C1", "active": false, "components": [ { "type": "Button" } ] },
    { "name": "C2", "active": false, "components": [ { "type": "Button" } ] },
    { "name": "W0" }, { "name": "W1", "active": false }, { "name": "W2", "active": false },
    { "name": "B0", "active": false }, { "name": "B1", "active": false }, { "name": "B2", "active": false },
    { "name": "R", "components": [ { "type": "Button" } ] },
    { "name": "L", "components": [ { "type": "Button", "fields": { "interactable": false } } ] } ] } ] })";

// Starts on card 0 with the left button not responding, as the inline scene sets it up. The log is
// cleared after loading so that it holds just what paging writes.
struct Paging : ::testing::Test {
  TestEngine t;
  ui::Level_Selector* s = nullptr;
  void SetUp() override {
    t.Load(kThreeCards);
    t.Frames(1);
    s = t.Object("Canvas").GetComponent<ui::Level_Selector>();
    t.log().Clear();
  }
  // Joins the digits of the active objects with that prefix: "01" means numbers 0 and 1 are on,
  // and an empty string means none is.
  std::string Shown(const char* prefix) {
    std::string on;
    for (int k = 0; k < 3; ++k)
      if (t.Object(std::string("Canvas/") + prefix + std::to_string(k)).ActiveSelf()) on += std::to_string(k);
    return on;
  }
  bool Responds(const char* name) { return t.Object(std::string("Canvas/") + name).GetComponent<Button>()->interactable; }
};

TEST_F(Paging, RightShowsTheNextCardMarksThePastOneAndLogsIt) {
  s->Right();
  EXPECT_EQ(s->i, 1);
  EXPECT_EQ(Shown("C"), "1");
  EXPECT_EQ(Shown("W"), "1");
  EXPECT_EQ(Shown("B"), "0");
  EXPECT_TRUE(Responds("R"));
  EXPECT_TRUE(Responds("L"));
  // The logged number is the index after the step, so moving from card 0 to card 1 writes "j1".
  EXPECT_EQ(t.log().Texts(), (std::vector<std::string>{"j1"}));

  // Onto the last card: the right button stops, the left one stays as it was.
  t.Object("Canvas/L").GetComponent<Button>()->interactable = false;
  s->Right();
  EXPECT_EQ(Shown("C"), "2");
  EXPECT_EQ(Shown("W"), "2");
  // Black indicators add up: leaving card 0 turned on the first and leaving card 1 the second.
  EXPECT_EQ(Shown("B"), "01");
  EXPECT_FALSE(Responds("R"));
  EXPECT_FALSE(Responds("L"));
  EXPECT_EQ(t.log().Texts(), (std::vector<std::string>{"j1", "j2"}));
}

TEST_F(Paging, LeftGoesBackWithoutTouchingTheBlackIndicators) {
  s->Right();
  s->Right();
  // From card 2 to card 1, a middle card, so both paging buttons have to respond again.
  s->Left();
  EXPECT_EQ(s->i, 1);
  EXPECT_EQ(Shown("C"), "1");
  EXPECT_EQ(Shown("W"), "1");
  EXPECT_EQ(Shown("B"), "01");
  EXPECT_TRUE(Responds("R"));
  EXPECT_TRUE(Responds("L"));

  // Back to the first card: the left button stops, the right one stays as it was.
  t.Object("Canvas/R").GetComponent<Button>()->interactable = false;
  s->Left();
  EXPECT_EQ(Shown("C"), "0");
  EXPECT_EQ(Shown("W"), "0");
  EXPECT_EQ(Shown("B"), "01");
  EXPECT_FALSE(Responds("L"));
  EXPECT_FALSE(Responds("R"));
  EXPECT_EQ(t.log().Texts(), (std::vector<std::string>{"j1", "j2"}));  // only Right logs
}

TEST_F(Paging, CallsPastEitherEndChangeNoCardAndFailNothing) {
  // The paging buttons bound a person's paging; a configured action can still call past the ends.
  for (int n = 0; n < 5; ++n) s->Right();
  // The index is not held to the cards: five steps from 0 give 5, while the card on show stays at
  // 2, the last that exists.
  EXPECT_EQ(s->i, 5);
  EXPECT_EQ(Shown("C"), "2");
  for (int n = 0; n < 9; ++n) s->Left();
  // Nine steps back from 5 give -4, and the five steps right further down bring it to 1.
  EXPECT_EQ(s->i, -4);
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty());
  // Coming back into range shows the card that index names.
  for (int n = 0; n < 5; ++n) s->Right();
  EXPECT_EQ(s->i, 1);
  EXPECT_EQ(Shown("C"), "1");
}

}  // namespace
