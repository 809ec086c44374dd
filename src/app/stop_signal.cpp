#include "app/stop_signal.h"

#include <csignal>

namespace ark {
namespace {

volatile std::sig_atomic_t stop_requested = 0;

void OnStopSignal(int) {
  stop_requested = 1;
}

}  // namespace

void InstallStopSignals() {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags =
      SA_RESETHAND;  // the next signal takes the default action: a stuck run can still be killed
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopSignalReceived() {
  return stop_requested != 0;
}

}  // namespace ark
