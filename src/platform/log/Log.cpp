/*
 * Sends each message through Write, which first records it in the live captures and then formats
 * one line for standard error and the log file. Repeated warnings and errors are thinned out
 * between those two stages, so captures see more than the sinks do. The open file, its size and
 * its limit sit in g_log; a null handle there means that no file is written.
 */
#include "platform/log/Log.h"

#include "platform/log/Guarded.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace platform {
namespace {
bool g_stderr = true;
// Not owned: each capture enters itself on construction and leaves on destruction.
std::vector<LogCapture*> g_captures;

struct LogFile {
  std::FILE* file = nullptr;
  std::string path;
  // Includes what the file held when it was opened, so the limit covers earlier runs too.
  std::size_t bytes = 0;
  std::size_t limit = logsink::kDefaultFileLimit;
} g_log;

// How often each warning or error text has been written to the sinks.
std::unordered_map<std::string, std::uint64_t> g_repeats;
constexpr std::size_t kMaxTrackedTexts = 512;
constexpr std::uint64_t kWrittenInFull = 3;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}

// Strips trailing zeros: 1000 ends at 1 and passes, 120 ends at 12 and fails, and 0 fails as well.
bool PowerOfTen(std::uint64_t n) {
  while (n >= 10 && n % 10 == 0) n /= 10;
  return n == 1;
}

// Opens `path` for appending without blocking on a FIFO; only a regular file will do.
std::FILE* OpenRegularForAppend(const std::string& path, std::string& why) {
  // lstat looks at the name itself, so a symbolic link is refused even when it leads to a regular
  // file. A failing lstat is no error here, since open creates a missing file.
  struct stat before {};
  if (::lstat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
    why = "it is not a regular file";
    return nullptr;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  // Asked again of the open descriptor, because the name may have come to mean something else
  // since lstat.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, O_APPEND);
  std::FILE* f = ::fdopen(fd, "a");
  if (!f) {
    // Read before close, which may change errno.
    why = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  g_log.bytes = static_cast<std::size_t>(st.st_size);
  return f;
}

void WriteLine(std::FILE* f, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), f);
  // Only the log file counts towards the limit; lines for standard error pass through here too.
  if (f == g_log.file) g_log.bytes += line.size();
}

// A full log file becomes NAME.1 (replacing the one before) and a new file
// starts; when that cannot be done the file ends with a line saying so.
void RotateLogFile() {
  const std::string old = g_log.path + ".1";
  std::fclose(g_log.file);
  g_log.file = nullptr;
  std::string why;
  if (std::rename(g_log.path.c_str(), old.c_str()) == 0) {
    g_log.file = OpenRegularForAppend(g_log.path, why);
    if (g_log.file) {
      WriteLine(g_log.file, "(the lines before this one are in " + old + ")\n");
      return;
    }
  } else {
    why = std::strerror(errno);
  }
  // g_log.file stays null on this path, so later calls to Write skip the file.
  if (std::FILE* f = std::fopen(g_log.path.c_str(), "a")) {
    std::fputs(("(the log file is full and cannot be renamed to " + old + ": " + why +
                "; later lines go to standard error only)\n").c_str(),
               f);
    std::fclose(f);
  }
}

}  // namespace

void Write(LogLevel level, std::string_view text, std::string_view context) {
  // Done before the early return and the thinning below, so a capture works with both sinks off
  // and gets every repeat.
  for (LogCapture* c : g_captures) c->entries_.push_back({level, std::string(text), std::string(context)});
  if (!g_stderr && !g_log.file) return;

  std::string line = Prefix(level);
  line += text;
  if (!context.empty()) {
    line += " (";
    line += context;
    line += ")";
  }
  // A warning or an error that repeats (a failure retried every frame) is
  // written in full a few times, then once at each power of ten.
  if (level != LogLevel::Info) {
    // Bounds the table: a new text arriving when 512 are tracked empties it, and every count
    // starts again. A text already in the table does not cause that.
    if (g_repeats.size() >= kMaxTrackedTexts && !g_repeats.contains(line)) g_repeats.clear();
    // The key is the line with prefix and context but without the count note, which is added
    // afterwards; otherwise the repeats would not match.
    const std::uint64_t n = ++g_repeats[line];
    if (n > kWrittenInFull && !PowerOfTen(n)) return;
    if (n == kWrittenInFull) line += " [3 times; from now on written at the 10th, 100th, 1000th... time]";
    else if (n > kWrittenInFull) line += " [" + std::to_string(n) + " times]";
  }
  line += '\n';
  if (g_stderr) WriteLine(stderr, line);
  if (g_log.file) {
    // Rotates before writing, so a line is never split over two files: at 90 bytes of a limit of
    // 100, a 20-byte line goes to the new file. An empty file is not rotated, even for a line
    // longer than the limit.
    if (g_log.bytes + line.size() > g_log.limit && g_log.bytes > 0) RotateLogFile();
    if (g_log.file) {
      WriteLine(g_log.file, line);
      // Hands each line to the system at once, so it survives a crash of the process.
      std::fflush(g_log.file);
    }
  }
}

void Log(std::string_view text) { Write(LogLevel::Info, text, {}); }
void LogWarning(std::string_view text, std::string_view context) { Write(LogLevel::Warning, text, context); }
void LogError(std::string_view text) { Write(LogLevel::Error, text, {}); }

void LogFailure(std::string_view who, const char* what) {
  std::string text(who);
  text += " failed";
  if (what) {
    text += ": ";
    text += what;
  }
  LogError(text);
}

namespace logsink {
void SetStderr(bool on) { g_stderr = on; }
bool OpenFile(const std::string& path, std::string* error) {
  // The old file is closed even if the new one then fails to open. This also clears the repeat
  // counts, so a new file gets its first warnings in full.
  CloseFile();
  if (path.empty()) return true;
  std::string why;
  g_log.path = path;
  g_log.file = OpenRegularForAppend(path, why);
  if (!g_log.file) {
    if (error) *error = why;
    return false;
  }
  if (g_log.bytes >= g_log.limit) RotateLogFile();
  return true;
}
void CloseFile() {
  if (g_log.file) std::fclose(g_log.file);
  g_log.file = nullptr;
  g_repeats.clear();
}
void SetFileLimit(std::size_t bytes) { g_log.limit = bytes; }
}  // namespace logsink

LogCapture::LogCapture() { g_captures.push_back(this); }
LogCapture::~LogCapture() { std::erase(g_captures, this); }

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.level == level) out.push_back(e.text);
  return out;
}

// Compares whole texts: a part of a message does not match, and the context is not looked at.
bool LogCapture::Contains(std::string_view text, LogLevel level) const { return Count(text, level) > 0; }

std::size_t LogCapture::Count(std::string_view text, LogLevel level) const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.text == text;
  }));
}

}  // namespace platform
