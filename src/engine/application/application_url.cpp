/*
 * Vets a web address and hands it to the desktop's opener in a separate process. BrowserCommand
 * turns an accepted address into arguments, and SpawnDetached runs them through two forks, with a
 * pipe that carries an exec error back. The session flag is only stored here; the caller consults
 * it before spawning.
 */
#include "engine/application/application_url.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/log.h"

namespace ark {
namespace {

bool desktop_session = false;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           // The casts are needed because tolower is undefined for negative char values, which
           // bytes above 0x7F can be.
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

// U+202A..U+202E and U+2066..U+2069 in UTF-8: they make an address read otherwise than it is.
bool HoldsBidiControl(std::string_view url) {
  for (std::size_t i = 0; i + 2 < url.size(); ++i) {
    if (static_cast<unsigned char>(url[i]) != 0xE2) continue;
    const auto second = static_cast<unsigned char>(url[i + 1]);
    const auto third = static_cast<unsigned char>(url[i + 2]);
    if ((second == 0x80 && third >= 0xAA && third <= 0xAE) ||
        (second == 0x81 && third >= 0xA6 && third <= 0xA9))
      return true;
  }
  return false;
}

// Reports to the parent, through the pipe, why the opener could not be started.
[[noreturn]] void ExecOrReport(char* const* args, int report_fd) {
  // execvp returns only on failure, so the lines after it run only then.
  execvp(args[0], args);
  const int error = errno;
  if (write(report_fd, &error, sizeof error) < 0) _exit(127);
  // _exit skips the exit handlers and stdio buffers copied from the parent, which would otherwise
  // run or be flushed a second time.
  _exit(127);
}

}  // namespace

std::string EscapedForLog(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // The backslash is escaped too, so a literal \x0A in the text cannot be mistaken for an
    // escaped newline.
    if (u < 0x20 || u >= 0x7f || c == '\\') {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02X", u);
      escaped += code;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::optional<std::vector<std::string>> BrowserCommand(std::string_view url, std::string& reason) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://"))
    rest = url.substr(8);
  else if (StartsWithNoCase(url, "http://"))
    rest = url.substr(7);
  else {
    reason = "only http and https addresses are opened";
    return std::nullopt;
  }
  if (rest.empty() || rest.front() == '/') {
    reason = "the address has no host";
    return std::nullopt;
  }
  const bool unsafe = std::any_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass this test, so addresses with non-ASCII letters are accepted.
    return u <= 0x20 || u == 0x7f;
  });
  if (unsafe) {
    reason = "the address holds spaces or control characters";
    return std::nullopt;
  }
  if (HoldsBidiControl(url)) {
    reason = "the address holds characters that change the direction of text";
    return std::nullopt;
  }
  return std::vector<std::string>{"xdg-open", std::string(url)};
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  // The pointers borrow from argv, which must outlive the exec. The list is built before the fork
  // so the child need not allocate memory.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The pipe closes at a successful exec; a failed one writes its errno into it first.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    Log::Error("Could not start '" + argv[0] + "' (no pipe); the address is not opened.");
    return false;
  }
  // Fork twice so the opener is adopted by init and never lingers as our zombie.
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    Log::Error("Could not start '" + argv[0] + "' (fork failed); the address is not opened.");
    return false;
  }
  if (child == 0) {
    close(report[0]);
    if (fork() == 0) ExecOrReport(args.data(), report[1]);
    _exit(0);
  }
  // The parent must close its own write end, or the read below would never see the end of the
  // pipe.
  close(report[1]);
  int status = 0;
  // This reaps the first child, which exits right after its own fork, so the wait does not last as
  // long as the opener runs.
  waitpid(child, &status, 0);
  int exec_error = 0;
  ssize_t got;
  // Blocks until the pipe closes or an errno arrives; a read interrupted by a signal is repeated.
  while ((got = read(report[0], &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  // A whole int is an exec error, while 0 bytes mean that none was reported.
  if (got == static_cast<ssize_t>(sizeof exec_error)) {
    Log::Error("Could not start '" + argv[0] + "' (" + std::strerror(exec_error) +
               "); the address is not opened.");
    return false;
  }
  return true;
}

void SetDesktopSession(bool active) {
  desktop_session = active;
}
bool DesktopSession() {
  return desktop_session;
}

}  // namespace ark
