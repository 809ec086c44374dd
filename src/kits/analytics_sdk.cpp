/*
 * Appends progression events to a file, one JSON line each, and holds back those sent before
 * initialisation. State() owns the directory, the flags and the kept events that all methods
 * share. NewProgressionEvent either passes an event to Write or queues it, and Initialize drains
 * the queue in order of arrival. The directory has to be set before the first write, or that event
 * is lost.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "kits/analytics_line.h"
#include "platform/analytics.h"
#include "platform/log.h"

namespace ark {
namespace {

struct AnalyticsState {
  std::string directory;
  bool initialized = false;
  bool write_failing = false;  // an error has been logged and no write has succeeded since
  std::vector<AnalyticsEvent> kept;
};

AnalyticsState& State() {
  // Built on first use, so a call made during static initialisation finds it constructed.
  static AnalyticsState state;
  return state;
}

std::filesystem::path EventsFile() {
  return std::filesystem::path(State().directory) / "analytics.jsonl";
}

// The reason the line could not be appended; empty when it was. One write() of the whole line
// on an O_APPEND descriptor: nothing is buffered in the process, and lines never interleave.
std::string Append(const std::string& line) {
  if (State().directory.empty()) return "no data directory was set";
  // The error can be dropped: if the directory is really absent, open() fails next and its errno
  // gives the reason.
  std::error_code ignored;
  std::filesystem::create_directories(State().directory, ignored);
  const int fd = ::open(EventsFile().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  const std::string text = line + "\n";
  const ssize_t written = ::write(fd, text.data(), text.size());
  std::string why;
  if (written < 0)
    why = std::strerror(errno);
  else if (static_cast<std::size_t>(written) != text.size())
    why = "the line was written in part";
  ::close(fd);
  return why;
}

void Write(const AnalyticsEvent& event) {
  const std::string why = Append(AnalyticsLine(event));
  AnalyticsState& state = State();
  if (why.empty()) {
    state.write_failing = false;
    return;
  }
  // Only the first failure of a run is logged. Fail, fail, success, fail gives two log entries.
  if (state.write_failing) return;
  state.write_failing = true;
  Log::Error("analytics: cannot append to " + EventsFile().string() + " (" + why + "); the " +
             ProgressionStatusName(event.status) +
             " event is lost and later failures are not reported until a write succeeds.");
}

}  // namespace

void AnalyticsSdk::SetDirectory(std::string directory) {
  State().directory = std::move(directory);
}

void AnalyticsSdk::Initialize() {
  AnalyticsState& state = State();
  if (state.initialized) return;
  // Set before the queue is drained, so a repeated call returns at once and cannot write the kept
  // events twice.
  state.initialized = true;
  if (!state.kept.empty())
    Log::Info("analytics: initialised; writing " + std::to_string(state.kept.size()) +
              " event(s) sent before initialisation.");
  std::vector<AnalyticsEvent> kept = std::move(state.kept);
  // A moved-from vector has no specified content, so it is emptied explicitly.
  state.kept.clear();
  for (const AnalyticsEvent& event : kept) Write(event);
}

bool AnalyticsSdk::initialized() {
  return State().initialized;
}

void AnalyticsSdk::NewProgressionEvent(ProgressionStatus status, const std::string& progression,
                                       int score) {
  // The time is taken here, so a kept event reports when it was sent and not when it was written.
  AnalyticsEvent event{std::chrono::system_clock::now(), status, progression, score};
  AnalyticsState& state = State();
  if (state.initialized) {
    Write(event);
    return;
  }
  Log::Info(std::string("analytics: not initialised yet; the ") + ProgressionStatusName(status) +
            " event is kept and written once it is.");
  state.kept.push_back(std::move(event));
}

void AnalyticsSdk::Reset() {
  // Drops kept events unwritten and forgets the directory too, so SetDirectory and Initialize are
  // both needed again.
  State() = AnalyticsState{};
}

}  // namespace ark
