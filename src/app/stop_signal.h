#pragma once
// Interrupt and terminate signals end the run cleanly: the loop finishes its frame, then the
// world is torn down and the store closed as at any other end of the run.

namespace ark {

/// Routes SIGINT and SIGTERM to StopSignalReceived. A second signal ends the process at once.
void InstallStopSignals();
bool StopSignalReceived();

}  // namespace ark
