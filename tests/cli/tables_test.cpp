// The companion's options, its help, its manual page and README's list of
// the formula's names against the tables they come from.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/help.h"
#include "cli/options.h"
#include "equation/formula_names.h"
#include "equation/methods.h"

namespace {

using TGroups = std::set<std::vector<std::string>>;

std::string ReadSource(const std::string& path) {
  std::ifstream file(std::string(ROOTFINDER_SOURCE_DIR) + "/" + path);
  EXPECT_TRUE(file) << path;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The text between the markers begin and end, which must be there once.
std::string Between(const std::string& text, const std::string& begin, const std::string& end) {
  const std::size_t from = text.find(begin);
  const std::size_t to = text.find(end);
  EXPECT_NE(from, std::string::npos) << begin;
  EXPECT_NE(to, std::string::npos) << end;
  EXPECT_EQ(text.find(begin, from + 1), std::string::npos) << begin << " twice";
  if (from == std::string::npos || to == std::string::npos || to < from) {
    return "";
  }
  return text.substr(from + begin.size(), to - from - begin.size());
}

// The spellings of each row, the usual one first; x too when withX.
TGroups TableGroups(bool withX) {
  TGroups groups;
  for (const equation::TFormulaName& name : equation::FormulaNames()) {
    if (withX || name.Kind != equation::TFormulaName::TKind::Variable) {
      groups.emplace(name.Names().begin(), name.Names().end());
    }
  }
  return groups;
}

std::vector<std::string> Words(const std::string& text) {
  static const std::regex Word("[A-Za-z_][A-Za-z0-9_]*");
  return {std::sregex_token_iterator(text.begin(), text.end(), Word), std::sregex_token_iterator()};
}

// The help's lines "  arctg, arctan, atan    арктангенс" under FORMULA.
TEST(CompanionHelp, ListsEveryRowOfTheNames) {
  const std::string& help = cli::HelpText();
  const std::size_t list = help.find("FORMULA is written in x");
  ASSERT_NE(list, std::string::npos) << help;
  TGroups groups;
  std::istringstream lines(help.substr(list));
  for (std::string line; std::getline(lines, line) && !line.empty();) {
    if (!line.starts_with("  ")) {
      continue;
    }
    const std::string spellings = line.substr(2, line.find("  ", 2) - 2);
    groups.insert(Words(spellings));
  }
  EXPECT_EQ(groups, TableGroups(true));
  // The usage errors show the same list.
  EXPECT_NE(cli::OptionUsage().find(help.substr(list, help.find("\n\n", list) - list)),
            std::string::npos);
}

// "pi, e, ..., ln (log), ..., arctg (arctan, atan), ..., abs.": each group
// the usual spelling with its synonyms in parentheses.
TEST(ManualPage, ListsEveryRowOfTheNames) {
  const std::string region = Between(ReadSource("packaging/rootfinder-cli.1.in"),
                                     ".\\\" formula-names\n", ".\\\" /formula-names");
  std::string text;
  std::istringstream lines(region);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with('.')) {
      text += line + ' ';
    }
  }
  TGroups groups;
  std::size_t depth = 0;
  std::string group;
  for (const char c : text + ',') {
    depth += c == '(' ? 1 : 0;
    depth -= c == ')' ? 1 : 0;
    if (c == ',' && depth == 0) {
      if (!Words(group).empty()) {
        groups.insert(Words(group));
      }
      group.clear();
    } else {
      group += c;
    }
  }
  EXPECT_EQ(groups, TableGroups(false)) << region;
}

// README's list, one row of the table a line: "- `tg`, `tan` — the tangent",
// the spellings in backquotes, the usual one first.
TEST(Readme, ListsEveryRowOfTheNames) {
  const std::string region =
      Between(ReadSource("README.md"), "<!-- formula-names -->", "<!-- /formula-names -->");
  TGroups groups;
  static const std::regex Quoted("`([^`]*)`");
  std::istringstream lines(region);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("- ")) {
      continue;
    }
    std::vector<std::string> group;
    for (auto match = std::sregex_iterator(line.begin(), line.end(), Quoted);
         match != std::sregex_iterator(); ++match) {
      const std::vector<std::string> words = Words((*match)[1].str());
      group.insert(group.end(), words.begin(), words.end());
    }
    groups.insert(group);
  }
  EXPECT_EQ(groups, TableGroups(true)) << region;
}

// "\-\-max\-steps" in roff is "--max-steps".
std::string Unescaped(std::string text) {
  for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) {
    text.replace(at, 2, "-");
  }
  return text;
}

// Every option has an entry in the manual page's OPTIONS, with its value,
// and is in its SYNOPSIS; and the page has no entry for another option.
TEST(ManualPage, DescribesEveryOptionOfTheTable) {
  const std::string page = Unescaped(ReadSource("packaging/rootfinder-cli.1.in"));
  const std::string synopsis = Between(page, ".SH SYNOPSIS\n", ".SH DESCRIPTION\n");
  const std::string options = Between(page, ".SH OPTIONS\n", ".SH EXIT STATUS\n");
  std::set<std::string> entries;
  std::istringstream lines(options);
  for (std::string line, previous; std::getline(lines, line); previous = line) {
    if (previous != ".TP") {
      continue;
    }
    static const std::regex Option("--?[a-z][a-z-]*");
    std::vector<std::string> named;
    for (auto match = std::sregex_iterator(line.begin(), line.end(), Option);
         match != std::sregex_iterator(); ++match) {
      named.push_back(match->str());
    }
    ASSERT_FALSE(named.empty()) << line;
    entries.insert(named.begin(), named.end());
    // ".BI --size \" W\" x H" without the macro, quotes and spaces.
    std::string bare = line.substr(line.find(' ') + 1);
    std::erase_if(bare, [](char c) { return c == '"' || c == ' '; });
    for (const cli::TOption& option : cli::CompanionOptions()) {
      if (named.front() == option.Name) {
        EXPECT_EQ(bare, std::string(option.Name) + std::string(option.Value)) << line;
      }
    }
  }
  std::set<std::string> expected = {"-h", "--help", "--version"};
  for (const cli::TOption& option : cli::CompanionOptions()) {
    expected.emplace(option.Name);
    EXPECT_NE(synopsis.find(std::string(option.Name)), std::string::npos) << option.Name;
  }
  EXPECT_EQ(entries, expected);
}

std::optional<cli::TCommandLine> Parsed(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "rootfinder-cli");
  for (const char* field : {"0", "1", "1E-6", "1"}) {
    arguments.emplace_back(field);
  }
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  return cli::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Each method's option chooses it, with lambda as its value when it reads
// one; two of them never go together; without one the simple iteration runs.
TEST(CompanionOptions, ChooseTheMethodsOfTheTable) {
  std::vector<std::vector<std::string>> choices;
  for (const equation::TMethodRow& row : equation::Methods()) {
    std::vector<std::string> choice;
    if (!row.Option.empty()) {
      choice.emplace_back(row.Option);
    }
    if (row.ReadsLambda) {
      choice.emplace_back("0.25");
    }
    std::vector<std::string> arguments = {"--phi", "cos(x)"};
    arguments.insert(arguments.end(), choice.begin(), choice.end());
    const std::optional<cli::TCommandLine> line = Parsed(arguments);
    ASSERT_TRUE(line && line->Run.Equation) << row.BoxEntry;
    EXPECT_EQ(line->Run.Equation->Method, row.Method) << row.BoxEntry;
    EXPECT_EQ(line->Run.Equation->Lambda, row.ReadsLambda ? "0.25" : "1") << row.BoxEntry;
    if (!choice.empty()) {
      choices.push_back(choice);
    }
  }
  for (const auto& one : choices) {
    for (const auto& other : choices) {
      if (&one != &other) {
        std::vector<std::string> both = one;
        both.insert(both.end(), other.begin(), other.end());
        EXPECT_FALSE(Parsed(both).has_value()) << one[0] << " with " << other[0];
      }
    }
  }
}

}  // namespace
