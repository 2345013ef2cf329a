// A choice among named options. The chosen index read back is always a
// valid one (0 when there are no options).
#pragma once

#include <string>
#include <vector>

#include "platform/events/EventList.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Registry;

class Dropdown final : public Selectable {
 public:
  std::vector<std::string> options;
  // Runs after every change of the chosen index made through SetValue or a
  // choice; listeners read Value().
  EventList onValueChanged;

  int Value() const { return Constrain(value_); }
  void SetValue(int index);
  void SetValueWithoutNotify(int index) { value_ = Constrain(index); }
  // The chosen option's text, empty when there are none.
  const std::string& CaptionText() const;

  // Whether the option list is open; a touch opens or closes it.
  bool IsExpanded() const { return expanded_; }
  // The player picks an option from the open list (the window's list calls
  // this); honours IsInteractable() and closes the list. True when it acted.
  bool Choose(int index);
  // Closes the option list without choosing (a touch beside it).
  void Close() { expanded_ = false; }

 protected:
  void OnClick(Vec2) override { expanded_ = !expanded_; }

 private:
  friend void RegisterUiTypes(Registry&);
  int Constrain(int index) const;
  int value_ = 0;
  bool expanded_ = false;
};

}  // namespace platform
