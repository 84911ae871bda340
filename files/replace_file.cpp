#include "files/replace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <random>
#include <string>

namespace files {

namespace {

// Links followed before giving up, as the system's own limit for a path.
constexpr int MaxLinkHops = 40;

[[noreturn]] void Fail(int errorNumber) { throw TFileError(std::strerror(errorNumber)); }

// The directory part of a path, with its slash: "a/b.png" -> "a/", "b.png" -> "".
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A link's target. The system keeps no target longer than PATH_MAX - 1
// bytes, so a buffer of PATH_MAX holds any, and a target that fills it is
// one the system would not resolve either.
std::string ReadLink(const std::string& path) {
  char target[PATH_MAX];
  const ssize_t length = readlink(path.c_str(), target, sizeof target);
  if (length < 0) {
    Fail(errno);
  }
  if (static_cast<std::size_t>(length) >= sizeof target) {
    Fail(ENAMETOOLONG);
  }
  return std::string(target, static_cast<std::size_t>(length));
}

// The file a path names once its symbolic links are followed: its path and,
// when it exists, what it is.
struct TTarget {
  std::string Path;
  bool Exists = false;
  struct stat Status {};
};

TTarget Resolve(const std::string& path) {
  TTarget target{path};
  for (int hops = 0; hops <= MaxLinkHops; ++hops) {
    if (lstat(target.Path.c_str(), &target.Status) != 0) {
      if (errno != ENOENT) {
        Fail(errno);
      }
      // Nothing there yet (a link to nothing included): it is created.
      return target;
    }
    if (!S_ISLNK(target.Status.st_mode)) {
      target.Exists = true;
      return target;
    }
    const std::string link = ReadLink(target.Path);
    target.Path = link.starts_with('/') ? link : DirectoryOf(target.Path) + link;
  }
  Fail(ELOOP);
}

void WriteAll(int descriptor, std::string_view contents) {
  while (!contents.empty()) {
    // Regular files take at most about 2 GiB per call anyway.
    const std::size_t chunk = std::min<std::size_t>(contents.size(), std::size_t{1} << 30);
    const ssize_t written = write(descriptor, contents.data(), chunk);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      Fail(errno);
    }
    if (written == 0) {
      Fail(EIO);
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
}

void Close(int descriptor) {
  // Linux releases the descriptor even when close reports an error, which
  // is then the last word on a delayed write.
  if (close(descriptor) != 0 && errno != EINTR) {
    Fail(errno);
  }
}

// While it lives, a reader that goes away makes a write here fail with EPIPE
// instead of ending the process by SIGPIPE: the signal is blocked for this
// thread, and one it raised is taken back before the mask is restored.
class TSigpipeHeld {
 public:
  TSigpipeHeld() {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &Previous_);
    sigset_t pending;
    sigpending(&pending);
    WasPending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~TSigpipeHeld() {
    sigset_t pending;
    sigpending(&pending);
    if (!WasPending_ && sigismember(&pending, SIGPIPE) == 1) {
      sigset_t pipeSignal;
      sigemptyset(&pipeSignal);
      sigaddset(&pipeSignal, SIGPIPE);
      const timespec now{0, 0};
      sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &Previous_, nullptr);
  }
  TSigpipeHeld(const TSigpipeHeld&) = delete;
  TSigpipeHeld& operator=(const TSigpipeHeld&) = delete;

 private:
  sigset_t Previous_{};
  bool WasPending_ = false;
};

// A FIFO or a character device: written where it is.
void WriteInPlace(const std::string& path, std::string_view contents) {
  const TSigpipeHeld held;
  const int descriptor = open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    Fail(errno);
  }
  try {
    WriteAll(descriptor, contents);
  } catch (...) {
    close(descriptor);
    throw;
  }
  Close(descriptor);
}

// A new file beside the target, under a name no other file has, open for
// writing: readable by this user alone while a file's mode is still to
// come, else with the modes a new file gets.
int CreateBeside(const std::string& directory, bool ownerOnly, std::string& name) {
  static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = directory + ".rootfinder-";
    for (int i = 0; i < 10; ++i) {
      name += Letters[pick(random)];
    }
    name += ".tmp";
    const int descriptor =
        open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    if (descriptor >= 0) {
      return descriptor;
    }
    if (errno != EEXIST) {
      Fail(errno);
    }
  }
  Fail(EEXIST);
}

// A regular file, or none yet: a complete new file renamed over it.
void WriteAndRename(const TTarget& target, std::string_view contents) {
  if (target.Exists && faccessat(AT_FDCWD, target.Path.c_str(), W_OK, AT_EACCESS) != 0) {
    Fail(errno);
  }
  std::string temporary;
  const int descriptor = CreateBeside(DirectoryOf(target.Path), target.Exists, temporary);
  bool open = true;
  try {
    WriteAll(descriptor, contents);
    if (target.Exists) {
      // The owner first: changing it may clear the set-id bits of the mode.
      const uid_t owner = target.Status.st_uid;
      const gid_t group = target.Status.st_gid;
      if (fchown(descriptor, owner, group) != 0 && fchown(descriptor, -1, group) != 0 &&
          errno != EPERM) {
        Fail(errno);
      }
      if (fchmod(descriptor, target.Status.st_mode & 07777) != 0) {
        Fail(errno);
      }
    }
    // A full disk may show only when the data reach it.
    if (fsync(descriptor) != 0 && errno != EINVAL) {
      Fail(errno);
    }
    open = false;
    Close(descriptor);
    if (rename(temporary.c_str(), target.Path.c_str()) != 0) {
      Fail(errno);
    }
  } catch (...) {
    if (open) {
      close(descriptor);
    }
    unlink(temporary.c_str());
    throw;
  }
}

}  // namespace

void ReplaceFile(const std::string& path, std::string_view contents) {
  if (path.empty()) {
    Fail(ENOENT);
  }
  const TTarget target = Resolve(path);
  if (!target.Exists || S_ISREG(target.Status.st_mode)) {
    WriteAndRename(target, contents);
  } else if (S_ISFIFO(target.Status.st_mode) || S_ISCHR(target.Status.st_mode)) {
    WriteInPlace(target.Path, contents);
  } else if (S_ISDIR(target.Status.st_mode)) {
    Fail(EISDIR);
  } else {
    throw TFileError("not a regular file, a FIFO or a character device");
  }
}

}  // namespace files
