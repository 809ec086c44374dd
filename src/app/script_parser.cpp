/*
 * Turns the text of a scenario script into a `Script`: settings to store before the start, and
 * commands with their line numbers. `ParseScript` splits each line into words, `ParseLine` builds
 * an action from them, and `FileLine` puts it in the section that is open. A bad line is recorded
 * and parsing goes on, so one pass reports every bad line. The returned script then simply lacks
 * those lines, so callers must look at `errors` before running it. Commands come from the table
 * `kForms`, while `expect-NAME` and the waits take their conditions from the condition forms.
 */
#include "app/script_parser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <sstream>

#include "app/parse_number.h"
#include "app/script_arguments.h"
#include "app/script_condition_forms.h"
#include "app/stored_value.h"
#include "kits/ad_simulation_settings.h"

namespace ark {
namespace {

using Words = ScriptWords;
using namespace script;

// Builds the action of one command from its arguments; false with `error` set when an
// argument has the wrong form.
using Builder = bool (*)(const Words& args, Action& action, std::string& error);

// One row of the command table. The counts leave out the command's own name, and `build` may index
// its words up to `min_args` without checking.
struct CommandForm {
  std::string_view name;
  std::string_view usage;
  std::size_t min_args;
  std::size_t max_args;
  Builder build;  // nullptr: a section marker (before-start, start), handled by the parser
};

// The largest script file read: far above any real script, far below a mistaken device.
constexpr off_t kMaxScriptBytes = 4 << 20;

// The whole of a regular file of at most kMaxScriptBytes; a device or a FIFO would never end.
bool ReadScriptText(const std::string& file, std::string& text, std::string& error) {
  // `O_NONBLOCK` matters for a FIFO: opening one for reading would otherwise wait for a writer,
  // before the type check below could refuse it.
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat status {};
  // Asks about the open descriptor and not the path, so the file checked is the file read, even if
  // the path is replaced in between.
  if (fd < 0 || fstat(fd, &status) != 0) {
    error = "cannot be read; nothing runs";
  } else if (!S_ISREG(status.st_mode)) {
    error = "is not a regular file; nothing runs";
  } else if (status.st_size > kMaxScriptBytes) {
    error = "is larger than " + std::to_string(kMaxScriptBytes) + " bytes; nothing runs";
  } else {
    text.resize(static_cast<std::size_t>(status.st_size));
    const ssize_t got = read(fd, text.data(), text.size());
    // The file may have shrunk since its size was taken. Cutting the text to what arrived keeps
    // zero bytes from being parsed as script.
    if (got >= 0) text.resize(static_cast<std::size_t>(got));
    if (got < 0) error = "cannot be read; nothing runs";
  }
  if (fd >= 0) close(fd);
  // Success is judged by `error` alone, so the caller must pass it in empty.
  return error.empty();
}

bool BuildLoad(const Words& a, Action& action, std::string&) {
  action = Load{a[0].text};
  return true;
}

bool BuildFrames(const Words& a, Action& action, std::string& error) {
  const auto count = ParseNumber<long long>(a[0].text);
  // 0 is accepted; a negative or fractional count is not.
  if (!count || *count < 0) {
    error = "needs a whole number of frames (0 or more), not '" + a[0].text + "'";
    return false;
  }
  action = Frames{*count};
  return true;
}

bool BuildWait(const Words& a, Action& action, std::string& error) {
  Wait wait{};
  if (!ReadSeconds(a[0], wait.seconds, error)) return false;
  action = wait;
  return true;
}

bool BuildWaitReal(const Words& a, Action& action, std::string& error) {
  WaitReal wait{};
  if (!ReadSeconds(a[0], wait.seconds, error)) return false;
  action = wait;
  return true;
}

// The condition named by the first word, from the words after it.
bool BuildCondition(const Words& words, Condition& condition, std::string& error) {
  // `words` is never empty here: the waits require two words or more and take only the last one,
  // the timeout, away.
  const ConditionForm* form = FindConditionForm(words[0].text);
  if (!form) {
    error = "needs a condition (" + ConditionNames() + "), not '" + words[0].text + "'";
    return false;
  }
  const Words args(words.begin() + 1, words.end());
  // The row of a wait command allows almost any number of words, so this is where the count is
  // really checked, before the builder indexes them.
  if (args.size() < form->min_args || args.size() > form->max_args) {
    error = "condition '" + std::string(form->name) + "' was given " + std::to_string(args.size()) +
            " arguments; write " + std::string(form->name) + " " + std::string(form->usage);
    return false;
  }
  return form->build(args, condition, error);
}

bool BuildWaitUntil(const Words& a, Action& action, std::string& error) {
  WaitUntil wait{{}, 0};
  // The last word is always the timeout and the rest is the condition: `wait-until active /Door 5`
  // waits up to 5 for `active /Door`. If the timeout is forgotten, "/Door" is taken for it and
  // refused.
  if (!ReadPositiveSeconds(a.back(), "a timeout", wait.timeout, error) ||
      !BuildCondition(Words(a.begin(), a.end() - 1), wait.condition, error))
    return false;
  action = std::move(wait);
  return true;
}

// Splits its words just as `BuildWaitUntil` does; only the type of the action differs, so keep the
// two in step.
bool BuildWaitUntilWall(const Words& a, Action& action, std::string& error) {
  WaitUntilWall wait{{}, 0};
  if (!ReadPositiveSeconds(a.back(), "a timeout", wait.timeout, error) ||
      !BuildCondition(Words(a.begin(), a.end() - 1), wait.condition, error))
    return false;
  action = std::move(wait);
  return true;
}

bool BuildPress(const Words& a, Action& action, std::string&) {
  action = Press{a[0].text};
  return true;
}

// Guesses the kind of a call's argument from its spelling. The order matters: quotes come first,
// so "5" in quotes stays text, and whole numbers come before floats, because 5 would pass as a
// float too. A number `ParseInt32` refuses can still become a float. `text` keeps the word as
// written, including the @ of an object; a lone @ is plain text.
Argument CallArgument(const ScriptWord& word) {
  Argument arg;
  arg.text = word.text;
  if (word.quoted) {
    arg.kind = Argument::Kind::Text;
  } else if (const auto i = ParseInt32(word.text)) {
    arg.kind = Argument::Kind::Int;
    arg.int_value = *i;
  } else if (const auto f = ParseFloat(word.text)) {
    arg.kind = Argument::Kind::Float;
    arg.float_value = *f;
  } else if (word.text == "true" || word.text == "false") {
    arg.kind = Argument::Kind::Bool;
    arg.bool_value = word.text == "true";
  } else if (word.text.size() > 1 && word.text[0] == '@') {
    arg.kind = Argument::Kind::Object;
  } else {
    arg.kind = Argument::Kind::Text;
  }
  return arg;
}

bool BuildCall(const Words& a, Action& action, std::string&) {
  Call call{a[0].text, a[1].text, a[2].text, {}};
  // Without a fourth word the argument is left as `Call` initialises it.
  if (a.size() == 4) call.argument = CallArgument(a[3]);
  action = std::move(call);
  return true;
}

bool BuildKeyDown(const Words& a, Action& action, std::string& error) {
  KeyDown down{};
  if (!ReadKey(a[0], down.key, error)) return false;
  action = down;
  return true;
}

// "W" or keys held together: "W+D".
bool BuildHold(const Words& a, Action& action, std::string& error) {
  Hold hold{};
  const std::string& names = a[0].text;
  // Runs once more when `from` equals the length, so "W+" passes an empty last name to `ReadKey`
  // instead of quietly dropping it. For "W+D", `from` goes 0, 2, 4 and the loop ends.
  for (std::size_t from = 0; from <= names.size();) {
    // `find` gives `npos` after the last plus. Without the clamp, `plus + 1` would wrap to 0 and
    // the loop would start over for ever.
    const std::size_t plus = std::min(names.find('+', from), names.size());
    Key key{};
    if (!ReadKey({names.substr(from, plus - from), false}, key, error)) return false;
    hold.keys.push_back(key);
    from = plus + 1;
  }
  if (!ReadSeconds(a[1], hold.seconds, error)) return false;
  action = hold;
  return true;
}

bool BuildPlace(const Words& a, Action& action, std::string& error) {
  Place place{a[0].text, 0, 0, 0, std::nullopt};
  // Lets one loop fill the three coordinates; the order must match the letters in "XYZ" that the
  // error message picks from.
  float* const coordinates[] = {&place.x, &place.y, &place.z};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto value = ParseFloat(a[i + 1].text);
    if (!value) {
      error = "needs a finite number for " + std::string("XYZ").substr(i, 1) + ", not '" +
              a[i + 1].text + "'";
      return false;
    }
    *coordinates[i] = *value;
  }
  if (a.size() == 5) {
    // Stays unset when the fifth word is absent, so the action can tell "no yaw given" from a yaw
    // of 0.
    place.yaw = ParseFloat(a[4].text);
    if (!place.yaw) {
      error = "needs a finite number of degrees for YAW, not '" + a[4].text + "'";
      return false;
    }
  }
  action = std::move(place);
  return true;
}

bool BuildSetPref(const Words& a, Action& action, std::string& error) {
  // The second word names the type and the third holds the value, so a value that does not fit its
  // type is refused while parsing.
  std::optional<PrefValue> value = ParseStoredValue(a[1].text, a[2].text, error);
  if (!value) return false;
  action = SetPref{a[0].text, std::move(*value)};
  return true;
}

bool BuildExpectLoadRefused(const Words& a, Action& action, std::string&) {
  action = ExpectLoadRefused{a[0].text, a[1].text};
  return true;
}

bool BuildLogMark(const Words&, Action& action, std::string&) {
  action = LogMark{};
  return true;
}

bool BuildAdSimulation(const Words& a, Action& action, std::string& error) {
  // Tries the setting on a throwaway object, just to have the key and value checked now. The
  // action carries the two texts, not the result.
  AdSimulation scratch;
  if (!SetAdSimulationValue(scratch, a[0].text, a[1].text, error)) {
    error = "setting '" + a[0].text + "' " + error;
    return false;
  }
  action = AdSimulationSet{a[0].text, a[1].text};
  return true;
}

bool BuildScreenshot(const Words& a, Action& action, std::string&) {
  action = Screenshot{a[0].text};
  return true;
}

bool BuildDump(const Words& a, Action& action, std::string&) {
  action = Dump{a[0].text};
  return true;
}

bool BuildQuit(const Words&, Action& action, std::string&) {
  action = Quit{};
  return true;
}

bool BuildAutoplay(const Words& a, Action& action, std::string& error) {
  Autoplay autoplay;
  // No word leaves the timeout unset, which is not the same as 0.
  if (!a.empty()) {
    double seconds = 0;
    if (!ReadPositiveSeconds(a[0], "a timeout", seconds, error)) return false;
    autoplay.timeout = seconds;
  }
  action = autoplay;
  return true;
}

bool BuildAutoplayFor(const Words& a, Action& action, std::string& error) {
  double seconds = 0;
  if (!ReadPositiveSeconds(a[0], "a time", seconds, error)) return false;
  action = AutoplayFor{seconds};
  return true;
}

// A loose upper limit for the waits. The longest condition, `text` with five arguments, makes
// seven words with its name and the timeout; `BuildCondition` does the exact check.
constexpr std::size_t kAnyCount = 64;

// The usage texts here begin with the command's name, unlike those of the condition forms, because
// the messages print them as they are. The order of rows is the order in which the commands are
// listed. The array size must equal the number of rows, since a spare one would be a section
// marker with an empty name.
constexpr std::array<CommandForm, 22> kForms = {{
    // flow
    {"before-start", "before-start", 0, 0, nullptr},
    {"start", "start", 0, 0, nullptr},
    {"load", "load SCENE", 1, 1, BuildLoad},
    {"frames", "frames N", 1, 1, BuildFrames},
    {"wait", "wait SECONDS", 1, 1, BuildWait},
    {"wait-real", "wait-real SECONDS", 1, 1, BuildWaitReal},
    {"wait-until", "wait-until CONDITION TIMEOUT", 2, kAnyCount, BuildWaitUntil},
    {"wait-until-wall", "wait-until-wall CONDITION TIMEOUT", 2, kAnyCount, BuildWaitUntilWall},
    {"quit", "quit", 0, 0, BuildQuit},
    {"autoplay", "autoplay [TIMEOUT]", 0, 1, BuildAutoplay},
    {"autoplay-for", "autoplay-for SECONDS", 1, 1, BuildAutoplayFor},
    // input
    {"press", "press OBJECT_PATH", 1, 1, BuildPress},
    {"call", "call OBJECT_PATH COMPONENT OPERATION [ARG]", 3, 4, BuildCall},
    {"key-down", "key-down KEY", 1, 1, BuildKeyDown},
    {"hold", "hold KEY[+KEY...] SECONDS", 2, 2, BuildHold},
    {"place", "place OBJECT_PATH X Y Z [YAW]", 4, 5, BuildPlace},
    // expectations beyond the conditions (expect-CONDITION)
    {"expect-load-refused", "expect-load-refused SCENE \"TEXT\"", 2, 2, BuildExpectLoadRefused},
    {"log-mark", "log-mark", 0, 0, BuildLogMark},
    // stored values, ads, output
    {"set-pref", "set-pref KEY int|float|text VALUE", 3, 3, BuildSetPref},
    {"ad-simulation", "ad-simulation KEY VALUE", 2, 2, BuildAdSimulation},
    {"screenshot", "screenshot FILE", 1, 1, BuildScreenshot},
    {"dump", "dump FILE", 1, 1, BuildDump},
}};

constexpr std::string_view kExpectPrefix = "expect-";

const CommandForm* FindForm(std::string_view name) {
  for (const CommandForm& form : kForms)
    if (form.name == name) return &form;
  return nullptr;
}

std::string KnownCommands() {
  std::string names;
  for (const CommandForm& form : kForms)
    names += (names.empty() ? "" : ", ") + std::string(form.name);
  // The `expect-` names are derived from the condition forms, so a new condition shows up here
  // without a row in `kForms`.
  for (std::string_view condition : ConditionFormNames())
    names += ", " + std::string(kExpectPrefix) + std::string(condition);
  return names;
}

// expect-CONDITION ARGS: the condition checked once.
bool ParseExpectation(const Words& words, const ConditionForm& form, Action& action,
                      std::string& error) {
  const std::string name = std::string(kExpectPrefix) + std::string(form.name);
  const Words args(words.begin() + 1, words.end());
  // Has to come before `build`, which indexes its words without checking.
  if (args.size() < form.min_args || args.size() > form.max_args) {
    error = "'" + name + "' was given " + std::to_string(args.size()) + " arguments; write " +
            name + " " + std::string(form.usage);
    return false;
  }
  Expect expect;
  if (!form.build(args, expect.condition, error)) {
    error = "'" + name + "' " + error;
    return false;
  }
  action = std::move(expect);
  return true;
}

// The action of one non-empty line; false with `error` set when the line is malformed.
// `section` receives the name of a section marker instead of an action.
bool ParseLine(const Words& words, Action& action, std::string_view& section, std::string& error) {
  const std::string& name = words[0].text;
  // A name with this prefix but no such condition falls through to the table. That is how
  // `expect-load-refused` is found, and how a misspelt expectation ends up as an unknown command.
  if (name.rfind(kExpectPrefix, 0) == 0)
    if (const ConditionForm* condition = FindConditionForm(name.substr(kExpectPrefix.size())))
      return ParseExpectation(words, *condition, action, error);
  const CommandForm* form = FindForm(name);
  if (!form) {
    error = "unknown command '" + name + "' (commands: " + KnownCommands() + ")";
    return false;
  }
  const Words args(words.begin() + 1, words.end());
  if (args.size() < form->min_args || args.size() > form->max_args) {
    error = "'" + name + "' was given " + std::to_string(args.size()) + " arguments; write " +
            std::string(form->usage);
    return false;
  }
  if (!form->build) {
    // The view points into the constant table, so it outlives this call. `action` is left
    // untouched, and the caller must look at `section` first.
    section = form->name;
    return true;
  }
  if (form->build(args, action, error)) return true;
  // Builders write only the rest of the sentence, such as "needs a whole number of frames"; the
  // command's name is put in front here.
  error = "'" + name + "' " + error;
  return false;
}

// Where the parser stands with regard to the before-start section.
struct SectionState {
  // Never reset by `start`, so a second before-start section is noticed even after the first was
  // closed.
  int opened_at = 0;  // line of before-start; 0 = none
  bool open = false;
  // Set by ordinary commands only; set-pref lines inside the section do not count.
  bool any_command = false;
};

// Files one parsed line under the commands or the before-start section; false with `error` set when
// it stands where it may not.
bool FileLine(int number, Action&& action, std::string_view section, SectionState& state,
              Script& script, std::string& error) {
  if (section == "before-start") {
    const bool misplaced = state.opened_at || state.any_command;
    // Opened even when misplaced, so that its start line is not reported too.
    state.opened_at = number;
    state.open = true;
    if (misplaced) error = "'before-start' must be the first command and come once";
    return !misplaced;
  } else if (section == "start") {
    if (!state.open) {
      error = "'start' ends a before-start section, but none is open";
      return false;
    }
    state.open = false;
  } else if (state.open) {
    // Settings in this section are stored as plain key and value, without a line number, and do
    // not join the commands.
    const auto* set = std::get_if<SetPref>(&action);
    if (!set) {
      error = "only set-pref lines may stand between before-start and start";
      return false;
    }
    script.before_start.push_back({set->key, set->value});
  } else {
    state.any_command = true;
    script.commands.push_back({number, std::move(action)});
  }
  return true;
}

}  // namespace

Script ParseScript(std::string_view text, std::string file, std::vector<ScriptError>& errors) {
  Script script{std::move(file), {}, {}};
  std::istringstream lines{std::string(text)};
  std::string line;
  Words words;
  SectionState state;
  // Counts blank and faulty lines too, so the numbers match what an editor shows.
  for (int number = 1; std::getline(lines, line); ++number) {
    std::string error;
    if (!SplitScriptLine(line, words, error)) {
      errors.push_back({number, error});
      continue;
    }
    if (words.empty()) continue;
    Action action;
    std::string_view section;
    // `FileLine` runs only when `ParseLine` succeeded, so a malformed line changes no section
    // state and gives one error. `section` is still empty for an ordinary command.
    if (!ParseLine(words, action, section, error) ||
        !FileLine(number, std::move(action), section, state, script, error))
      errors.push_back({number, error});
  }
  // Known only at the end of the text, so the error points back to the line that opened the
  // section.
  if (state.open)
    errors.push_back({state.opened_at, "the before-start section opened here has no start line"});
  return script;
}

Script LoadScript(const std::string& file, std::vector<ScriptError>& errors) {
  std::string text;
  std::string error;
  if (!ReadScriptText(file, text, error)) {
    errors.push_back({0, error});
    return Script{file, {}, {}};
  }
  return ParseScript(text, file, errors);
}

std::string FormatScriptMessage(const std::string& file, int line, const std::string& message) {
  // Gives "script a.txt:12: ..." for a line and "script a.txt: ..." for the whole file.
  return "script " + file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message;
}

}  // namespace ark
