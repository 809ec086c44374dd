#pragma once
// Runs the game binary as a test's child process: its output in files of a temporary
// directory, and the user's data directory pointed into it too, so no run can touch real
// saved values.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace ark {

struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class GameProcess {
 public:
  GameProcess(const TempDir& dir, std::vector<std::string> args) : dir_(dir) {
    std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir.path() / "xdg").string(),
                                    "HOME=" + dir.path().string()};
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("XDG_DATA_HOME=", 0) != 0 &&
          std::string_view(*e).rfind("HOME=", 0) != 0)
        env.emplace_back(*e);
    args.insert(args.begin(), ARK_GAME_BINARY);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, Out().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, Err().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto argv = Pointers(args);
    const auto envp = Pointers(env);
    if (posix_spawn(&pid_, ARK_GAME_BINARY, &files, nullptr, argv.data(), envp.data()) != 0)
      ADD_FAILURE() << "cannot start " << ARK_GAME_BINARY;
    posix_spawn_file_actions_destroy(&files);
  }

  Outcome Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadAll(Out()),
            ReadAll(Err())};
  }
  pid_t pid() const { return pid_; }
  std::string err() const { return ReadAll(Err()); }

 private:
  static std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& t : texts) pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
  }
  std::string Out() const { return (dir_.path() / "stdout.txt").string(); }
  std::string Err() const { return (dir_.path() / "stderr.txt").string(); }

  const TempDir& dir_;
  pid_t pid_ = -1;
};

/// Runs the binary with `args` to its end.
inline Outcome RunGame(const TempDir& dir, std::vector<std::string> args) {
  return GameProcess(dir, std::move(args)).Wait();
}

/// Runs the binary headless on the test fixture folder `fixture` (its content directory) with
/// the scenario `script` from that folder, a fresh data directory and seed 1.
inline Outcome RunFixtureScript(const TempDir& dir, const std::string& fixture,
                                const std::string& script, std::vector<std::string> extra = {}) {
  const std::string content = std::string(ARK_TEST_FIXTURES) + "/" + fixture;
  std::vector<std::string> args = {"--headless",
                                   "--seed",
                                   "1",
                                   "--content-dir",
                                   content,
                                   "--data-dir",
                                   (dir.path() / "saves").string(),
                                   "--script",
                                   content + "/" + script};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunGame(dir, std::move(args));
}

}  // namespace ark
