// The engine log: plain messages, warnings with a context, errors. Lines go to
// standard error and to the log file in the data folder; tests capture them.
// Captures record every line. The two sinks write a repeated warning or error
// in full three times, then once at its 10th, 100th, 1000th... time with the
// count; the log file holds at most a limit of bytes, then becomes NAME.1
// (one earlier file is kept) and a new file starts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
  std::string context;
};

void Log(std::string_view text);
void LogWarning(std::string_view text, std::string_view context = {});
void LogError(std::string_view text);

namespace logsink {
// Standard error is on unless a test or tool turns it off.
void SetStderr(bool on);
// Appends to this file from now on; empty path closes it. False, with the
// reason, when it cannot be opened or is not a regular file.
bool OpenFile(const std::string& path, std::string* error = nullptr);
void CloseFile();
inline constexpr std::size_t kDefaultFileLimit = std::size_t{2} << 20;
// The size at which the log file starts over (tests make it small).
void SetFileLimit(std::size_t bytes);
}  // namespace logsink

// Records every line written while it lives (nested captures each see all lines).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  // Texts of one level, in order.
  std::vector<std::string> Texts(LogLevel level = LogLevel::Info) const;
  bool Contains(std::string_view text, LogLevel level = LogLevel::Info) const;
  std::size_t Count(std::string_view text, LogLevel level = LogLevel::Info) const;
  void Clear() { entries_.clear(); }

 private:
  friend void Write(LogLevel, std::string_view, std::string_view);
  std::vector<LogEntry> entries_;
};

}  // namespace platform
