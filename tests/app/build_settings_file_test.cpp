/*
 * Writes small configuration files to a temporary folder, reads them with a faked environment and
 * checks both the settings and the list of errors that come back. The shipped configuration goes
 * through the same reader. Together the cases fix the order of precedence: a valid variable wins
 * over the file, and the file over the default. A value that does not fit is reported and leaves
 * the one below it in force. Errors are gathered in a vector that the caller owns and clears
 * between reads.
 */
#include "app/build_settings_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>

#include "support/temp_dir.h"

namespace ark {
namespace {

// The returned function owns the map, so it may outlive the call. A name not in the map gives
// nullopt, which differs from a variable that is set to an empty text.
EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
}

// The name is fixed, so a second call with the same folder replaces the first text. The unnamed
// stream closes at the end of its statement, so the text is on disk before a reader opens the
// path.
std::filesystem::path WriteFile(const TempDir& dir, const std::string& text) {
  const auto path = dir.path() / "config.toml";
  std::ofstream(path) << text;
  return path;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// The environment is empty, so the values can come only from the shipped file and not from the
// machine that runs the test.
TEST(BuildSettingsFile, ShippedConfigurationHasEveryKeyAndADevelopmentAdKey) {
  std::vector<std::string> errors;
  const BuildSettings s = ReadBuildSettings(std::filesystem::path(ARK_CONTENT_DIR) / "config.toml",
                                            FakeEnvironment({}), errors);
  EXPECT_TRUE(errors.empty()) << Joined(errors);
  // regex_match has to cover the whole text, so a key that is longer or shorter than 86 characters
  // fails.
  EXPECT_TRUE(std::regex_match(s.ad_sdk_key, std::regex("[A-Za-z0-9_-]{86}")));
  EXPECT_NE(s.ad_sdk_key.find("DEV"), std::string::npos);
  EXPECT_EQ(s.application_id, "com.arkhauler.game");
  for (const std::string* value : {&s.rewarded_unit_id, &s.developer_id, &s.store_url_prefix,
                                   &s.privacy_policy_url, &s.world_clock_url})
    EXPECT_FALSE(value->empty());
}

// Keeps the shipped [ads] table in step with the defaults in AdSimulation: changing one without
// the other fails here. The comparison is exact, for the numbers too.
TEST(BuildSettingsFile, ShippedAdsTableStatesTheSimulationDefaults) {
  std::vector<std::string> errors;
  const BuildSettings s = ReadBuildSettings(std::filesystem::path(ARK_CONTENT_DIR) / "config.toml",
                                            FakeEnvironment({}), errors);
  const AdSimulation defaults;
  EXPECT_EQ(s.ads.load_seconds, defaults.load_seconds);
  EXPECT_EQ(s.ads.video_seconds, defaults.video_seconds);
  EXPECT_EQ(s.ads.fill_rate, defaults.fill_rate);
  EXPECT_EQ(s.ads.reward_order, defaults.reward_order);
  EXPECT_EQ(s.ads.revenue, defaults.revenue);
}

TEST(BuildSettingsFile, AdsTableAndItsVariablesSetTheSimulationAndBadValuesKeepTheDefault) {
  TempDir dir;
  // All seven required keys are present, so the errors counted below come from the [ads] table and
  // the variables alone.
  const auto file =
      WriteFile(dir,
                "ad_sdk_key = \"k\"\nrewarded_unit_id = \"u\"\ndeveloper_id = \"d\"\n"
                "store_url_prefix = \"s\"\nprivacy_policy_url = \"p\"\n"
                "world_clock_url = \"w\"\napplication_id = \"a\"\n"
                "[ads]\nload_seconds = 2\nload_pattern = \"--+\"\nvideo_seconds = 0.5\n"
                "reward_order = \"hidden-then-reward\"\nfill_rate = 3\n"
                "latency = 1\ndisplay_pattern = [1]\n");
  std::vector<std::string> errors;
  const BuildSettings s = ReadBuildSettings(file,
                                            FakeEnvironment({{"ARK_ADS_VIDEO_SECONDS", "1.5"},
                                                             {"ARK_ADS_DISPLAY_PATTERN", "+-"},
                                                             {"ARK_ADS_SEED", "-4"}}),
                                            errors);
  EXPECT_EQ(s.ads.load_seconds, 2.0f);
  EXPECT_EQ(s.ads.load_pattern, "--+");
  EXPECT_EQ(s.ads.video_seconds, 1.5f);  // the variable wins over the file
  // The file's array is reported as an error, yet the variable still sets the pattern.
  EXPECT_EQ(s.ads.display_pattern, "+-");
  EXPECT_EQ(s.ads.reward_order, RewardOrder::HiddenThenReward);
  EXPECT_EQ(s.ads.fill_rate, AdSimulation{}.fill_rate);
  // The file gives no seed, so refusing the variable leaves the default.
  EXPECT_EQ(s.ads.seed, AdSimulation{}.seed);
  const std::string all = Joined(errors);
  // One error each for the file's fill_rate, latency and display_pattern, and one for the seed
  // variable.
  ASSERT_EQ(errors.size(), 4u) << all;
  EXPECT_NE(all.find("[ads] key 'fill_rate' takes a share from 0 to 1, not '3'; the default stays"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("[ads] key 'latency' is not a setting of the ad network"), std::string::npos);
  EXPECT_NE(all.find("[ads] key 'display_pattern' takes a number or a text"), std::string::npos);
  EXPECT_NE(all.find("ARK_ADS_SEED takes a whole number from 0 to 4294967295, not '-4'; the "
                     "file's value stays"),
            std::string::npos)
      << all;
}

TEST(BuildSettingsFile, EnvironmentReplacesKeysEvenWhenTheFileLacksThem) {
  TempDir dir;
  const auto file = WriteFile(dir, "ad_sdk_key = \"from-file\"\napplication_id = \"com.file\"\n");
  std::vector<std::string> errors;
  // The file holds two of the seven required keys and the environment adds a third,
  // rewarded_unit_id. That leaves four to report.
  const BuildSettings s = ReadBuildSettings(
      file, FakeEnvironment({{"ARK_AD_SDK_KEY", "from-env"}, {"ARK_REWARDED_UNIT_ID", "unit-env"}}),
      errors);
  EXPECT_EQ(s.ad_sdk_key, "from-env");
  EXPECT_EQ(s.rewarded_unit_id, "unit-env");
  EXPECT_EQ(s.application_id, "com.file");
  // Missing in the file and not replaced: the four other keys are reported, the replaced not.
  EXPECT_EQ(errors.size(), 4u) << Joined(errors);
  EXPECT_EQ(Joined(errors).find("rewarded_unit_id"), std::string::npos);
}

TEST(BuildSettingsFile, TheSceneObjectLimitIsAWholeNumberAboveZeroWhenGiven) {
  struct Case {
    const char* text;
    int limit;
    bool reported;
  };
  // Each row has the file's text, the limit that results and whether the key is reported. A
  // missing key is no error, while 1e9 is refused because TOML reads it as a float, not an
  // integer.
  const Case cases[] = {{"", 200000, false},
                        {"scene_object_limit = 5000\n", 5000, false},
                        {"scene_object_limit = 0\n", 200000, true},
                        {"scene_object_limit = \"many\"\n", 200000, true},
                        {"scene_object_limit = 1e9\n", 200000, true}};
  TempDir dir;
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    const BuildSettings s = ReadBuildSettings(WriteFile(dir, c.text), FakeEnvironment({}), errors);
    EXPECT_EQ(s.scene_object_limit, c.limit) << c.text;
    // The required keys are missing in every row, so the error list is never empty. Only the
    // quoted name of this key tells whether it was reported.
    EXPECT_EQ(Joined(errors).find("'scene_object_limit'") != std::string::npos, c.reported)
        << c.text << Joined(errors);
  }
}

TEST(BuildSettingsFile, ProblemsNameFileAndKeyButNeverTheValue) {
  TempDir dir;
  const std::string secret = "SECRET-KEY-VALUE";
  // The secret stands once under a valid key and once under a misspelt one, so the unknown-key
  // error has a value it could leak. The number 42 is a value of the wrong type.
  const auto file = WriteFile(dir,
                              "ad_sdk_key = 42\n"
                              "rewarded_unit_id = \"" +
                                  secret +
                                  "\"\n"
                                  "developer_id = \"d\"\nstore_url_prefix = \"s\"\n"
                                  "privacy_policy_url = \"p\"\nworld_clock_url = \"w\"\n"
                                  "application_id = \"a\"\nad_sdk_kee = \"" +
                                  secret + "\"\n");
  std::vector<std::string> errors;
  const BuildSettings s = ReadBuildSettings(file, FakeEnvironment({}), errors);
  EXPECT_TRUE(s.ad_sdk_key.empty());
  // A key of the wrong type is reported once and not as missing as well. The checks below also fix
  // the order: the wrong type first, then the unknown key.
  ASSERT_EQ(errors.size(), 2u) << Joined(errors);
  EXPECT_NE(errors[0].find(file.string() + ": key 'ad_sdk_key' is not a text"), std::string::npos);
  EXPECT_NE(errors[1].find("unknown key 'ad_sdk_kee'"), std::string::npos);
  EXPECT_EQ(Joined(errors).find(secret), std::string::npos);
}

TEST(BuildSettingsFile, WorldClockSwitchAndTimeoutComeFromTheFileOrTheEnvironment) {
  TempDir dir;
  // The required keys are left out, so every read here also reports those. The checks therefore
  // look for single messages and do not count errors.
  const auto file =
      WriteFile(dir, "use_world_clock_api = false\nweb_request_timeout_seconds = 4\n");
  std::vector<std::string> errors;
  BuildSettings s = ReadBuildSettings(file, FakeEnvironment({}), errors);
  EXPECT_FALSE(s.use_world_clock_api);
  EXPECT_DOUBLE_EQ(s.web_request_timeout_seconds, 4.0);

  s = ReadBuildSettings(file,
                        FakeEnvironment({{"ARK_USE_WORLD_CLOCK_API", "true"},
                                         {"ARK_WEB_REQUEST_TIMEOUT_SECONDS", "0.25"}}),
                        errors);
  EXPECT_TRUE(s.use_world_clock_api);
  EXPECT_DOUBLE_EQ(s.web_request_timeout_seconds, 0.25);

  // Values that do not fit are reported by key and the file's values stay.
  errors.clear();
  // Only true or false will do for the switch, so "yes" is refused, and a timeout of -1 is refused
  // too.
  s = ReadBuildSettings(file,
                        FakeEnvironment({{"ARK_USE_WORLD_CLOCK_API", "yes"},
                                         {"ARK_WEB_REQUEST_TIMEOUT_SECONDS", "-1"}}),
                        errors);
  EXPECT_FALSE(s.use_world_clock_api);
  EXPECT_DOUBLE_EQ(s.web_request_timeout_seconds, 4.0);
  const std::string all = Joined(errors);
  EXPECT_NE(all.find("ARK_USE_WORLD_CLOCK_API is not true or false"), std::string::npos) << all;
  EXPECT_NE(all.find("ARK_WEB_REQUEST_TIMEOUT_SECONDS is not a number"), std::string::npos) << all;

  // Absent from the file: the service is used, with a 10 s timeout.
  errors.clear();
  s = ReadBuildSettings(WriteFile(dir, ""), FakeEnvironment({}), errors);
  EXPECT_TRUE(s.use_world_clock_api);
  EXPECT_DOUBLE_EQ(s.web_request_timeout_seconds, 10.0);
}

TEST(BuildSettingsFile, BrokenOrMissingFileIsOneErrorWithItsPlace) {
  TempDir dir;
  const auto file = WriteFile(dir, "ad_sdk_key = \"a\"\napplication_id = \n");
  std::vector<std::string> errors;
  // One syntax error drops the whole file: even the valid key on its first line stays empty, and
  // the missing keys are not reported on top. The environment is still applied.
  const BuildSettings s =
      ReadBuildSettings(file, FakeEnvironment({{"ARK_APPLICATION_ID", "com.env"}}), errors);
  ASSERT_EQ(errors.size(), 1u) << Joined(errors);
  EXPECT_EQ(errors[0].rfind(file.string() + ":2:", 0), 0u) << errors[0];
  EXPECT_EQ(s.application_id, "com.env");
  EXPECT_TRUE(s.ad_sdk_key.empty());

  errors.clear();
  ReadBuildSettings(dir.path() / "absent.toml", FakeEnvironment({}), errors);
  ASSERT_EQ(errors.size(), 1u) << Joined(errors);
  EXPECT_EQ(errors[0].rfind((dir.path() / "absent.toml").string() + ": cannot be read", 0), 0u);
}

}  // namespace
}  // namespace ark
