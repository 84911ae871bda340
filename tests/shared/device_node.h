#pragma once

// Character devices of the tests' own, made in their scratch directories,
// so that a writer that wrongly replaces a device can only harm a copy, never
// the system's /dev/null or /dev/full. Making one needs the right to (root);
// without it a test skips what needs one.

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <string>

// Makes a node for the kernel's null device (1, 3), which takes every byte.
inline bool MakeNullDevice(const std::string& path) {
  return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

// Makes a node for the kernel's full device (1, 7), whose every write fails
// with ENOSPC.
inline bool MakeFullDevice(const std::string& path) {
  return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
}
