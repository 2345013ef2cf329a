/*
 * Chooses and creates the folder for the game's per-user files, and guards it with a file lock
 * against a second running game. The folder must exist before Acquire is called, since the lock
 * file is created inside it. The lock lives exactly as long as the descriptor kept in fd_, and
 * only its holder clears away unfinished writes.
 */
#include "platform/engine/DataFolder.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

std::string ResolveDataFolder(const std::string& overrideDir) {
  std::string dir = overrideDir;
  if (dir.empty()) {
    // A variable that is set but empty counts as unset, so SDL's folder is used then.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
      dir = (fs::path(xdg) / "zumbrel").string();
    } else if (char* sdl = SDL_GetPrefPath("", "zumbrel")) {
      // SDL hands over an allocated string, copied here and freed with SDL_free. Its trailing
      // slashes are cut below, though a lone "/" is kept.
      dir = sdl;
      SDL_free(sdl);
      while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    }
  }
  if (dir.empty()) return {};
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return {};
  return dir;
}

namespace {

// "NAME.tmp-XXXXXX": the unique name an atomic write gives its new file.
bool IsWriteLeftover(const fs::directory_entry& entry) {
  const std::string name = entry.path().filename().string();
  // The 11 is five characters of ".tmp-" plus six unique ones: "prefs.tmp-a1B2c3" has at = 5 and
  // size 16. Something must stand before the suffix.
  const std::size_t at = name.rfind(".tmp-");
  std::error_code ec;
  return at != std::string::npos && at > 0 && name.size() == at + 11 && entry.is_regular_file(ec);
}

}  // namespace

DataFolderLock::~DataFolderLock() { Release(); }

// Closing the descriptor gives up the lock; -1 makes a repeated call harmless.
void DataFolderLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder, std::string& error) {
  Release();
  const std::string path = (fs::path(folder) / "zumbrel.lock").string();
  // O_NOFOLLOW refuses a symbolic link, O_NONBLOCK keeps the open from waiting on a pipe, and
  // O_CLOEXEC keeps started programs from inheriting the lock. There is no O_TRUNC, because the
  // file may still hold another game's process id.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return Result::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = path + " is not a regular file";
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, since pread and close below may overwrite errno.
    const int saved = errno;
    std::string holder;
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n > 0) holder = std::string(buf, static_cast<std::size_t>(n));
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    ::close(fd);
    if (saved == EWOULDBLOCK) {
      error = "the data folder " + folder + " is in use by another running game" +
              (holder.empty() ? std::string() : " (process " + holder + ")");
      return Result::InUse;
    }
    error = "cannot lock " + path + ": " + std::strerror(saved);
    return Result::Failed;
  }
  fd_ = fd;
  // The holder's process id, for the message a second game prints.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Written only once the lock is ours. A failed write is ignored: it costs the message its
  // process id, not the lock.
  if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, pid.data(), pid.size(), 0);
  std::error_code ec;
  // Must come after locking, or it could delete a temporary file that another running game is
  // still writing.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (IsWriteLeftover(entry)) fs::remove(entry.path(), ec);
  return Result::Held;
}

}  // namespace platform
