/*
 * Checks how script text becomes commands, from splitting one line into words up to reading a
 * whole file. SplitScriptLine is tried directly; ParseScript takes text, returns the commands it
 * could read and adds a ScriptError with a line number for what it could not; LoadScript does the
 * same from a path and refuses what is no regular file or is too large. A step's data sits in a
 * variant named action, and expectations and wait-until carry a second variant, the condition, so
 * the tests unwrap these with std::get. Valid text goes through ParseClean, malformed text
 * straight to ParseScript so that its errors can be inspected.
 */
#include "app/script_parser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/script_words.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

using namespace script;

// Parses text that is meant to be valid. A parse error counts as a failure of the running test but
// does not end it, so the caller still gets the commands that were read, perhaps fewer than it
// expects.
Script ParseClean(const std::string& text) {
  std::vector<ScriptError> errors;
  Script parsed = ParseScript(text, "test.script", errors);
  // ADD_FAILURE is non-fatal, so several bad lines show up in one run, with their place in the
  // script and not just a place in this test.
  for (const ScriptError& e : errors) ADD_FAILURE() << "line " << e.line << ": " << e.message;
  return parsed;
}

// The condition of an expectation.
template <class C>
const C& Condition(const ScriptCommand& command) {
  // Both std::get calls throw std::bad_variant_access when the step is no Expect or its condition
  // is of another type than C, so a wrong parse ends the test with an exception and yields no
  // stray value. The reference points into command, which must outlive it.
  return std::get<C>(std::get<Expect>(command.action).condition);
}

TEST(ScriptWords, QuotesKeepSpacesAndEscapesAndCommentsEndTheLine) {
  std::vector<ScriptWord> words;
  std::string error;
  ASSERT_TRUE(SplitScriptLine(
      R"(expect-text  "Canvas/Title" "Say \"hi\" \\ # not a comment" # note)", words, error));
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].text, "expect-text");
  EXPECT_FALSE(words[0].quoted);
  EXPECT_EQ(words[1].text, "Canvas/Title");
  EXPECT_EQ(words[2].text, R"(Say "hi" \ # not a comment)");
  EXPECT_TRUE(words[2].quoted);

  ASSERT_TRUE(SplitScriptLine("call A B#C Op", words, error));  // '#' inside a word is kept
  EXPECT_EQ(words[2].text, "B#C");
  // The vector is used again without being cleared, so these checks also need SplitScriptLine to
  // replace its old content; with appending, words[2] would still be the text of the first line.
  // An empty pair of quotes counts as a word, which lets a script expect an empty text.
  ASSERT_TRUE(SplitScriptLine("expect-text A \"\"", words, error));
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[2].text, "");
  // A quote still open at the end of the line makes the split fail as a whole, so a caller has to
  // check the result before it uses the words.
  EXPECT_FALSE(SplitScriptLine("expect-log \"never closed", words, error));
}

TEST(ScriptParser, EveryCommandParsesIntoItsStep) {
  const Script s = ParseClean(R"(# a scenario
load MenuScene

frames 30
wait 1.5
wait-real 0.25
press "Canvas/Main Menu/Play"
call Manager LevelManager SetLevel 3
key-down space
hold W+LeftShift 2
set-pref coins int -7
set-pref volume float 0.5
set-pref name text "Ann Lee"
expect-pref coins -7
expect-active Canvas/Pause false
expect-text Canvas/Title "Ark Hauler"
expect-log "scene loaded"
screenshot out.png
dump state.json
quit
autoplay-for 12.5
)");
  // Nineteen commands come from twenty-one lines, as the comment and the blank line give none. The
  // assertion is fatal because the checks below index up to 18.
  ASSERT_EQ(s.commands.size(), 19u);
  EXPECT_EQ(s.file, "test.script");
  EXPECT_EQ(s.commands[0].line, 2);
  EXPECT_EQ(std::get<Load>(s.commands[0].action).scene, "MenuScene");
  EXPECT_EQ(s.commands[1].line, 4);  // the blank line counts
  EXPECT_EQ(std::get<Frames>(s.commands[1].action).count, 30);
  EXPECT_DOUBLE_EQ(std::get<Wait>(s.commands[2].action).seconds, 1.5);
  EXPECT_DOUBLE_EQ(std::get<WaitReal>(s.commands[3].action).seconds, 0.25);
  EXPECT_EQ(std::get<Press>(s.commands[4].action).path, "Canvas/Main Menu/Play");
  const auto& call = std::get<Call>(s.commands[5].action);
  EXPECT_EQ(call.path, "Manager");
  EXPECT_EQ(call.component, "LevelManager");
  EXPECT_EQ(call.operation, "SetLevel");
  EXPECT_EQ(call.argument.kind, Argument::Kind::Int);
  EXPECT_EQ(call.argument.int_value, 3);
  // Key names need not match the case of the enumerator: the script writes space and gets
  // Key::Space.
  EXPECT_EQ(std::get<KeyDown>(s.commands[6].action).key, Key::Space);
  EXPECT_EQ(std::get<Hold>(s.commands[7].action).keys, (std::vector<Key>{Key::W, Key::LeftShift}));
  EXPECT_DOUBLE_EQ(std::get<Hold>(s.commands[7].action).seconds, 2);
  // The expected values are built with the C++ type that belongs to the kind word in the script:
  // std::int32_t for int, float for float and std::string for text, the last with its quotes gone.
  EXPECT_EQ(std::get<SetPref>(s.commands[8].action).value, PrefValue(std::int32_t{-7}));
  EXPECT_EQ(std::get<SetPref>(s.commands[9].action).value, PrefValue(0.5f));
  EXPECT_EQ(std::get<SetPref>(s.commands[10].action).value, PrefValue(std::string("Ann Lee")));
  // The expected value is kept as the text of the word, -7, and not as a number, since the line
  // names no kind. Comparing it with the stored value is left to the run.
  EXPECT_EQ(Condition<PrefIs>(s.commands[11]).expected, "-7");
  EXPECT_FALSE(Condition<ActiveIs>(s.commands[12]).active);
  EXPECT_EQ(Condition<TextIs>(s.commands[13]).text, "Ark Hauler");
  EXPECT_EQ(Condition<LogCount>(s.commands[14]).fragment, "scene loaded");
  EXPECT_EQ(std::get<Screenshot>(s.commands[15].action).file, "out.png");
  EXPECT_EQ(std::get<Dump>(s.commands[16].action).file, "state.json");
  EXPECT_TRUE(std::holds_alternative<Quit>(s.commands[17].action));
  // The step stands after quit and is parsed all the same: quit matters when the script runs and
  // does not end the parsing.
  EXPECT_DOUBLE_EQ(std::get<AutoplayFor>(s.commands[18].action).seconds, 12.5);
}

TEST(ScriptParser, ConditionsReadTheirFormsKeywordsOnlyWhenBare) {
  const Script s = ParseClean(R"(wait-until inactive HUD/Panel 2.5
expect-text A not prefix "Daisy"
expect-text A length <= 12
expect-text A "prefix"
expect-text A not "contains"
expect-pref coins >= 1000
expect-log error "refused"
expect-log "error"
expect-log-count info "opened" == 2
expect-no-log "crash"
expect-log-since-mark "saved"
expect-field Truck Rigidbody mass 1200 0.5
expect-animator Truck/Door DoorOpen true
expect-time-scale 0
place Truck 1 2.5 -3 90
ad-simulation load_pattern "--+"
)");
  ASSERT_EQ(s.commands.size(), 16u);
  // The last word is the timeout, and what stands before it is the condition. The word inactive
  // has no type of its own: it becomes an ActiveIs with active set to false, just as expect-active
  // with false does.
  const auto& wait = std::get<WaitUntil>(s.commands[0].action);
  EXPECT_DOUBLE_EQ(wait.timeout, 2.5);
  EXPECT_FALSE(std::get<ActiveIs>(wait.condition).active);
  const auto& prefix = Condition<TextIs>(s.commands[1]);
  EXPECT_TRUE(prefix.negated);
  EXPECT_EQ(prefix.form, TextIs::Form::Prefix);
  EXPECT_EQ(prefix.text, "Daisy");
  // With length, the same TextIs compares a number of characters: <= 12 is split into the operator
  // LessEqual and the length 12.
  EXPECT_EQ(Condition<TextIs>(s.commands[2]).op, CompareOp::LessEqual);
  EXPECT_EQ(Condition<TextIs>(s.commands[2]).length, 12);
  EXPECT_EQ(Condition<TextIs>(s.commands[3]).text, "prefix");  // one word: the text itself
  EXPECT_TRUE(Condition<TextIs>(s.commands[4]).negated);
  EXPECT_EQ(Condition<TextIs>(s.commands[4]).text, "contains");  // quoted: not a keyword
  EXPECT_EQ(Condition<PrefIs>(s.commands[5]).op, CompareOp::GreaterEqual);
  // A bare error before the text is read as the level. In the next command the quoted "error" is
  // the text to look for, and the level stays empty.
  EXPECT_EQ(Condition<LogCount>(s.commands[6]).level, LogLevel::Error);
  EXPECT_FALSE(Condition<LogCount>(s.commands[7]).level.has_value());
  const auto& count = Condition<LogCount>(s.commands[8]);
  EXPECT_EQ(count.level, LogLevel::Info);
  EXPECT_EQ(count.count, 2);
  // There is no separate type for absence: expect-no-log shares LogCount with the other log
  // expectations and asks for a count of 0.
  EXPECT_EQ(Condition<LogCount>(s.commands[9]).count, 0);
  EXPECT_TRUE(Condition<LogCount>(s.commands[10]).since_mark);
  EXPECT_EQ(Condition<FieldIs>(s.commands[11]).tolerance, 0.5);
  EXPECT_EQ(Condition<AnimatorIs>(s.commands[12]).expected, "true");
  EXPECT_EQ(Condition<TimeScaleIs>(s.commands[13]).scale, 0);
  // After the path come X, Y, Z and the optional YAW, here 1, 2.5, -3 and 90.
  const auto& place = std::get<Place>(s.commands[14].action);
  EXPECT_FLOAT_EQ(place.z, -3);
  EXPECT_EQ(place.yaw, 90.0f);
  // The value is kept as text, so its leading dashes are not taken for a sign or an option.
  EXPECT_EQ(std::get<AdSimulationSet>(s.commands[15].action).value, "--+");
}

// The kind is chosen from the look of the word: digits with an optional minus give Int if they fit
// 32 bits, other numbers Float, bare true or false Bool, @ with a path Object, and the rest Text.
// Quotes force Text, so "5" stays a text where 5 is a number, and a lone @ names no object and is
// Text too.
TEST(ScriptParser, CallArgumentKindFollowsItsForm) {
  struct Case {
    const char* word;
    Argument::Kind kind;
  };
  const Case cases[] = {
      {"5", Argument::Kind::Int},
      {"-12", Argument::Kind::Int},
      {"0.5", Argument::Kind::Float},
      {"1e3", Argument::Kind::Float},
      {"true", Argument::Kind::Bool},
      {"false", Argument::Kind::Bool},
      {"@Canvas/Menu", Argument::Kind::Object},
      {"hello", Argument::Kind::Text},
      {"\"5\"", Argument::Kind::Text},
      {"@", Argument::Kind::Text},
      {"99999999999", Argument::Kind::Float},  // beyond 32 bits: not an integer
  };
  for (const Case& c : cases) {
    const Script s = ParseClean(std::string("call A B Op ") + c.word);
    ASSERT_EQ(s.commands.size(), 1u) << c.word;
    const Argument& arg = std::get<Call>(s.commands[0].action).argument;
    EXPECT_EQ(arg.kind, c.kind) << c.word;
  }
  // An argument left out has a kind of its own, None, which keeps it apart from an empty text.
  const Script bare = ParseClean("call A B Op");
  EXPECT_EQ(std::get<Call>(bare.commands[0].action).argument.kind, Argument::Kind::None);
  const Script path = ParseClean("call A B Op @Canvas/Menu");
  // The text of an object argument keeps its leading @, so code that looks the object up has to
  // strip it first.
  EXPECT_EQ(std::get<Call>(path.commands[0].action).argument.text, "@Canvas/Menu");
}

// A case is one bad line and a fragment its error must contain. Argument counts leave out the
// command word: call A B Op 1 2 has five. Range limits are tried from outside, such as 3000000000
// above the 32-bit maximum of 2147483647, or 1e40 above the largest float of about 3.4e38. Since
// wait-until takes its last word as the timeout, a line without one gets an error that names
// Canvas.
TEST(ScriptParser, MalformedLinesAreEachReportedWithTheirLineNumber) {
  struct Case {
    const char* line;
    const char* message;  // a fragment of the expected message
  };
  const Case cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"frames", "'frames' was given 0 arguments; write frames N"},
      {"frames 1 2", "'frames' was given 2 arguments"},
      {"frames -1", "whole number of frames"},
      {"frames 2.5", "whole number of frames"},
      {"wait soon", "number of seconds (0 to 604800), not 'soon'"},
      {"wait -1", "number of seconds"},
      {"wait nan", "number of seconds"},
      {"wait-real inf", "number of seconds"},
      {"wait 1e17", "number of seconds (0 to 604800), not '1e17'"},
      {"wait 604800.5", "number of seconds"},
      {"hold W 1e300", "number of seconds"},
      {"key-down Hyper", "does not know the key 'Hyper'"},
      {"hold W", "'hold' was given 1 arguments"},
      {"hold W long", "number of seconds"},
      {"hold W+Hyper 1", "does not know the key 'Hyper'"},
      {"set-pref coins int 1.5", "32-bit integer"},
      {"set-pref coins int 3000000000", "32-bit integer"},
      {"set-pref coins float 1e40", "finite number"},
      {"set-pref coins bool 1", "kind int, float or text, not 'bool'"},
      {"expect-active Canvas yes", "true or false, not 'yes'"},
      {"expect-text Canvas/Title", "write expect-text PATH [not] [prefix|contains] \"TEXT\""},
      {"call A B", "write call OBJECT_PATH COMPONENT OPERATION [ARG]"},
      {"call A B Op 1 2", "'call' was given 5 arguments"},
      {"quit now", "'quit' was given 1 arguments"},
      {"autoplay-for", "write autoplay-for SECONDS"},
      {"autoplay-for 0", "'autoplay-for' needs a time above 0 seconds, not '0'"},
      {"autoplay-for later", "number of seconds (0 to 604800), not 'later'"},
      {"expect-log \"open", "quote opened here is not closed"},
      // wait-until
      {"wait-until active Canvas",
       "'wait-until' needs a number of seconds (0 to 604800), not 'Canvas'"},
      {"wait-until active Canvas 0", "needs a timeout above 0 seconds, not '0'"},
      {"wait-until flying Canvas 5", "needs a condition (active, inactive, text, pref"},
      {"wait-until inactive A B 5",
       "condition 'inactive' was given 2 arguments; write inactive PATH"},
      {"wait-until pref coins < many 5", "needs a finite number, not 'many'"},
      // expectations
      {"expect-inactive", "'expect-inactive' was given 0 arguments; write expect-inactive PATH"},
      {"expect-text A prefix a b", "needs TEXT, prefix TEXT, contains TEXT or length OP N"},
      {"expect-text A length 5", "needs TEXT, prefix TEXT, contains TEXT or length OP N"},
      {"expect-text A length ~ 5", "needs a comparison (== != < <= > >=), not '~'"},
      {"expect-text A not length < -1", "needs a whole number (0 or more), not '-1'"},
      {"expect-pref coins about 5", "needs a comparison (== != < <= > >=), not 'about'"},
      {"expect-pref coins >= lots", "'expect-pref' needs a finite number, not 'lots'"},
      {"expect-no-pref", "write expect-no-pref KEY"},
      {"expect-field A Rigidbody mass",
       "write expect-field PATH COMPONENT FIELD VALUE [TOLERANCE]"},
      {"expect-field A Rigidbody mass 5 -1", "needs a tolerance of 0 or more, not '-1'"},
      {"expect-animator A Open maybe", "needs true, false or a number, not 'maybe'"},
      {"expect-animator A Speed 1 x", "needs a tolerance of 0 or more, not 'x'"},
      {"expect-time-scale fast", "'expect-time-scale' needs a finite number, not 'fast'"},
      {"expect-time-scale -1", "needs a time scale of 0 or more, not '-1'"},
      {"expect-log warning \"x\"", "needs the level error or info before the text, not 'warning'"},
      {"expect-log-since-mark", "write expect-log-since-mark [error|info] \"TEXT\""},
      {"expect-no-log error a b", "'expect-no-log' was given 3 arguments"},
      {"expect-log-count \"x\" 3", "write expect-log-count [error|info] \"TEXT\" OP N"},
      {"expect-log-count \"x\" = 3", "needs a comparison (== != < <= > >=), not '='"},
      {"expect-log-count error \"x\" == two", "needs a whole number (0 or more), not 'two'"},
      {"expect-load-refused Atlantis", "write expect-load-refused SCENE \"TEXT\""},
      {"log-mark now", "'log-mark' was given 1 arguments; write log-mark"},
      // place
      {"place Truck 1 2", "write place OBJECT_PATH X Y Z [YAW]"},
      {"place Truck 1 up 3", "'place' needs a finite number for Y, not 'up'"},
      {"place Truck 1 2 3 north", "needs a finite number of degrees for YAW, not 'north'"},
      // ads
      {"ad-simulation load_seconds", "write ad-simulation KEY VALUE"},
      {"ad-simulation latency 2", "setting 'latency' is not a setting of the ad network"},
      {"ad-simulation load_seconds -1", "setting 'load_seconds' takes seconds (0 or more)"},
      {"ad-simulation fill_rate 2", "takes a share from 0 to 1, not '2'"},
      {"ad-simulation load_pattern +x", "takes '+' and '-' only"},
      {"ad-simulation video_seconds 0", "takes seconds (above 0), not '0'"},
      {"ad-simulation reward_order random", "takes reward-then-hidden or hidden-then-reward"},
      // sections
      {"start", "'start' ends a before-start section, but none is open"},
  };
  for (const Case& c : cases) {
    // A good line before the bad one, so the number reported is the bad line's own.
    std::vector<ScriptError> errors;
    // The bad line comes third, after frames 1 and a blank line, so 3 is the expected number
    // whatever the case.
    const Script s = ParseScript(std::string("frames 1\n\n") + c.line + "\n", "f", errors);
    ASSERT_EQ(errors.size(), 1u) << c.line;
    EXPECT_EQ(errors[0].line, 3) << c.line;
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos)
        << c.line << " gave: " << errors[0].message;
    // The one command left is frames 1: a bad line adds no step and does not discard those read
    // before it.
    EXPECT_EQ(s.commands.size(), 1u) << c.line;
  }
}

TEST(ScriptParser, BeforeStartHoldsOnlyStoredValuesAndMustBeClosed) {
  const Script s = ParseClean(
      "# values first\nbefore-start\nset-pref coins int 5\nset-pref name text Ann\nstart\n"
      "expect-pref coins 5\n");
  ASSERT_EQ(s.before_start.size(), 2u);
  EXPECT_EQ(s.before_start[0].key, "coins");
  EXPECT_EQ(s.before_start[1].value, PrefValue(std::string("Ann")));
  ASSERT_EQ(s.commands.size(), 1u);
  EXPECT_EQ(s.commands[0].line, 6);

  struct Case {
    const char* script;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"before-start\nframes 1\nstart\n", 2,
       "only set-pref lines may stand between before-start and start"},
      {"\nbefore-start\nset-pref coins int 5\n", 2,
       "the before-start section opened here has no start line"},
      {"before-start\nstart\nbefore-start\nstart\n", 3, "must be the first command"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptError> errors;
    ParseScript(c.script, "f", errors);
    ASSERT_EQ(errors.size(), 1u) << c.script;
    EXPECT_EQ(errors[0].line, c.line) << c.script;
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
  }
}

TEST(ScriptParser, ReportsEveryMalformedLineAndFormatsMessagesWithFileAndLine) {
  std::vector<ScriptError> errors;
  ParseScript("frames x\nquit\nfly\n", "scenario.txt", errors);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].line, 1);
  EXPECT_EQ(errors[1].line, 3);
  EXPECT_EQ(FormatScriptMessage("scenario.txt", 3, "unknown"), "script scenario.txt:3: unknown");
  EXPECT_EQ(FormatScriptMessage("scenario.txt", 0, "cannot be read"),
            "script scenario.txt: cannot be read");

  // Empties the list so that the count of one covers this load and not the two errors above.
  errors.clear();
  LoadScript("/nonexistent/scenario.txt", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].line, 0);
}

// A device never ends and a FIFO may never be written: neither is read at all.
TEST(ScriptParser, OnlyRegularFilesOfAModestSizeAreRead) {
  TempDir dir;
  const std::string fifo = (dir.path() / "fifo").string();
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
  // loader that opened it that way would hang the test instead of failing it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = (dir.path() / "big.txt").string();
  {
    std::ofstream out(big);
    // A line has 9 bytes with its newline, so the file has 4,500,000 bytes, above the limit of
    // 4,194,304. The enclosing block closes the stream, which flushes the rest to disk before
    // LoadScript looks at the file.
    for (int i = 0; i < 500000; ++i) out << "frames 1\n";
  }
  const std::pair<std::string, const char*> cases[] = {
      {"/dev/zero", "is not a regular file"},
      {fifo, "is not a regular file"},
      {dir.path().string(), "is not a regular file"},
      {big, "is larger than 4194304 bytes"},
  };
  for (const auto& [file, message] : cases) {
    std::vector<ScriptError> errors;
    const Script script = LoadScript(file, errors);
    ASSERT_EQ(errors.size(), 1u) << file;
    EXPECT_NE(errors[0].message.find(message), std::string::npos) << errors[0].message;
    // The big file holds nothing but valid lines, yet gives no commands: a file over the limit is
    // refused whole and not read up to the limit.
    EXPECT_TRUE(script.commands.empty());
  }
  // The unnamed stream is destroyed at the end of the statement, so the file is complete before it
  // is loaded. The value 604800 is the top of the range for seconds and is accepted, whereas
  // 604800.5 is refused in the cases above.
  std::ofstream(dir.path() / "ok.txt") << "wait 604800\n";
  std::vector<ScriptError> errors;
  EXPECT_EQ(LoadScript((dir.path() / "ok.txt").string(), errors).commands.size(), 1u);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace ark
