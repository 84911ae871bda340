#pragma once

// Runs a program as the companion's tests need: given arguments, only the
// given environment, stdout to a file, /dev/full or a pipe nobody reads, and
// SIGPIPE at its default or ignored; stdout and stderr are read back.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Where the program's stdout goes.
enum class TStdout {
  File,        // a temporary file, read back afterwards
  FullDevice,  // /dev/full: every write fails with ENOSPC
  ClosedPipe,  // a pipe whose reading end is already closed
};

// The SIGPIPE disposition the program starts with.
enum class TSigpipe { Default, Ignored };

// What a finished process left behind.
struct TProcessOutput {
  int ExitStatus = -1;  // -1 unless the process exited
  int Signal = 0;       // the signal that killed it, 0 if it exited
  std::string Out;
  std::string Err;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs program and waits for it; the captured streams pass through files in
// streamDirectory, which must exist, and are removed afterwards.
inline TProcessOutput RunProcess(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& environment,
                                 const std::string& streamDirectory, TStdout target = TStdout::File,
                                 TSigpipe sigpipe = TSigpipe::Default) {
  const std::string outPath = streamDirectory + "/stdout";
  const std::string errPath = streamDirectory + "/stderr";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeEnds[2] = {-1, -1};
  switch (target) {
    case TStdout::File:
      posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
      break;
    case TStdout::FullDevice:
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
      break;
    case TStdout::ClosedPipe:
      if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        posix_spawn_file_actions_destroy(&actions);
        return {};
      }
      close(pipeEnds[0]);
      posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
      posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
      break;
  }
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);

  // The child starts with SIGPIPE unblocked and at its default, whatever the
  // test runner did; "ignored" is inherited from this process across exec,
  // so it is set here for the moment of the spawn.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  short flags = POSIX_SPAWN_SETSIGMASK;
  struct sigaction previous {};
  if (sigpipe == TSigpipe::Default) {
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    flags |= POSIX_SPAWN_SETSIGDEF;
  } else {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
  }
  posix_spawnattr_setflags(&attributes, flags);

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
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  if (sigpipe == TSigpipe::Ignored) {
    sigaction(SIGPIPE, &previous, nullptr);
  }
  if (pipeEnds[1] >= 0) {
    close(pipeEnds[1]);
  }
  if (spawned == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    output.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    output.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  } else {
    ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (target == TStdout::File) {
    output.Out = ReadWholeFile(outPath);
    std::remove(outPath.c_str());
  }
  output.Err = ReadWholeFile(errPath);
  std::remove(errPath.c_str());
  return output;
}
