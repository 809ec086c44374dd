// Opening addresses: only http and https, always as one argument to the opener, never
// through a shell; headless runs only log them.

#include "engine/application/application_url.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/application.h"
#include "platform/build_settings.h"
#include "platform/log.h"

namespace ark {
namespace {

// Checks an address at three stages: how it is judged and turned into a command, how a command is
// started, and what OpenURL does with both. BrowserCommand returns an argument list, or nothing
// along with a reason. SpawnDetached runs such a list without a shell, so characters like $ and ;
// stay plain text. The OpenURL tests switch the desktop session off first, so an accepted address
// is logged and no browser starts. Application settings with shared state, such as quitting and
// quality, are tested at the end.
TEST(BrowserCommand, WebAddressesGoToTheOpenerAsOneArgument) {
  for (const char* url : {"https://store.example.com/details?id=com.arkhauler.game",
                          "HTTP://example.com/a?b=c&d=e", "https://example.com/$(reboot);`id`|x"}) {
    std::string reason;
    const auto argv = BrowserCommand(url, reason);
    ASSERT_TRUE(argv.has_value()) << url << ": " << reason;
    EXPECT_EQ(*argv, (std::vector<std::string>{"xdg-open", url}));
  }
}

TEST(BrowserCommand, OtherSchemesAndUnsafeAddressesAreRefused) {
  // Each address is paired with a part of the reason expected for it, so a refusal on the wrong
  // grounds fails too. One literal is split in two because a hex escape takes in every hex digit
  // after it: the letter a would otherwise become part of the byte before it.
  const std::pair<const char*, const char*> cases[] = {
      {"ftp://example.com/file", "only http and https"},
      {"file:///etc/passwd", "only http and https"},
      {"javascript:alert(1)", "only http and https"},
      {"-https://example.com", "only http and https"},
      {"", "only http and https"},
      {"https://", "no host"},
      {"https:///etc/passwd", "no host"},
      {"https://example.com/a b", "spaces or control characters"},
      {"https://example.com/\n--version", "spaces or control characters"},
      {"https://example.com/\xE2\x80\xAEtxt.exe", "change the direction of text"},
      {"https://example.com/\xE2\x81\xA6"
       "a\xE2\x81\xA9",
       "change the direction of text"},
  };
  for (const auto& [url, why] : cases) {
    std::string reason;
    EXPECT_FALSE(BrowserCommand(url, reason).has_value()) << url;
    EXPECT_NE(reason.find(why), std::string::npos) << url << ": " << reason;
  }
}

TEST(SpawnDetached, ArgumentsArriveVerbatimWithoutAShell) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto dir =
      std::filesystem::temp_directory_path() / ("ark_spawn_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto odd = dir / "a;b $(touch x) *";  // a shell would split and expand this
  ASSERT_TRUE(SpawnDetached({"touch", odd.string()}));
  // The command runs on its own after SpawnDetached returns, so the file is polled for, up to 100
  // times 20 ms, or two seconds.
  for (int i = 0; i < 100 && !std::filesystem::exists(odd); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(std::filesystem::exists(odd));
  // Exactly one entry shows that the name arrived whole: split at its spaces or semicolon, it
  // would have left other files here.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                          std::filesystem::directory_iterator()),
            1);
  std::filesystem::remove_all(dir);
}

TEST(SpawnDetached, AnOpenerThatCannotStartIsReported) {
  LogCapture log;
  // The failure to start must reach the caller as false, with the system's own message in the log.
  EXPECT_FALSE(SpawnDetached({"/nonexistent/opener", "https://example.com"}));
  EXPECT_TRUE(log.ContainsError("Could not start '/nonexistent/opener' (No such file"));
}

TEST(OpenURL, ARefusedAddressIsLoggedEscapedOnOneLine) {
  // Keeps the test from opening a browser, whatever session it is run in.
  SetDesktopSession(false);
  LogCapture log;
  Application::OpenURL("ftp://x\n[info] OpenURL: https://forged.example.com\\");
  // The address holds a newline followed by text that looks like a log entry. Written raw it would
  // pass for a second, genuine line. It comes out as \x0A, and the backslash as \x5C, so that a
  // backslash in an address can't be mistaken for the start of an escape.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text,
            "OpenURL: 'ftp://x\\x0A[info] OpenURL: https://forged.example.com\\x5C' is refused: "
            "only http and https addresses are opened.");
}

TEST(OpenURL, WithoutAWindowTheAddressIsOnlyLoggedAndBadOnesAreRefused) {
  SetDesktopSession(false);
  LogCapture log;
  Application::OpenURL("https://arkhauler.example.com/privacy");
  EXPECT_TRUE(log.Contains("https://arkhauler.example.com/privacy (no window: not opened)"));
  Application::OpenURL("market://details?id=x");
  EXPECT_TRUE(log.ContainsError("'market://details?id=x' is refused: only http and https"));
}

TEST(ApplicationSettings, IdentifierQuitQualityAndSleep) {
  // Starts from a copy of the current settings, so that only the identifier changes.
  BuildSettings settings = BuildSettings::Current();
  settings.application_id = "com.arkhauler.test";
  BuildSettings::Install(settings);
  EXPECT_EQ(Application::identifier(), "com.arkhauler.test");

  // The request is static state that an earlier test may have left set, so it is cleared before
  // and after.
  Application::ResetQuit();
  EXPECT_FALSE(Application::quitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
  Application::ResetQuit();

  // The quality level is shared by the whole process, so it is noted here and put back below.
  const int before = QualitySettings::GetQualityLevel();
  {
    LogCapture log;
    QualitySettings::SetQualityLevel(9);
    // A level beyond the range is brought to the nearest valid one, 9 to 6, and reported as an
    // error.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 6);
    EXPECT_TRUE(log.ContainsError("Quality level 9 is outside 0..6"));
    QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  }
  QualitySettings::SetQualityLevel(before);

  Screen::SetSleepTimeout(Screen::kNeverSleep);
  EXPECT_EQ(Screen::sleepTimeout(), -1);
  Screen::SetSleepTimeout(Screen::kSystemSetting);
}

}  // namespace
}  // namespace ark
