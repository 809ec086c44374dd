#pragma once
// The analytics kit: level progression events, appended as JSON lines to "analytics.jsonl" in
// the game's data directory. Class-level: the game calls it without holding an instance.
//
// Each line: {"time": "2026-01-31T12:00:00.000Z", "status": "Start", "progression": "free",
// "score": 3}. Events sent before Initialize are kept in memory and written, in the order
// they were sent, when Initialize runs.

#include <string>

namespace ark {

enum class ProgressionStatus { Start, Complete, Fail };

class AnalyticsSdk {
 public:
  /// Where the events file goes; the host sets it before the first scene loads. Created when
  /// missing.
  static void SetDirectory(std::string directory);
  /// Starts writing: the kept events first, then every later one as it is sent.
  static void Initialize();
  static bool initialized();
  /// One line per event, written with a single append and flush. A failed write logs an error
  /// (once until a write succeeds again) and the event is lost; the game goes on.
  static void NewProgressionEvent(ProgressionStatus status, const std::string& progression,
                                  int score);
  /// Forgets the directory, the kept events and the initialisation (tests, a restarting host).
  static void Reset();
};

}  // namespace ark
