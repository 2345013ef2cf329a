/*
 * Sends an address to an installed callback, or to the log when there is none, and keeps a quit
 * flag that stays set until it is cleared.
 */
#include "platform/engine/OpenUrl.h"

#include <string>

#include "platform/log/Log.h"

namespace platform {

namespace {
bool (*g_opener)(const char*) = nullptr;
}

void SetUrlOpener(bool (*opener)(const char* url)) { g_opener = opener; }

void OpenURL(std::string_view url, std::string_view what) {
  if (url.empty()) {
    LogWarning("no " + std::string(what) + " is set; nothing to open", "content/settings.json");
    return;
  }
  // A string_view need not end in a null, and the opener takes a C string.
  const std::string address(url);
  if (!g_opener) {
    Log("Open URL " + address);
    return;
  }
  if (!g_opener(address.c_str())) LogError("could not open " + address);
}

}  // namespace platform

namespace platform {

namespace {
bool g_quit = false;
}

void RequestQuit() {
  Log("Quit requested");
  g_quit = true;
}
bool QuitRequested() { return g_quit; }
void ClearQuitRequest() { g_quit = false; }

}  // namespace platform
