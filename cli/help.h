#pragma once

#include <string>

namespace cli {

// THE COMPANION'S HELP
// One text, printed for --help and -h and, on stderr, for a plain run with
// the wrong number of arguments: every form of the command line, the
// options (from CompanionOptions), the formula's names (from
// equation::FormulaNames) and the exit statuses.
const std::string& HelpText();

// The part of HelpText on the options and the formula, with the forms of
// the command line that take them, for their usage errors.
const std::string& OptionUsage();

}  // namespace cli
