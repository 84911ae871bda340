#pragma once

#include <string>
#include <typeinfo>

#include "rootfinder/errors.h"

// The class and message of what a call throws, "" when it throws nothing:
// the mangled class name (typeid), a colon and the message.
template <typename TCall>
std::string ThrownFailure(TCall call) {
  try {
    call();
  } catch (const rootfinder::TComputeError& error) {
    return std::string(typeid(error).name()) + ": " + error.Message();
  }
  return "";
}
