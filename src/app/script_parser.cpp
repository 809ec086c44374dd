#include "app/script_parser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <sstream>

#include "app/parse_number.h"
#include "app/script_words.h"

namespace ark {
namespace {

using Words = std::vector<ScriptWord>;
using namespace script;

// Builds the action of one command from its arguments; false with `error` set when an
// argument has the wrong form.
using Builder = bool (*)(const Words& args, Action& action, std::string& error);

struct CommandForm {
  std::string_view name;
  std::string_view usage;
  std::size_t min_args;
  std::size_t max_args;
  Builder build;
};

// The longest time a script may wait or hold: a week.
constexpr double kMaxScriptSeconds = 7 * 24 * 3600;
// The largest script file read: far above any real script, far below a mistaken device.
constexpr off_t kMaxScriptBytes = 4 << 20;

bool Seconds(const ScriptWord& word, double& seconds, std::string& error) {
  const auto value = ParseNumber<double>(word.text);
  if (value && *value >= 0 && *value <= kMaxScriptSeconds) {
    seconds = *value;
    return true;
  }
  error = "needs a number of seconds (0 to " + std::to_string(static_cast<int>(kMaxScriptSeconds)) +
          "), not '" + word.text + "'";
  return false;
}

// The whole of a regular file of at most kMaxScriptBytes; a device or a FIFO would never end.
bool ReadScriptText(const std::string& file, std::string& text, std::string& error) {
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0) {
    error = "cannot be read; nothing runs";
  } else if (!S_ISREG(status.st_mode)) {
    error = "is not a regular file; nothing runs";
  } else if (status.st_size > kMaxScriptBytes) {
    error = "is larger than " + std::to_string(kMaxScriptBytes) + " bytes; nothing runs";
  } else {
    text.resize(static_cast<std::size_t>(status.st_size));
    const ssize_t got = read(fd, text.data(), text.size());
    if (got >= 0) text.resize(static_cast<std::size_t>(got));
    if (got < 0) error = "cannot be read; nothing runs";
  }
  if (fd >= 0) close(fd);
  return error.empty();
}

bool KeyName(const ScriptWord& word, Key& key, std::string& error) {
  if (const auto found = KeyFromName(word.text)) {
    key = *found;
    return true;
  }
  error =
      "does not know the key '" + word.text + "' (keys are named like W, Space, LeftShift, Up, 1)";
  return false;
}

bool BuildLoad(const Words& a, Action& action, std::string&) {
  action = Load{a[0].text};
  return true;
}

bool BuildFrames(const Words& a, Action& action, std::string& error) {
  const auto count = ParseNumber<long long>(a[0].text);
  if (!count || *count < 0) {
    error = "needs a whole number of frames (0 or more), not '" + a[0].text + "'";
    return false;
  }
  action = Frames{*count};
  return true;
}

bool BuildWait(const Words& a, Action& action, std::string& error) {
  Wait wait{};
  if (!Seconds(a[0], wait.seconds, error)) return false;
  action = wait;
  return true;
}

bool BuildWaitReal(const Words& a, Action& action, std::string& error) {
  WaitReal wait{};
  if (!Seconds(a[0], wait.seconds, error)) return false;
  action = wait;
  return true;
}

bool BuildPress(const Words& a, Action& action, std::string&) {
  action = Press{a[0].text};
  return true;
}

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
  if (a.size() == 4) call.argument = CallArgument(a[3]);
  action = std::move(call);
  return true;
}

bool BuildKeyDown(const Words& a, Action& action, std::string& error) {
  KeyDown down{};
  if (!KeyName(a[0], down.key, error)) return false;
  action = down;
  return true;
}

// "W" or keys held together: "W+D".
bool BuildHold(const Words& a, Action& action, std::string& error) {
  Hold hold{};
  const std::string& names = a[0].text;
  for (std::size_t from = 0; from <= names.size();) {
    const std::size_t plus = std::min(names.find('+', from), names.size());
    Key key{};
    if (!KeyName({names.substr(from, plus - from), false}, key, error)) return false;
    hold.keys.push_back(key);
    from = plus + 1;
  }
  if (!Seconds(a[1], hold.seconds, error)) return false;
  action = hold;
  return true;
}

// The value of `text` as the named kind of stored value; empty `error` when it fits.
std::optional<PrefValue> PrefOfKind(const std::string& kind, const std::string& text,
                                    std::string& error) {
  if (kind == "text") return text;
  if (kind == "int") {
    if (const auto value = ParseInt32(text)) return *value;
    error = "needs a 32-bit integer for kind int, not '" + text + "'";
  } else if (kind == "float") {
    if (const auto value = ParseFloat(text)) return *value;
    error = "needs a finite number for kind float, not '" + text + "'";
  } else {
    error = "needs the kind int, float or text, not '" + kind + "'";
  }
  return std::nullopt;
}

bool BuildSetPref(const Words& a, Action& action, std::string& error) {
  std::optional<PrefValue> value = PrefOfKind(a[1].text, a[2].text, error);
  if (!value) return false;
  action = SetPref{a[0].text, std::move(*value)};
  return true;
}

bool BuildExpectPref(const Words& a, Action& action, std::string&) {
  action = ExpectPref{a[0].text, a[1].text};
  return true;
}

bool BuildExpectActive(const Words& a, Action& action, std::string& error) {
  if (a[1].text != "true" && a[1].text != "false") {
    error = "needs true or false, not '" + a[1].text + "'";
    return false;
  }
  action = ExpectActive{a[0].text, a[1].text == "true"};
  return true;
}

bool BuildExpectText(const Words& a, Action& action, std::string&) {
  action = ExpectText{a[0].text, a[1].text};
  return true;
}

bool BuildExpectLog(const Words& a, Action& action, std::string&) {
  action = ExpectLog{a[0].text};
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
  if (!a.empty()) {
    double seconds = 0;
    if (!Seconds(a[0], seconds, error)) return false;
    if (seconds <= 0) {
      error = "needs a timeout above 0 seconds, not '" + a[0].text + "'";
      return false;
    }
    autoplay.timeout = seconds;
  }
  action = autoplay;
  return true;
}

bool BuildAutoplayFor(const Words& a, Action& action, std::string& error) {
  double seconds = 0;
  if (!Seconds(a[0], seconds, error)) return false;
  if (seconds <= 0) {
    error = "needs a time above 0 seconds, not '" + a[0].text + "'";
    return false;
  }
  action = AutoplayFor{seconds};
  return true;
}

constexpr std::array<CommandForm, 18> kForms = {{
    {"load", "load SCENE", 1, 1, BuildLoad},
    {"frames", "frames N", 1, 1, BuildFrames},
    {"wait", "wait SECONDS", 1, 1, BuildWait},
    {"wait-real", "wait-real SECONDS", 1, 1, BuildWaitReal},
    {"press", "press OBJECT_PATH", 1, 1, BuildPress},
    {"call", "call OBJECT_PATH COMPONENT OPERATION [ARG]", 3, 4, BuildCall},
    {"key-down", "key-down KEY", 1, 1, BuildKeyDown},
    {"hold", "hold KEY[+KEY...] SECONDS", 2, 2, BuildHold},
    {"set-pref", "set-pref KEY int|float|text VALUE", 3, 3, BuildSetPref},
    {"expect-pref", "expect-pref KEY VALUE", 2, 2, BuildExpectPref},
    {"expect-active", "expect-active OBJECT_PATH true|false", 2, 2, BuildExpectActive},
    {"expect-text", "expect-text OBJECT_PATH \"TEXT\"", 2, 2, BuildExpectText},
    {"expect-log", "expect-log \"TEXT\"", 1, 1, BuildExpectLog},
    {"screenshot", "screenshot FILE", 1, 1, BuildScreenshot},
    {"dump", "dump FILE", 1, 1, BuildDump},
    {"quit", "quit", 0, 0, BuildQuit},
    {"autoplay", "autoplay [TIMEOUT]", 0, 1, BuildAutoplay},
    {"autoplay-for", "autoplay-for SECONDS", 1, 1, BuildAutoplayFor},
}};

const CommandForm* FindForm(std::string_view name) {
  for (const CommandForm& form : kForms)
    if (form.name == name) return &form;
  return nullptr;
}

std::string KnownCommands() {
  std::string names;
  for (const CommandForm& form : kForms)
    names += (names.empty() ? "" : ", ") + std::string(form.name);
  return names;
}

// The action of one non-empty line; false with `error` set when the line is malformed.
bool ParseLine(const Words& words, Action& action, std::string& error) {
  const CommandForm* form = FindForm(words[0].text);
  if (!form) {
    error = "unknown command '" + words[0].text + "' (commands: " + KnownCommands() + ")";
    return false;
  }
  const Words args(words.begin() + 1, words.end());
  if (args.size() < form->min_args || args.size() > form->max_args) {
    error = "'" + std::string(form->name) + "' was given " + std::to_string(args.size()) +
            " arguments; write " + std::string(form->usage);
    return false;
  }
  if (form->build(args, action, error)) return true;
  error = "'" + std::string(form->name) + "' " + error;
  return false;
}

}  // namespace

Script ParseScript(std::string_view text, std::string file, std::vector<ScriptError>& errors) {
  Script script{std::move(file), {}};
  std::istringstream lines{std::string(text)};
  std::string line;
  Words words;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::string error;
    if (!SplitScriptLine(line, words, error)) {
      errors.push_back({number, error});
      continue;
    }
    if (words.empty()) continue;
    Action action;
    if (ParseLine(words, action, error)) {
      script.commands.push_back({number, std::move(action)});
    } else {
      errors.push_back({number, error});
    }
  }
  return script;
}

Script LoadScript(const std::string& file, std::vector<ScriptError>& errors) {
  std::string text;
  std::string error;
  if (!ReadScriptText(file, text, error)) {
    errors.push_back({0, error});
    return Script{file, {}};
  }
  return ParseScript(text, file, errors);
}

std::string FormatScriptMessage(const std::string& file, int line, const std::string& message) {
  return "script " + file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message;
}

}  // namespace ark
