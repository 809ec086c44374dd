/*
 * Forks the X server and waits for its socket to appear before touching DISPLAY. The process id is
 * kept only after that, so zero means both that the search goes on and that the destructor has
 * nothing to undo.
 */
#pragma once
// A private virtual X display for window tests: starts Xvfb on a free display number, points
// DISPLAY at it, and stops it again. Tests skip when Xvfb is not installed.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace ark::testing {

class VirtualDisplay {
 public:
  VirtualDisplay() {
    const char* xvfb = "/usr/bin/Xvfb";
    if (access(xvfb, X_OK) != 0) return;
    // The process id spreads the starting point over 40 to 439, so test processes running side by
    // side seldom compete for a number.
    for (int n = 40 + getpid() % 400; n < 1000 && pid_ == 0; n += 7) {
      const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (std::filesystem::exists(lock) || std::filesystem::exists(socket)) continue;
      Start(xvfb, n, socket);
    }
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    if (previous_)
      setenv("DISPLAY", previous_->c_str(), 1);
    else
      unsetenv("DISPLAY");
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool running() const { return pid_ > 0; }

 private:
  void Start(const char* xvfb, int n, const std::string& socket) {
    const std::string display = ":" + std::to_string(n);
    const pid_t pid = fork();
    if (pid == 0) {
      execl(xvfb, "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      // Reached only if execl failed; _exit leaves without running the parent's exit handlers in
      // the forked child.
      _exit(127);
    }
    // Waits up to about 5 s: 100 polls, 50 ms apart.
    for (int i = 0; i < 100 && pid > 0; ++i) {
      if (std::filesystem::exists(socket)) {
        pid_ = pid;
        if (const char* d = std::getenv("DISPLAY")) previous_ = std::string(d);
        setenv("DISPLAY", display.c_str(), 1);
        return;
      }
      // This also reaps the child; with pid_ still 0, the constructor tries the next number.
      if (waitpid(pid, nullptr, WNOHANG) == pid) return;  // it gave up (display taken)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }

  pid_t pid_ = 0;
  std::optional<std::string> previous_;
};

}  // namespace ark::testing
