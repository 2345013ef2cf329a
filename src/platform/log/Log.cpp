#include "platform/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {
bool g_stderr = true;
std::FILE* g_file = nullptr;
std::vector<LogCapture*> g_captures;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}
}  // namespace

void Write(LogLevel level, std::string_view text, std::string_view context) {
  for (LogCapture* c : g_captures) c->entries_.push_back({level, std::string(text), std::string(context)});
  auto emit = [&](std::FILE* f) {
    std::fputs(Prefix(level), f);
    std::fwrite(text.data(), 1, text.size(), f);
    if (!context.empty()) {
      std::fputs(" (", f);
      std::fwrite(context.data(), 1, context.size(), f);
      std::fputs(")", f);
    }
    std::fputc('\n', f);
  };
  if (g_stderr) emit(stderr);
  if (g_file) {
    emit(g_file);
    std::fflush(g_file);
  }
}

void Log(std::string_view text) { Write(LogLevel::Info, text, {}); }
void LogWarning(std::string_view text, std::string_view context) { Write(LogLevel::Warning, text, context); }
void LogError(std::string_view text) { Write(LogLevel::Error, text, {}); }

namespace logsink {
void SetStderr(bool on) { g_stderr = on; }
bool OpenFile(const std::string& path) {
  CloseFile();
  if (path.empty()) return true;
  g_file = std::fopen(path.c_str(), "a");
  return g_file != nullptr;
}
void CloseFile() {
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}
}  // namespace logsink

LogCapture::LogCapture() { g_captures.push_back(this); }
LogCapture::~LogCapture() { std::erase(g_captures, this); }

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.level == level) out.push_back(e.text);
  return out;
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const { return Count(text, level) > 0; }

std::size_t LogCapture::Count(std::string_view text, LogLevel level) const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.text == text;
  }));
}

}  // namespace platform
