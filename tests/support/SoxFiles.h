#pragma once
// Real audio files made by sox for the tag tests, written into a folder;
// each answers "" when sox (or its MP3 writer) is missing.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace dw::test {

// Runs sox with these arguments; true when it ended well.
inline bool RunSox(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = "sox";
  argv.push_back(program.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "sox", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Half a second of a 440 Hz tone at `path` (its extension picks the format)
// with these comments ("Title=...", "Artist=..."); "" when sox failed.
inline std::string SoxTone(const std::string& path, const std::vector<std::string>& comments,
                           const std::string& seconds = "0.5") {
  std::vector<std::string> args = {"-n", "-r", "44100", "-c", "1"};
  for (size_t i = 0; i < comments.size(); ++i) {
    args.push_back(i == 0 ? "--comment" : "--add-comment");
    args.push_back(comments[i]);
  }
  if (comments.empty()) args.insert(args.end(), {"--comment", ""});
  args.insert(args.end(), {path, "synth", seconds, "sine", "440"});
  return RunSox(args) ? path : std::string();
}

}  // namespace dw::test
