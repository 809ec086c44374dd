/*
 * Checks an analytics sink that appends each progression event as one JSON line to analytics.jsonl
 * in a chosen directory. The fixture points it at a temporary directory, and tests send events and
 * read the file back from disk. The sink's state is static, so it is reset before and after each
 * test.
 */
#include "platform/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "platform/log.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AnalyticsSdk::Reset();
    AnalyticsSdk::SetDirectory(dir.path().string());
  }
  void TearDown() override { AnalyticsSdk::Reset(); }

  // Reads the file afresh on each call; a file that does not exist yet gives an empty list. A
  // malformed line fails the test, and parsing with exceptions off then yields a discarded value
  // instead of throwing.
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dir.path() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      EXPECT_TRUE(nlohmann::json::accept(line)) << line;
      lines.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return lines;
  }

  TempDir dir;
  LogCapture log;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithItsFields) {
  AnalyticsSdk::Initialize();
  // A quote, a backslash, a newline, a tab, a control character and a two-byte UTF-8 letter. An
  // unescaped newline would split the record over two lines.
  const std::string awkward = "chal\"lange\\\n\t\x01 \xC3\xA9";
  AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Start, "free", 0);
  AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Complete, awkward, 27);
  // 0xFF can't occur in UTF-8. The event must still produce a valid line with its status and
  // score; how the text itself is repaired is left open.
  AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Fail, "bad \xFF utf8", -3);

  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (const auto& line : lines) {
    ASSERT_TRUE(line.is_object());
    EXPECT_EQ(line.size(), 4u);
    EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), iso)) << line["time"];
  }
  EXPECT_EQ(lines[0]["status"], "Start");
  EXPECT_EQ(lines[0]["progression"], "free");
  EXPECT_EQ(lines[0]["score"], 0);
  EXPECT_EQ(lines[1]["status"], "Complete");
  EXPECT_EQ(lines[1]["progression"], awkward);
  EXPECT_EQ(lines[1]["score"], 27);
  EXPECT_EQ(lines[2]["status"], "Fail");
  EXPECT_EQ(lines[2]["score"], -3);
  EXPECT_FALSE(log.ContainsError("analytics"));
}

TEST_F(AnalyticsTest, EventsBeforeInitializeAreKeptAndWrittenInOrderOnce) {
  AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Start, "challange", 4);
  AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Fail, "challange", 4);
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(log.Contains("not initialised yet"));

  AnalyticsSdk::Initialize();
  EXPECT_TRUE(log.Contains("writing 2 event(s)"));
  AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Complete, "challange", 5);
  AnalyticsSdk::Initialize();  // a second call writes nothing again

  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["status"], "Start");
  EXPECT_EQ(lines[1]["status"], "Fail");
  EXPECT_EQ(lines[2]["status"], "Complete");
  EXPECT_EQ(lines[2]["score"], 5);
}

TEST_F(AnalyticsTest, FailingWritesLogOneErrorUntilAWriteSucceeds) {
  // A regular file where the directory should be: every append fails.
  const auto blocker = dir.path() / "blocker";
  // The temporary stream closes at the end of the statement, leaving an ordinary file at that
  // path.
  std::ofstream(blocker) << "x";
  AnalyticsSdk::SetDirectory(blocker.string());
  AnalyticsSdk::Initialize();
  AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Start, "free", 1);
  AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Start, "free", 2);
  auto errors = [&] {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.level == LogLevel::Error;
    return n;
  };
  // Two writes failed but only the first is reported, which keeps a lasting fault from flooding
  // the log.
  EXPECT_EQ(errors(), 1);
  EXPECT_TRUE(log.ContainsError("blocker"));

  // None of these three levels exists yet; the write has to create them.
  AnalyticsSdk::SetDirectory((dir.path() / "created" / "on" / "demand").string());
  AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Complete, "free", 3);
  std::ifstream written(dir.path() / "created" / "on" / "demand" / "analytics.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(written, line));
  EXPECT_EQ(nlohmann::json::parse(line)["score"], 3);

  AnalyticsSdk::SetDirectory(blocker.string());
  AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Fail, "free", 4);
  // The successful write in between ends the silence, so this failure is logged as the second
  // error.
  EXPECT_EQ(errors(), 2);
}

}  // namespace
}  // namespace ark
