#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// What a finished process left behind.
struct TProcessOutput {
  int ExitStatus = -1;  // -1 when it did not exit normally
  std::string Out;
  std::string Err;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs a program with the given arguments and only the given environment,
// its stdout and stderr captured through files in scratchDirectory; stdout
// goes to stdoutDevice instead when one is named ("/dev/full").
inline TProcessOutput RunProcess(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& environment,
                                 const std::string& scratchDirectory,
                                 const char* stdoutDevice = nullptr) {
  const std::string outPath = stdoutDevice != nullptr ? stdoutDevice : scratchDirectory + "/stdout";
  const std::string errPath = scratchDirectory + "/stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(
      &actions, 1, outPath.c_str(),
      stdoutDevice != nullptr ? O_WRONLY : O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : environment) {
    envp.push_back(const_cast<char*>(variable.c_str()));
  }
  envp.push_back(nullptr);

  TProcessOutput output;
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    output.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  output.Err = ReadWholeFile(errPath);
  if (stdoutDevice == nullptr) {
    output.Out = ReadWholeFile(outPath);
    std::remove(outPath.c_str());
  }
  std::remove(errPath.c_str());
  return output;
}
