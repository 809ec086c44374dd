#include "engine/application/application_url.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/log.h"

namespace ark {
namespace {

bool desktop_session = false;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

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
    return u <= 0x20 || u == 0x7f;
  });
  if (unsafe) {
    reason = "the address holds spaces or control characters";
    return std::nullopt;
  }
  return std::vector<std::string>{"xdg-open", std::string(url)};
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Fork twice so the opener is adopted by init and never lingers as our zombie.
  const pid_t child = fork();
  if (child < 0) {
    Log::Error("Could not start '" + argv[0] + "' (fork failed); the address is not opened.");
    return false;
  }
  if (child == 0) {
    if (fork() == 0) {
      execvp(args[0], args.data());
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return true;
}

void SetDesktopSession(bool active) {
  desktop_session = active;
}
bool DesktopSession() {
  return desktop_session;
}

}  // namespace ark
