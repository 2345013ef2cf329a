/*
 * Keeps the chosen index within the options and runs onValueChanged only when the index read back
 * changes.
 */
#include "platform/ui/Dropdown.h"

namespace platform {

int Dropdown::Constrain(int index) const {
  if (options.empty()) return 0;
  return Clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
  const int before = Value();
  value_ = Constrain(index);
  if (value_ != before) onValueChanged.Invoke();
}

const std::string& Dropdown::CaptionText() const {
  static const std::string kEmpty;
  return options.empty() ? kEmpty : options[static_cast<std::size_t>(Value())];
}

bool Dropdown::Choose(int index) {
  if (!IsInteractable()) return false;
  // Closed before SetValue, so listeners already see a closed list.
  expanded_ = false;
  SetValue(index);
  return true;
}

}  // namespace platform
