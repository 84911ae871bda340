/*
 * Builds the companion's help and usage texts from the option table and the formula-name table,
 * joined with a few sections written by hand. HelpText and OptionUsage each assemble their string
 * on the first call and hand out the same one afterwards. An option added to CompanionOptions
 * appears in the option list by itself, but its place in the command-line forms has to be written
 * into OptionForms. Each section ends with its own line break, so an extra one between two
 * sections makes a blank line.
 */
#include "cli/help.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "equation/formula_names.h"
#include "equation/methods.h"

namespace cli {

namespace {

// Counted in bytes with the indent included, so a character of several UTF-8 bytes takes more than
// one of the 79.
constexpr std::size_t Width = 79;

// The words of text in lines of at most Width characters, each begun with
// indent.
std::string Wrapped(std::string_view text, std::string_view indent) {
  // Fills lines greedily: a word joins the current line if it fits with one space before it, else
  // it begins the next. A word is never cut, so one longer than the room after the indent makes an
  // overlong line. Empty text gives a lone line break.
  std::string out;
  std::size_t lineSize = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    // The last word may have no space after it; min then turns npos into the text's end, at passes
    // that end and the loop stops.
    const std::size_t space = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, space - at);
    at = space + 1;
    // A line of 70 takes a word of 8, since 70 + 1 + 8 = 79, but a word of 9 moves to the next
    // line.
    if (lineSize != 0 && lineSize + 1 + word.size() > Width) {
      out += '\n';
      lineSize = 0;
    }
    if (lineSize == 0) {
      out += indent;
      lineSize = indent.size();
    } else {
      out += ' ';
      ++lineSize;
    }
    out += word;
    lineSize += word.size();
  }
  return out + '\n';
}

// The forms of the command line, the first after "Usage: ".
std::string Synopsis(const std::vector<std::string>& forms) {
  // An empty out marks the first form. The other prefix is seven spaces, as long as "Usage: ", so
  // the forms stand in one column.
  std::string out;
  for (const std::string& form : forms) {
    out += out.empty() ? "Usage: " : "       ";
    out += form;
    out += '\n';
  }
  return out;
}

// "--relax LAMBDA | --steffensen | --newton": the options of the methods.
std::string MethodChoice() {
  std::string choice;
  for (const equation::TMethodRow& row : equation::Methods()) {
    // A method without an option is left out here as it is in AddMethodOptions, so both show the
    // same options.
    if (!row.Option.empty()) {
      choice += choice.empty() ? "" : " | ";
      choice += row.Option;
      choice += row.ReadsLambda ? " LAMBDA" : "";
    }
  }
  return choice;
}

// Each element is one printed line, broken by hand because Synopsis does not wrap. Only the
// methods' part comes from a table.
std::vector<std::string> OptionForms() {
  return {"rootfinder-cli --plot FILE [--size WxH] [--scale K]",
          "               [--panel cobweb|deviation|both] [--no-caption]",
          "               START END TOLERANCE X0",
          "rootfinder-cli --animate FILE.gif [--frame-ms N] [--size WxH]",
          "               [--scale K] [--panel cobweb|deviation|both]",
          "               [--no-caption] START END TOLERANCE X0",
          "rootfinder-cli --report FILE.pdf START END TOLERANCE X0",
          "rootfinder-cli --csv START END TOLERANCE X0",
          "rootfinder-cli --table FILE START END TOLERANCE X0",
          "rootfinder-cli [--phi FORMULA] [--max-steps N]",
          "               [" + MethodChoice() + "] [--analyse]",
          "               [--plot FILE ... | --animate FILE.gif ... |",
          "                --report FILE.pdf | --csv | --table FILE]",
          "               START END TOLERANCE X0",
          "rootfinder-cli --compare [--phi FORMULA] [--max-steps N] [--relax LAMBDA]",
          "               START END TOLERANCE X0"};
}

// Each option with its value, what it does, and how it goes with the others.
std::string OptionList() {
  std::string out = "Options, each at most once, in any order, before the four numbers:\n";
  const std::vector<TOption>& options = CompanionOptions();
  for (const TOption& option : options) {
    out += "  ";
    out += option.Name;
    out += option.Value.empty() ? "" : " ";
    out += option.Value;
    out += '\n';
    // The full stop is added here, so an entry's Help must end without one; the sentences on Needs
    // and NotWith follow it.
    std::string help = option.Help + ".";
    for (std::size_t i = 0; i < option.Needs.size(); ++i) {
      help += i == 0 ? " Only with " : " or ";
      help += option.Needs[i];
      help += i + 1 == option.Needs.size() ? "." : "";
    }
    std::vector<std::string_view> notWith;
    for (const TOption& other : options) {
      const auto names = [](const TOption& one, std::string_view name) {
        return std::ranges::find(one.NotWith, name) != one.NotWith.end();
      };
      // An excluded pair may be recorded at only one of its options, so both directions are
      // checked. --plot has no NotWith of its own, yet its help names --animate, --report, --csv
      // and --table because those name it.
      if (names(option, other.Name) || names(other, option.Name)) {
        notWith.push_back(other.Name);
      }
    }
    // Three names a, b and c come out as " Not with a, b or c.": the last one is joined by "or"
    // and closes the sentence.
    for (std::size_t i = 0; i < notWith.size(); ++i) {
      help += i == 0 ? " Not with " : (i + 1 == notWith.size() ? " or " : ", ");
      help += notWith[i];
      help += i + 1 == notWith.size() ? "." : "";
    }
    out += Wrapped(help, "      ");
  }
  return out;
}

// The names a formula may use, one row each, with what they stand for.
std::string FormulaList() {
  std::string out = Wrapped(
      "FORMULA is written in x, with numbers written as the four numbers are (and with \".\" or "
      "\",\" as well), + - * / ^ (or **, right-associative), parentheses and these names, a "
      "function always with parentheses: sin(x).",
      "");
  for (const equation::TFormulaName& name : equation::FormulaNames()) {
    std::string spellings;
    for (const std::string_view spelling : name.Names()) {
      spellings += (spellings.empty() ? "" : ", ") + std::string(spelling);
    }
    // Pads to a column of 24 but keeps at least two spaces before the description: 3 characters
    // grow to 24, while 30 grow to 32 and push their description to the right.
    spellings.resize(std::max<std::size_t>(spellings.size() + 2, 24), ' ');
    out += "  " + spellings + std::string(name.Description) + '\n';
  }
  return out;
}

// The last literal comes from the platform's branch, so each branch has to end the statement
// itself.
constexpr std::string_view About =
    "Finds a root of x = 10 - 24/x on [START, END] by simple iteration from X0,\n"
    "stopping when a step changes x by no more than TOLERANCE.\n"
#ifdef _WIN32
    "Numbers use the decimal symbol of the user's regional settings.\n";
#else
    "Numbers use the decimal separator of the locale (LC_ALL, LC_NUMERIC, LANG).\n";
#endif

// Written by hand: a change to the statuses that UsageError, RunTable or EndRun return has to be
// repeated here.
constexpr std::string_view ExitStatus =
    "Exit status:\n"
    "  0  the report and the result were printed, or the table of --compare (its\n"
    "     rows' own failures included), or this help, or the version\n"
    "  1  the computation failed (its error on stderr: a number, the formula, N or\n"
    "     LAMBDA that cannot be read, or the run's own failure), or the output,\n"
    "     the picture, the report or the --table file could not be written (the\n"
    "     old file is kept)\n"
    "  2  wrong arguments (the usage on stderr), or a --size and --scale whose\n"
    "     picture (or a frame of whose animation) cannot hold the run's texts\n"
    "     (after the report; the message names the largest scale that fits the\n"
    "     size, and no picture is written)\n"
    "  3  --plot, --animate, --report: the picture helper crashed or ended with a\n"
    "     status other than these (the reason on stderr)\n";

}  // namespace

const std::string& HelpText() {
  static const std::string Text = [] {
    // The plain form goes first because Synopsis puts "Usage: " before the first element.
    std::vector<std::string> forms = {"rootfinder-cli START END TOLERANCE X0"};
    for (const std::string& form : OptionForms()) {
      forms.push_back(form);
    }
    forms.emplace_back("rootfinder-cli -h | --help | --version");
    return Synopsis(forms) + std::string(About) + "\n" + OptionList() + "\n" + FormulaList() +
           "\n" + std::string(ExitStatus);
  }();
  return Text;
}

// Leaves out the plain, help and version forms, the description of the program and the exit
// statuses.
const std::string& OptionUsage() {
  static const std::string Text = Synopsis(OptionForms()) + OptionList() + "\n" + FormulaList();
  return Text;
}

}  // namespace cli
