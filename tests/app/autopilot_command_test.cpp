// How an autopilot run is asked for: the --autopilot and --timeout options and the script's
// autoplay command.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script_parser.h"

namespace ark {
namespace {

// Puts the program name in front as argv[0]. An empty result means the options were accepted;
// otherwise it holds the exit code.
std::optional<int> Parse(std::vector<const char*> args, Options& options) {
  args.insert(args.begin(), "ark-hauler");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), options);
}

TEST(AutopilotOptions, TimeoutDefaultsToFiveMinutesAndMustBePositive) {
  Options options;
  ASSERT_EQ(Parse({"--autopilot"}, options), std::nullopt);
  EXPECT_TRUE(options.autopilot);
  EXPECT_EQ(options.timeout, 300);
  ASSERT_EQ(Parse({"--autopilot", "--timeout", "42.5"}, options), std::nullopt);
  EXPECT_EQ(options.timeout, 42.5);

  // Keeps the expected complaints about refused options out of the test's own output.
  testing::internal::CaptureStderr();
  // "nan" needs its own case because every ordered comparison with NaN is false, so a plain `<= 0`
  // check would let it through. The last case is refused for its combination: an autopilot run
  // can't also have a fixed number of frames.
  for (const std::vector<const char*>& refused : {std::vector<const char*>{"--timeout", "0"},
                                                  {"--timeout", "-3"},
                                                  {"--timeout", "nan"},
                                                  {"--autopilot", "--frames", "10"}}) {
    Options bad;
    EXPECT_EQ(Parse(refused, bad), 2) << refused[0] << " " << refused[1];
  }
  testing::internal::GetCapturedStderr();
}

TEST(AutopilotScript, AutoplayTakesAnOptionalPositiveTimeout) {
  std::vector<ScriptError> errors;
  const Script script = ParseScript("autoplay\nautoplay 90\n", "test.script", errors);
  ASSERT_TRUE(errors.empty());
  ASSERT_EQ(script.commands.size(), 2u);
  // Without an argument the timeout stays empty instead of being filled with a default by the
  // parser.
  EXPECT_EQ(std::get<script::Autoplay>(script.commands[0].action).timeout, std::nullopt);
  EXPECT_EQ(std::get<script::Autoplay>(script.commands[1].action).timeout, 90);

  const struct {
    const char* line;
    const char* message;
  } bad[] = {
      {"autoplay 0", "'autoplay' needs a timeout above 0 seconds, not '0'"},
      {"autoplay soon", "'autoplay' needs a number of seconds (0 to 604800), not 'soon'"},
      {"autoplay 1 2", "'autoplay' was given 2 arguments; write autoplay [TIMEOUT]"},
  };
  for (const auto& c : bad) {
    // Emptied for each line, so the single error counted below belongs to this line alone.
    errors.clear();
    // A refused line must leave no half-built command behind.
    EXPECT_TRUE(ParseScript(c.line, "test.script", errors).commands.empty()) << c.line;
    ASSERT_EQ(errors.size(), 1u) << c.line;
    EXPECT_EQ(errors[0].message, c.message);
  }
}

}  // namespace
}  // namespace ark
