// The game binary end to end: command line, exit codes, scripts, and values kept across runs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game_process.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

// Each test gets three fresh folders, so its runs share saved values with each other but not with
// another test.
class ProgramTest : public ::testing::Test {
 protected:
  // Blocks until the child ends, so the arguments must lead to an end by themselves. Every run
  // overwrites the output files of the one before, but the returned Outcome holds its own copies.
  Outcome Run(std::vector<std::string> args) { return GameProcess(out, std::move(args)).Wait(); }

  // A headless run of the fixture content with the given script and this test's data dir.
  Outcome RunScript(const std::string& name, const std::string& text) {
    const std::string file = (scripts.path() / name).string();
    // The unnamed stream closes here, before the child process opens the script.
    std::ofstream(file) << text;
    return Run(
        {"--headless", "--content-dir", Fixtures(), "--data-dir", DataDir(), "--script", file});
  }

  static std::string Fixtures() { return std::string(ARK_TEST_FIXTURES) + "/app"; }
  // The same path for all runs of a test, which is what lets a later run find the values of an
  // earlier one.
  std::string DataDir() const { return (data.path() / "saves").string(); }

  TempDir data;
  TempDir scripts;
  TempDir out;
};

TEST_F(ProgramTest, HelpListsTheOptionsAndABadOptionPrintsUsageWithCode2) {
  const Outcome help = Run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  for (const char* option :
       {"--headless", "--scene", "--data-dir", "--content-dir", "--dt", "--seed", "--frames",
        "--script", "--log-level", "--stats", "--screenshot"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;

  // Covers unknown options, values out of range or of the wrong kind, and a script that cannot be
  // opened. The pair --frames and --script is refused as a combination, since /dev/null can be
  // read and 5 is a valid count.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--fly"},
                                              {"--dt", "0"},
                                              {"--dt", "nan"},
                                              {"--frames", "-3"},
                                              {"--log-level", "loud"},
                                              {"--frames", "5", "--script", "/dev/null"},
                                              {"--pref", "coins"},
                                              {"--pref", "=int:5"},
                                              {"--pref", "coins=bool:1"},
                                              {"--pref", "coins=int:many"},
                                              {"--script", "/nonexistent/scenario.txt"}}) {
    const Outcome outcome = Run(bad);
    EXPECT_EQ(outcome.exit_code, 2) << bad[0];
    EXPECT_NE(outcome.err.find("Usage:"), std::string::npos) << bad[0] << ": " << outcome.err;
  }
}

TEST_F(ProgramTest, ShippedGameRunsFixedFramesHeadlessAndReportsStats) {
  // No content directory is given, so this runs the game's own content and not the fixtures.
  const Outcome outcome =
      Run({"--headless", "--frames", "120", "--stats", "--data-dir", DataDir(), "--seed", "1"});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  // The whole of standard output must be this one line. Log messages are looked for on standard
  // error instead.
  EXPECT_TRUE(
      std::regex_match(outcome.out, std::regex("frames=120 wall_us=[0-9]+ per_frame_us=[0-9.]+\n")))
      << outcome.out;
  EXPECT_NE(outcome.err.find("is open"), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.err.find("build settings"), std::string::npos) << outcome.err;
}

TEST_F(ProgramTest, ALevelStartedPastTheStartUpSceneWritesItsAnalyticsStart) {
  const Outcome outcome = Run({"--headless", "--scene", "GamePlay", "--level", "2", "--frames",
                               "30", "--data-dir", DataDir(), "--seed", "1"});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  // The analytics file lies in the data directory, so the events are from this run alone.
  const std::string events = ReadAll(std::filesystem::path(DataDir()) / "analytics.jsonl");
  EXPECT_NE(events.find("Start"), std::string::npos) << events;
  EXPECT_NE(events.find("challange"), std::string::npos) << events;
}

TEST_F(ProgramTest, StoredValuesSurviveARestartAndAMalformedScriptRunsNothing) {
  const Outcome first = RunScript("set.txt",
                                  "set-pref coins int 250\n"
                                  "set-pref name text \"Ann Lee\"\n"
                                  "set-pref volume float 0.75\n"
                                  "frames 2\n");
  ASSERT_EQ(first.exit_code, 0) << first.err;

  const Outcome malformed =
      RunScript("bad.txt", "set-pref coins int 9\nframes many\n\njump high\n");
  EXPECT_EQ(malformed.exit_code, 2);
  const std::string bad = (scripts.path() / "bad.txt").string();
  EXPECT_NE(malformed.err.find("script " + bad + ":2: 'frames' needs a whole number"),
            std::string::npos)
      << malformed.err;
  EXPECT_NE(malformed.err.find("script " + bad + ":4: unknown command 'jump'"), std::string::npos);

  // A new process on the same data directory. Finding 250 shows both that the values were kept and
  // that the malformed script wrote nothing.
  const Outcome second = RunScript("expect.txt",
                                   "expect-pref coins 250\n"
                                   "expect-pref name \"Ann Lee\"\n"
                                   "expect-pref volume 0.75\n");
  EXPECT_EQ(second.exit_code, 0) << second.err;

  // A failed expectation ends with code 1, while a script that cannot be parsed ends with 2.
  const Outcome wrong = RunScript("wrong.txt", "frames 1\nexpect-pref coins 251\nquit\n");
  EXPECT_EQ(wrong.exit_code, 1);
  const std::string file = (scripts.path() / "wrong.txt").string();
  EXPECT_NE(wrong.err.find("script " + file + ":2: expected coins = 251 but found 250 (int)\n"),
            std::string::npos)
      << wrong.err;
}

TEST_F(ProgramTest, PrefLogAppendsOneLinePerCommittedWriteAndNoneForValuesKeptInMemory) {
  const std::string log = (out.path() / "acknowledged.jsonl").string();
  const std::string file = (scripts.path() / "writes.txt").string();
  // The name holds escaped quotes, so the log has to escape them again to stay valid JSON. 0.1 has
  // no exact float form and must still be logged as 0.1.
  std::ofstream(file) << "set-pref name text \"Ann \\\"the\\\" Lee\"\nset-pref volume float 0.1\n"
                         "expect-pref coins 5\n";
  // The arguments that both runs share. The data directory is added to each copy, as it is the
  // only difference between them.
  const std::vector<std::string> run = {"--headless", "--content-dir", Fixtures(),    "--script",
                                        file,         "--pref",        "coins=int:5", "--pref-log",
                                        log};
  std::vector<std::string> args = run;
  args.insert(args.end(), {"--data-dir", DataDir()});
  const Outcome first = Run(args);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  // Coins comes first: --pref is applied before the script's own writes, and the script can
  // already expect it.
  const std::string lines =
      "{\"key\":\"coins\",\"kind\":\"int\",\"value\":5}\n"
      "{\"key\":\"name\",\"kind\":\"text\",\"value\":\"Ann \\\"the\\\" Lee\"}\n"
      "{\"key\":\"volume\",\"kind\":\"float\",\"value\":0.1}\n";
  EXPECT_EQ(ReadAll(log), lines);

  // A data directory that cannot hold the store: values live in memory, nothing is acknowledged.
  const std::string not_a_directory = (data.path() / "plain-file").string();
  // A plain file where the data directory should be, so no store can be created there.
  std::ofstream(not_a_directory) << "x";
  args = run;
  args.insert(args.end(), {"--data-dir", not_a_directory});
  const Outcome in_memory = Run(args);
  // The run still succeeds: the script's expectation of 5 coins is met from memory.
  ASSERT_EQ(in_memory.exit_code, 0) << in_memory.err;
  EXPECT_EQ(ReadAll(log), lines);  // appended to, never truncated: nothing new

  // A log that cannot be opened ends the run with code 2, the same as a bad option.
  const Outcome unwritable = Run({"--headless", "--content-dir", Fixtures(), "--data-dir",
                                  DataDir(), "--frames", "1", "--pref-log", "/nonexistent/log"});
  EXPECT_EQ(unwritable.exit_code, 2);
  EXPECT_NE(unwritable.err.find("--pref-log: cannot open /nonexistent/log for appending"),
            std::string::npos)
      << unwritable.err;
}

TEST_F(ProgramTest, AdsVariablesReplaceTheConfigurationAndBadOnesAreReported) {
  const std::string file = (scripts.path() / "ads.txt").string();
  // The script does the checking: the failed load shows that the pattern variable took effect, and
  // the error line that the bad video time was reported. The exit code carries the verdict.
  std::ofstream(file) << "wait-until log info \"failed to load\" 5\n"
                         "expect-log error \"ARK_ADS_VIDEO_SECONDS takes seconds (above 0)\"\n";
  // Set in the test's own process, because GameProcess copies its environment for the child when
  // it starts. They are removed after the run so that later tests do not inherit them.
  setenv("ARK_ADS_LOAD_PATTERN", "-", 1);
  setenv("ARK_ADS_VIDEO_SECONDS", "0", 1);
  const Outcome outcome = Run({"--headless", "--data-dir", DataDir(), "--scene", "GamePlay",
                               "--level", "1", "--script", file});
  unsetenv("ARK_ADS_LOAD_PATTERN");
  unsetenv("ARK_ADS_VIDEO_SECONDS");
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
}

TEST_F(ProgramTest, TerminateSignalEndsAnEndlessRunWithCode0) {
  // Started directly and not through Run, because the signal has to be sent between the start and
  // the wait. With neither --frames nor --script nothing else ends this run.
  GameProcess game(out,
                   {"--headless", "--content-dir", Fixtures(), "--data-dir", DataDir(), "--stats"});
  // Wait until the first scene is open, so the signal arrives while frames run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Reads the growing error file every 20 ms. After 20 s it stops waiting and sends the signal
  // anyway, so a scene that never opens does not hold the test in this loop.
  while (game.err().find("is open") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(game.pid(), SIGTERM);
  const Outcome outcome = game.Wait();
  // Wait would report 128 + 15 = 143 if the signal had killed the process, so 0 shows that the
  // game caught it and left in order.
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  // The statistics are printed on this way out too.
  EXPECT_EQ(outcome.out.rfind("frames=", 0), 0u) << outcome.out;
}

}  // namespace
}  // namespace ark
