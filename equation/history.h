#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "equation/equation_command.h"
#include "equation/methods.h"
#include "rootfinder/number_text.h"

namespace equation {

struct TPress;

// THE HISTORY OF RUNS
// The presses of «Своё уравнение», one entry each: what was typed and what
// came of it, so that a run can be shown again by pressing it again. The
// entries of earlier sessions come from the program's settings as flat text
// fields, which are outside input and read with suspicion.

// What a press read, as typed (UTF-8).
struct THistoryInputs {
  std::string Formula;
  std::string Start;       // a
  std::string End;         // b
  std::string Tolerance;   // ε
  std::string StartValue;  // x0
  TMethod Method = TMethod::Simple;
  std::string MaxSteps;
  std::string Lambda;

  // The choice the own-equation command reads besides the four fields.
  [[nodiscard]] TEquationChoice Choice() const;
  bool operator==(const THistoryInputs&) const = default;
};

// One press: its inputs and how it ended.
struct THistoryEntry {
  THistoryInputs Inputs;
  // The result text ("x=0.7390851"), or the message of the error that ended
  // the press.
  std::string Result;
  bool Failed = false;
  std::uint64_t Steps = 0;  // the steps made, at most MaxMethodStepLimit

  bool operator==(const THistoryEntry&) const = default;
};

// The entry of a press of the own equation on the inputs: its result text
// written with the separator, or its error's message, and its steps.
THistoryEntry HistoryEntryOf(THistoryInputs inputs, const TPress& press,
                             const rootfinder::TDecimalSeparator& separator);

// The list: the entries of this session and those kept from before it,
// newest first.
class THistory {
 public:
  // How many entries of earlier sessions are kept: at the start the newest
  // of them, and for the next start the newest of all.
  static constexpr std::size_t KeptCount = 50;

  THistory() = default;
  // The entries of earlier sessions, newest first; the newest KeptCount
  // stay.
  explicit THistory(std::vector<THistoryEntry> before);

  // Adds a press's entry first. One identical in all inputs to the newest
  // entry replaces it instead: a press repeated leaves one entry.
  void Add(THistoryEntry entry);
  void Clear();

  // Every entry, newest first.
  [[nodiscard]] std::span<const THistoryEntry> Entries() const { return Entries_; }
  // What the settings keep for the next start: the newest KeptCount.
  [[nodiscard]] std::span<const THistoryEntry> Kept() const;

 private:
  std::vector<THistoryEntry> Entries_;
};

// FLAT TEXT FIELDS
// An entry as the settings keep it: a field name and a text for each part.
// The method is kept by a name of its own ("simple", "relax", "steffensen"),
// which a reordering of the methods leaves alone.

using THistoryFields = std::map<std::string, std::string, std::less<>>;

// The names of the fields of an entry, in the order they are written.
std::span<const char* const> HistoryFieldNames();

THistoryFields ToFields(const THistoryEntry& entry);

// The entry the fields hold; none when a field is missing, a text is not
// UTF-8 or longer than a field can be, the method is unknown, the failure
// flag is not "0" or "1", or the step count is not a whole number from 0 to
// MaxMethodStepLimit. Fields of other names are ignored. Throws nothing but
// std::bad_alloc.
std::optional<THistoryEntry> FromFields(const THistoryFields& fields);

// THE LABEL
// The entry as one line of the list, in Russian:
// "cos(x), [0; 1], ε = 1E-6, x0 = 1, простая итерация → x=0.7390851 (13 шагов)";
// λ after relaxation, the step bound where it is not the default
// (", до 100 шагов"), and "ошибка: " before the message of a press that
// failed, whose steps are told only where it made some.
std::string HistoryLabel(const THistoryEntry& entry);

}  // namespace equation
