#pragma once
// The whole program behind main: command line, optional script, the game, the exit code.
//
// Exit codes: 0 the run ended as asked (frames done, script done or quit, stop signal without
// a script, an autopilot run that completed its level); 1 a failed script step, a script
// stopped before its end, an autopilot run that failed, timed out or was stopped first, or a
// first scene that cannot load; 2 a bad command line or a malformed script (nothing runs).

namespace ark {

int RunProgram(int argc, const char* const* argv);

}  // namespace ark
