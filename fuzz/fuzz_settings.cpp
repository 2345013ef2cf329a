// The settings file from any bytes: read, or refused with a message naming the
// file and the field; never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/content/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    char tmpl[] = "/tmp/zumbrel-fuzz-settings-XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd >= 0) close(fd);
    return std::string(tmpl);
  }();
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  platform::Settings settings;
  std::string error;
  if (!settings.LoadFile(path, error) && error.rfind(path, 0) != 0) __builtin_trap();  // errors name the file
  (void)settings.LayerIndex("Water");
  (void)settings.Value("ScreenWidth", "1280");
  return 0;
}
