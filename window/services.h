#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "rootfinder/iteration.h"
#include "rootfinder/number_text.h"

// What the program around them gives the windows, the same for the main
// window, the plot window and the plot window module, which come in through
// their constructors.
namespace window {

// Gives the decimal separator in use; asked at every press, so a change of
// the regional settings takes effect at once.
using TSeparatorSource = std::function<rootfinder::TDecimalSeparator()>;

// Receives the message of an error that ended the work at hand, as the error
// carries it (without the full stop an error box adds).
using TErrorReporter = std::function<void(std::string_view message)>;

// Hands the run of a press, its input and steps, to a window that shows it:
// shared, not copied (a run of a million steps holds 32 MB of them), and
// never changed by the window that made it once handed over.
using TPressHandOver =
    std::function<void(std::shared_ptr<const rootfinder::TIterationRecord> record)>;

}  // namespace window
