/*
 * Keeps the settings widgets and the live settings in step, in both directions. A widget change
 * goes through WidgetsChanged, which submits a whole settings record, while the listener added in
 * OnEnabled brings changes back through Show; showing_ keeps the second path from setting off the
 * first. Rebinding is a wait held in waiting_: Rebind starts it, OnFrame takes the press, Bind
 * stores it and EndWaiting clears the state.
 */
#include "ui/SettingsScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/LiveSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiNavigation.h"
#include "ui/Sound_Manager.h"

namespace ui {

namespace {

platform::LiveSettings& Live() { return platform::Engine::Current().GetService<platform::LiveSettings>(); }

// Rounds to the nearest whole number: 0.456 reads "46%", where a plain cast would give 45.
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }

std::string OneDecimal(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
  return text;
}

bool IsAxisSide(const std::string& input) {
  // "Vertical+" is an axis side and "Jump" is not. A lone "+" is not one either, since no axis
  // name would be left.
  return input.size() > 1 && (input.back() == '+' || input.back() == '-');
}

// The list of codes a row edits, made when the bindings have none yet;
// null for a side of an axis on a controller (its sticks are not rebound).
std::vector<int>* CodesOf(platform::Bindings& b, const SettingsBinding& row) {
  if (row.device == BindingDevice::Controller) {
    if (IsAxisSide(row.input)) return nullptr;
    auto found = std::find_if(b.pad.begin(), b.pad.end(), [&](const auto& p) { return p.button == row.input; });
    // Inserting may move the vector's entries, so pointers taken from it earlier can no longer be
    // used.
    if (found == b.pad.end()) found = b.pad.insert(b.pad.end(), {row.input, {}});
    return &found->padButtons;
  }
  if (IsAxisSide(row.input)) {
    // "Vertical+" and "Vertical-" share the entry "Vertical", and the last character picks its
    // positive or negative list.
    const std::string axis = row.input.substr(0, row.input.size() - 1);
    auto found = std::find_if(b.axes.begin(), b.axes.end(), [&](const auto& a) { return a.axis == axis; });
    if (found == b.axes.end()) found = b.axes.insert(b.axes.end(), {axis, {}, {}});
    return row.input.back() == '+' ? &found->positive : &found->negative;
  }
  auto found = std::find_if(b.buttons.begin(), b.buttons.end(), [&](const auto& x) { return x.button == row.input; });
  if (found == b.buttons.end()) found = b.buttons.insert(b.buttons.end(), {row.input, {}});
  return &found->keys;
}

std::string Label(const std::vector<int>* codes, BindingDevice device) {
  // A null list is an axis side on a controller and reads "Left stick"; an empty list is a row
  // with nothing bound and reads "None".
  if (!codes || codes->empty()) return device == BindingDevice::Controller && !codes ? "Left stick" : "None";
  std::string text;
  for (int c : *codes) {
    if (!text.empty()) text += " / ";
    text += device == BindingDevice::Controller ? platform::PadButtonLabel(c) : platform::KeyLabel(c);
  }
  return text;
}

}  // namespace

void SettingsScreen::OnCreated() {
  // One callback serves all the sliders and toggles, because WidgetsChanged reads them all again
  // and need not know which one moved.
  auto changed = [this] { WidgetsChanged(); };
  for (platform::Slider* slider :
       {masterVolume.Get(), musicVolume.Get(), effectsVolume.Get(), lookSensitivity.Get(), hudScale.Get()})
    if (slider) slider->onValueChanged.AddListener(changed);
  for (platform::Toggle* toggle : {invertY.Get(), fullscreen.Get(), vsync.Get(), showAds.Get()})
    if (toggle) toggle->onValueChanged.AddListener(changed);
  // k is captured by value, so each button keeps its own row number after the loop has ended.
  for (std::size_t k = 0; k < bindings.size(); ++k)
    if (platform::Button* b = bindings[k].button.Get()) b->onClick.AddListener([this, k] { Rebind(static_cast<int>(k)); });
}

void SettingsScreen::OnEnabled() {
  Show(Live().Current());
  // The screen follows changes made elsewhere (F11 for fullscreen).
  listener_ = Live().Listen([this](const platform::PlayerSettings& s) { Show(s); });
}

void SettingsScreen::OnDisabled() {
  // A wait must not outlast the screen, or UI navigation would stay held.
  EndWaiting();
  // Unlike Live(), this allows for the engine or the service being gone already.
  if (platform::Engine::HasCurrent())
    if (auto* live = platform::Engine::Current().FindService<platform::LiveSettings>()) live->Unlisten(listener_);
  listener_ = 0;
}

void SettingsScreen::Show(const platform::PlayerSettings& s) {
  showing_ = true;
  // The HUD scale grows every canvas; this screen keeps its own size, so a
  // player who chose a large HUD still finds every row and button on screen.
  const float inverse = 1.0f / platform::Clamp(s.hudScale, platform::kMinHudScale, platform::kMaxHudScale);
  // A HUD scale of 1.25, if the limits allow it, gives 0.8 here, and the two multiply back to 1.
  Owner().Node().SetLocalScale(platform::Vec3(inverse, inverse, 1));
  auto slider = [](const platform::Ref<platform::Slider>& w, const platform::Ref<platform::Text>& label, float value,
                   std::string text) {
    if (platform::Slider* x = w.Get()) x->SetValueWithoutNotify(value);
    if (platform::Text* t = label.Get()) t->SetText(std::move(text));
  };
  slider(masterVolume, masterVolumeValue, s.masterVolume, Percent(s.masterVolume));
  slider(musicVolume, musicVolumeValue, s.musicVolume, Percent(s.musicVolume));
  slider(effectsVolume, effectsVolumeValue, s.effectsVolume, Percent(s.effectsVolume));
  slider(lookSensitivity, lookSensitivityValue, s.lookSensitivity, OneDecimal(s.lookSensitivity));
  slider(hudScale, hudScaleValue, s.hudScale, Percent(s.hudScale));
  if (platform::Toggle* t = invertY.Get()) t->SetIsOnWithoutNotify(s.invertY);
  if (platform::Toggle* t = fullscreen.Get()) t->SetIsOnWithoutNotify(s.fullscreen);
  if (platform::Toggle* t = vsync.Get()) t->SetIsOnWithoutNotify(s.vsync);
  if (platform::Toggle* t = showAds.Get()) t->SetIsOnWithoutNotify(s.showAds);
  // CodesOf may add empty lists, so the labels are built from a copy and showing the settings does
  // not alter them.
  platform::Bindings b = s.bindings;
  for (std::size_t k = 0; k < bindings.size(); ++k) {
    const SettingsBinding& row = bindings[k];
    // The row in waiting_ shows the prompt instead of its codes, so Show has to run again after
    // waiting_ changes.
    if (platform::Text* label = row.label.Get())
      label->SetText(static_cast<int>(k) != waiting_             ? Label(CodesOf(b, row), row.device)
                     : row.device == BindingDevice::Controller ? "Press a button"
                                                               : "Press a key");
  }
  showing_ = false;
}

void SettingsScreen::WidgetsChanged() {
  if (showing_) return;
  // Starting from the current record keeps the bindings, and any setting whose widget is not
  // assigned, as they are.
  platform::PlayerSettings s = Live().Current();
  if (const platform::Slider* x = masterVolume.Get()) s.masterVolume = x->Value();
  if (const platform::Slider* x = musicVolume.Get()) s.musicVolume = x->Value();
  if (const platform::Slider* x = effectsVolume.Get()) s.effectsVolume = x->Value();
  if (const platform::Slider* x = lookSensitivity.Get()) s.lookSensitivity = x->Value();
  if (const platform::Slider* x = hudScale.Get()) s.hudScale = x->Value();
  if (const platform::Toggle* t = invertY.Get()) s.invertY = t->isOn;
  if (const platform::Toggle* t = fullscreen.Get()) s.fullscreen = t->isOn;
  if (const platform::Toggle* t = vsync.Get()) s.vsync = t->isOn;
  if (const platform::Toggle* t = showAds.Get()) s.showAds = t->isOn;
  Live().Change(s);
}

void SettingsScreen::Rebind(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= bindings.size()) return;
  const SettingsBinding& r = bindings[static_cast<std::size_t>(row)];
  // CodesOf has no list for such a row, so a wait could not end in a binding.
  if (r.device == BindingDevice::Controller && IsAxisSide(r.input)) {
    platform::LogWarning("Settings: " + r.input + " moves with the controller's left stick and is not rebound", Owner().Name());
    return;
  }
  PlayClick();
  waiting_ = row;
  waitingSince_ = platform::Time::FrameCount();
  // The hold is released in EndWaiting, the one place that sets waiting_ back to -1, so every way
  // out of the wait has to go through it.
  platform::Engine::Current().GetService<platform::UiNavigation>().Hold(true);
  if (platform::Text* t = hint.Get())
    t->SetText(std::string(r.device == BindingDevice::Controller ? "Press a controller button" : "Press a key") +
               " for " + r.input + "; Escape keeps it as it is");
  Show(Live().Current());
}

void SettingsScreen::EndWaiting() {
  // Returning early here lets OnDisabled, ResetToDefaults and Close call this without asking
  // whether a wait is on.
  if (waiting_ < 0) return;
  waiting_ = -1;
  if (platform::Engine::HasCurrent())
    if (auto* navigation = platform::Engine::Current().FindService<platform::UiNavigation>()) navigation->Hold(false);
  if (platform::Text* t = hint.Get()) t->SetText("");
}

void SettingsScreen::OnFrame() {
  if (waiting_ < 0) return;
  // The press that started the wait (Enter, a click) is not the new key.
  if (platform::Time::FrameCount() == waitingSince_) return;
  // The index is in range because Rebind checked it before setting waiting_.
  const SettingsBinding row = bindings[static_cast<std::size_t>(waiting_)];
  static const int kEscape = platform::KeyCode("Escape"), kBack = platform::KeyCode("AC Back");
  for (const platform::RawPress& press : platform::Engine::Current().GetService<platform::Input>().Presses()) {
    const bool key = press.device == platform::RawPress::Device::Key;
    // The cancel keys are tested before the device, so Escape also ends a wait for a controller
    // button. It follows that neither of them can be bound here.
    if (key && (press.code == kEscape || press.code == kBack)) {
      EndWaiting();
      Show(Live().Current());
      return;
    }
    // A press on the other device is passed over and the wait goes on.
    if (key != (row.device == BindingDevice::Keyboard)) continue;
    Bind(row, press.code);
    // The wait ends before Show, so the row displays its new code and not the prompt. Returning
    // afterwards means one press per wait is used, even if several arrive in the same frame.
    EndWaiting();
    Show(Live().Current());
    return;
  }
}

bool SettingsScreen::Bind(const SettingsBinding& row, int code) {
  // The edits are made on a copy and submitted by a single Change at the end, so a swap between
  // two rows is applied as a whole and the early returns leave the settings untouched.
  platform::PlayerSettings s = Live().Current();
  // Every row's list exists before any is held, so none moves under another.
  for (const SettingsBinding& r : bindings) CodesOf(s.bindings, r);
  std::vector<int>* mine = CodesOf(s.bindings, row);
  if (!mine) return false;
  // -1 stands for "no old code"; the now >= 0 test below relies on real codes not being negative.
  const int old = mine->empty() ? -1 : mine->front();
  if (old == code) return true;
  // One key, one action: a row that had the new key takes this row's old one
  // (or loses it, when this row had none), without holding a key twice.
  for (const SettingsBinding& other : bindings) {
    // Key codes and controller codes are separate sets, so the same number on both devices is no
    // conflict.
    if (other.device != row.device) continue;
    std::vector<int>* theirs = CodesOf(s.bindings, other);
    // Comparing the lists, not the rows, also skips a second row that edits the same input.
    if (!theirs || theirs == mine || std::find(theirs->begin(), theirs->end(), code) == theirs->end()) continue;
    // Say this row's first code is 5 and the new one is 7. Another row's {7, 5} becomes {5}: the 7
    // turns into 5, and the second 5 is dropped as a duplicate. Had this row been empty, {7, 9}
    // would become {9}.
    std::vector<int> kept;
    for (int c : *theirs) {
      const int now = c == code ? old : c;
      if (now >= 0 && std::find(kept.begin(), kept.end(), now) == kept.end()) kept.push_back(now);
    }
    *theirs = std::move(kept);
  }
  // The first code is the one replaced, and the alternatives behind it stay. Binding 7 turns {5,
  // 9} into {7, 9}, but {5, 7} into {7, 5}, since a code the row already has is moved to the front
  // and not added twice.
  if (auto it = std::find(mine->begin(), mine->end(), code); it != mine->end()) std::iter_swap(mine->begin(), it);
  else if (mine->empty()) mine->push_back(code);
  else mine->front() = code;
  Live().Change(s);
  return true;
}

void SettingsScreen::ResetToDefaults() {
  PlayClick();
  // The wait is ended first, so no row is still prompting when the defaults come in. There is no
  // Show call here; refreshing the widgets is left to the listener from OnEnabled.
  EndWaiting();
  Live().ResetToDefaults();
}

void SettingsScreen::Close() {
  PlayClick();
  // If OnDisabled calls this again for the same closing, it finds no wait and returns at once.
  EndWaiting();
  Owner().SetActive(false);
}

}  // namespace ui
