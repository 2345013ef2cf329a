// The preference file from any bytes: read, or kept aside with the store
// starting empty; never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::logsink::SetStderr(false);
  static const std::string dir = [] {
    char tmpl[] = "/tmp/zumbrel-fuzz-prefs-XXXXXX";
    const char* made = mkdtemp(tmpl);
    return std::string(made ? made : "/tmp");
  }();
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove(entry.path(), ec);
  if (std::FILE* f = std::fopen((dir + "/prefs.json").c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  platform::Prefs prefs(dir);
  prefs.SetInt("Activity", prefs.GetInt("Activity") + 1);
  prefs.Flush();
  return 0;
}
