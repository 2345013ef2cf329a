// Scripted input from any bytes: queued whole, or refused whole with a
// message; never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::logsink::SetStderr(false);
  platform::Engine engine;
  platform::ScriptedInput& input = engine.GetService<platform::Input>().Script();
  std::string error;
  const bool queued = input.QueueScript(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!queued && error.empty()) __builtin_trap();  // a refusal always says why
  for (int i = 0; i < 4; ++i) engine.Step(1.0 / 60.0);
  return 0;
}
