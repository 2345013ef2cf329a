#include "platform/prefs/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform {
namespace fs = std::filesystem;

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  const std::string temp = path + ".new";
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + " " + temp + ": " + std::strerror(errno);
    return false;
  };
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create");
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      errno = saved;
      return fail("cannot write");
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const int saved = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = saved;
    return fail("cannot flush");
  }
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return fail("cannot close");
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return fail("cannot rename");
  }
  // The rename itself lives in the folder: flush that too, or a power cut may undo it.
  std::string folder = fs::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::string KeepAside(const std::string& path) {
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    const std::string candidate = path + ".unreadable-" + std::to_string(n);
    if (fs::exists(candidate, ec)) continue;
    fs::rename(path, candidate, ec);
    if (!ec) return candidate;
    break;
  }
  return path;
}

}  // namespace platform
