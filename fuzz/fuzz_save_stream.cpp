// The save stream reader against arbitrary bytes: every input gives a record
// or a reason, never a crash, a leak or unbounded memory; a record it accepts
// writes and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/SaveStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  data::SaveReadError error;
  const auto record = data::ReadSaveStream(std::string_view(reinterpret_cast<const char*>(bytes), size), &error);
  if (!record) {
    if (error.message.empty() || error.offset > size) std::abort();
    return 0;
  }
  // Strings the input shared by reference are written out in full, so a
  // record at the limits may be too big to write again; that is refused, not wrong.
  std::string again;
  if (!data::WriteSaveStream(*record, again)) return 0;
  const auto back = data::ReadSaveStream(again);
  if (!back || !(*back == *record)) std::abort();
  return 0;
}
