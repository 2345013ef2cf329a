// Where the game keeps progress, preferences, the save file and its log, and
// the lock that keeps a second running game out of it.
#pragma once

#include <string>

namespace platform {

// `overrideDir` when given (--data-dir), else $XDG_DATA_HOME/zumbrel, else
// SDL's per-user folder for the game. Created when missing; empty on failure.
std::string ResolveDataFolder(const std::string& overrideDir);

// One running game per data folder: an exclusive lock (flock) on
// "zumbrel.lock" in it, held while this object lives and released by the
// system when the process ends, however it ends.
class DataFolderLock {
 public:
  enum class Result { Held, InUse, Failed };
  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock; on success removes the temporary files that writes cut
  // short left behind. InUse or Failed with the reason in `error`.
  Result Acquire(const std::string& folder, std::string& error);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
