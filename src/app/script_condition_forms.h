#pragma once
// The conditions of scenario scripts, as written: each is checked at once by
// `expect-NAME ARGS` and waited for by `wait-until NAME ARGS TIMEOUT`.
//
//   active PATH [true|false]        inactive PATH
//   text PATH [not] [prefix|contains] TEXT                text PATH [not] length OP N
//   pref KEY [OP] VALUE             no-pref KEY
//   field PATH COMPONENT FIELD VALUE [TOLERANCE]          animator PATH PARAMETER VALUE [TOLERANCE]
//   time-scale VALUE
//   log [error|info] TEXT           log-since-mark [error|info] TEXT
//   no-log [error|info] TEXT        log-count [error|info] TEXT OP N
//
// OP is one of == != < <= > >=. Keywords (not, prefix, error, ...) count only when written
// bare and followed by the words they need; a quoted word is always text.

#include <string>
#include <string_view>
#include <vector>

#include "app/script.h"
#include "app/script_arguments.h"

namespace ark {

struct ConditionForm {
  std::string_view name;
  /// The arguments after the name, for messages ("PATH [true|false]").
  std::string_view usage;
  std::size_t min_args;
  std::size_t max_args;
  /// False with `error` set when an argument has the wrong form.
  bool (*build)(const ScriptWords& args, script::Condition& condition, std::string& error);
};

/// The form named `name`; nullptr when there is none.
const ConditionForm* FindConditionForm(std::string_view name);
/// "active", "inactive", "text", ...
std::vector<std::string_view> ConditionFormNames();
/// "active, inactive, text, ...".
std::string ConditionNames();

}  // namespace ark
