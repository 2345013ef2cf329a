// Opening an address in the player's browser, and the player's request to
// quit. The window build installs the system's opener; without one (headless, tests) the address is only logged.
#pragma once

#include <string_view>

namespace platform {

// Opens `url` with the installed opener, or logs "Open URL <url>" when none is
// installed. An empty address is a logged warning naming `what`.
void OpenURL(std::string_view url, std::string_view what = "address");
// Installs (or, with null, removes) the opener; it returns false on failure,
// which is logged.
void SetUrlOpener(bool (*opener)(const char* url));

}  // namespace platform

namespace platform {

// The player asked to leave (a quit button): the window and headless loops
// end after the frame that asked. Cleared when a run starts.
void RequestQuit();
bool QuitRequested();
void ClearQuitRequest();

}  // namespace platform
