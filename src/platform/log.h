#pragma once
// Diagnostic log with two levels. The host installs where lines go (a console, a file, or a
// capture in tests); game code only writes lines.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ark {

enum class LogLevel { Info = 0, Error = 1 };

/// Receives every log line at or above the active level.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view line) = 0;
};

class Log {
 public:
  static void Info(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  /// Installs the sink that receives lines; nullptr restores the console sink.
  static void SetSink(LogSink* sink);
  static void SetLevel(LogLevel minimum);
  static LogLevel Level();
};

/// Records every line while alive and restores the previous sink when destroyed; for tests and
/// for the scenario runner's log expectations.
class LogCapture : public LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(LogLevel level, std::string_view line) override;
  /// Forward captured lines to the sink that was installed before, too.
  void SetPassThrough(bool on) { pass_through_ = on; }
  /// Keeps at least the last `lines` lines (and at most twice as many), dropping older ones, so
  /// that a long run does not grow without end; 0, the default, keeps every line.
  void SetLimit(std::size_t lines) { limit_ = lines; }

  const std::vector<Line>& Lines() const { return lines_; }
  /// Lines captured so far, dropped ones included: Lines() holds the last of them.
  std::size_t written() const { return written_; }
  bool Contains(std::string_view fragment) const;
  bool ContainsError(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  LogSink* previous_ = nullptr;
  bool pass_through_ = false;
  std::size_t limit_ = 0;
  std::size_t written_ = 0;
};

}  // namespace ark
