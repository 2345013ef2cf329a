// The engine log: plain messages, warnings with a context, errors. Lines go to
// standard error and to the log file in the data folder; tests capture them.
#pragma once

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
// Appends to this file from now on; empty path closes it.
bool OpenFile(const std::string& path);
void CloseFile();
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
