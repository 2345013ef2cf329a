#include "platform/prefs/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace platform {
namespace fs = std::filesystem;

namespace {

// Closes a descriptor on every way out, keeping errno as the failure left it.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) {
      const int saved = errno;
      ::close(fd);
      errno = saved;
    }
  }
};

// Renames `from` to `to` only when `to` does not exist.
int RenameNoReplace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: a hard link refuses an existing name too.
  if (::link(from, to) != 0) return -1;
  return ::unlink(from);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  std::vector<char> temp(path.begin(), path.end());
  for (const char c : std::string_view(".tmp-XXXXXX")) temp.push_back(c);
  temp.push_back('\0');
  auto fail = [&](const char* what) {
    // The temporary name changes with every write; the message names the file
    // so that a failure repeated every frame reads the same each time.
    if (error) *error = std::string(what) + " " + path + ": " + std::strerror(errno);
    return false;
  };
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  Fd file{::mkostemp(temp.data(), O_CLOEXEC)};
  if (file.fd < 0) return fail("cannot create the replacement of");
  auto failAndRemove = [&](const char* what) {
    const int saved = errno;
    ::unlink(temp.data());
    errno = saved;
    return fail(what);
  };
  if (::fchmod(file.fd, 0644) != 0) return failAndRemove("cannot set the mode of the replacement of");
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(file.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failAndRemove("cannot write the replacement of");
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(file.fd) != 0) return failAndRemove("cannot flush the replacement of");
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) return failAndRemove("cannot close the replacement of");
  if (std::rename(temp.data(), path.c_str()) != 0) return failAndRemove("cannot rename the replacement over");
  // The rename itself lives in the folder: flush that too, or a power cut may undo it.
  std::string folder = fs::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) ::fsync(dir.fd);
  return true;
}

DataFileRead ReadDataFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& why) {
  bytes.clear();
  // Non-blocking: opening a FIFO must not wait for a writer.
  Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) {
    if (errno == ENOENT) return DataFileRead::Missing;
    why = std::string("it cannot be opened: ") + std::strerror(errno);
    return DataFileRead::Unreadable;
  }
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) {
    why = std::string("its size cannot be read: ") + std::strerror(errno);
    return DataFileRead::Unreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
    return DataFileRead::Unreadable;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size > maxBytes) {
    why = "it is " + std::to_string(size) + " bytes; it may hold at most " + std::to_string(maxBytes);
    return DataFileRead::Unreadable;
  }
  // One byte more than its size tells a file that grew while it was read.
  bytes.resize(static_cast<std::size_t>(size) + 1);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(file.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::string("it cannot be read: ") + std::strerror(errno);
      bytes.clear();
      return DataFileRead::Unreadable;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done > size) {
    why = "it changed while it was read";
    bytes.clear();
    return DataFileRead::Unreadable;
  }
  bytes.resize(done);
  return DataFileRead::Read;
}

std::string KeepAside(const std::string& path, std::string* error) {
  // Enough names for any damage a disk can do; past them the file stays where it is.
  constexpr int kMaxKept = 1'000'000;
  for (int n = 1; n <= kMaxKept; ++n) {
    const std::string candidate = path + ".unreadable-" + std::to_string(n);
    if (RenameNoReplace(path.c_str(), candidate.c_str()) == 0) return candidate;
    if (errno == EEXIST) continue;
    if (error) *error = "cannot rename it to " + candidate + ": " + std::strerror(errno);
    return {};
  }
  if (error) *error = "every name up to " + path + ".unreadable-" + std::to_string(kMaxKept) + " is taken";
  return {};
}

}  // namespace platform
