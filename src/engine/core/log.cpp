/*
 * Sends log lines at or above a minimum level to one active sink, which is the console until
 * another is set. A capture makes itself the active sink while it lives and puts the earlier one
 * back at its end, so nested captures must end in reverse order of creation. Sinks are held by
 * plain pointer and must outlive their use.
 */
#include "platform/log.h"

#include <cstdio>

namespace ark {
namespace {

class ConsoleSink : public LogSink {
 public:
  void Write(LogLevel level, std::string_view line) override {
    // The length is passed along because a string_view need not end in a zero byte.
    std::fprintf(stderr, "[%s] %.*s\n", level == LogLevel::Error ? "error" : "info",
                 static_cast<int>(line.size()), line.data());
  }
};

ConsoleSink console_sink;
LogSink* active_sink = &console_sink;
LogLevel minimum_level = LogLevel::Info;

}  // namespace

void Log::Info(std::string_view line) {
  Write(LogLevel::Info, line);
}
void Log::Error(std::string_view line) {
  Write(LogLevel::Error, line);
}

void Log::Write(LogLevel level, std::string_view line) {
  if (level >= minimum_level) active_sink->Write(level, line);
}

void Log::SetSink(LogSink* sink) {
  active_sink = sink ? sink : &console_sink;
}
void Log::SetLevel(LogLevel minimum) {
  minimum_level = minimum;
}
LogLevel Log::Level() {
  return minimum_level;
}

LogCapture::LogCapture() : previous_(active_sink) {
  active_sink = this;
}
LogCapture::~LogCapture() {
  active_sink = previous_;
}

void LogCapture::Write(LogLevel level, std::string_view line) {
  // Trimming in blocks avoids shifting the list for each line: with a limit of 100, the 201st line
  // first drops the oldest 100, leaving 101.
  if (limit_ > 0 && lines_.size() >= 2 * limit_)
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(limit_));
  lines_.push_back({level, std::string(line)});
  ++written_;
  if (pass_through_) previous_->Write(level, line);
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (const Line& line : lines_)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::ContainsError(std::string_view fragment) const {
  for (const Line& line : lines_)
    if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace ark
