/*
 * Keeps a list of past runs, newest first, and converts its entries to and from flat text fields
 * and into one-line labels. HistoryEntryOf makes an entry from a finished press, THistory::Add
 * places it, and Kept with ToFields gives what is to be stored. On the way back FromFields checks
 * the texts and the THistory constructor takes the entries that passed. Writing and reading share
 * the field order of FieldNames and the method names of NamesOf, so a change to either has to be
 * made on both sides.
 */
#include "equation/history.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <system_error>
#include <utility>

#include "equation/general_iteration.h"
#include "equation/press.h"
#include "rootfinder/russian_plural.h"
#include "rootfinder/utf8.h"

namespace equation {

namespace {

// What the history says of a method: its name in the settings, which must
// never change, and its name in the list.
struct TMethodNames {
  // Stored entries are matched against this text, so changing it would make FromFields reject the
  // entries written before; Label is only shown and may change.
  std::string_view Kept;
  std::string_view Label;
};

TMethodNames NamesOf(TMethod method) {
  switch (method) {
    case TMethod::Simple:
      return {"simple", "простая итерация"};
    case TMethod::Relaxation:
      return {"relax", "релаксация"};
    case TMethod::Steffensen:
      return {"steffensen", "Стеффенсен"};
    case TMethod::Newton:
      return {"newton", "Ньютон"};
  }
  return {"", ""};
}

// The inverse of NamesOf, found by trying the rows of Methods, so a method is read back only if it
// has a row there.
std::optional<TMethod> MethodKeptAs(std::string_view name) {
  for (const TMethodRow& row : Methods()) {
    if (NamesOf(row.Method).Kept == name) {
      return row.Method;
    }
  }
  return std::nullopt;
}

// The longest text a field may hold: a line edit holds at most 32767
// UTF-16 units, which UTF-8 writes in at most three bytes each; messages
// that quote a formula are a little longer.
constexpr std::size_t MaxFieldBytes = 3 * 32767 + 1024;

bool IsFieldText(std::string_view text) {
  // The length is tested first, so an overlong text is refused without being decoded.
  if (text.size() > MaxFieldBytes) {
    return false;
  }
  while (!text.empty()) {
    char32_t codePoint = 0;
    const std::size_t size = rootfinder::DecodeUtf8(text, codePoint);
    // A size of 0 means that no character could be decoded; stopping here also keeps the loop from
    // running forever on a prefix of no bytes.
    if (size == 0) {
      return false;
    }
    text.remove_prefix(size);
  }
  return true;
}

// A step count as written: digits only, from 0 to MaxMethodStepLimit.
std::optional<std::uint64_t> StepCount(std::string_view text) {
  // Seven characters are enough for the limit, 1000000, and hold at most 9999999, so from_chars
  // below can't fail or overflow and its result needs no check. Leading zeros count towards the
  // seven: "0000100" reads as 100, "00000100" is refused.
  if (text.empty() || text.size() > 7 ||
      !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t count = 0;
  std::from_chars(text.data(), text.data() + text.size(), count);
  if (count > static_cast<std::uint64_t>(MaxMethodStepLimit)) {
    return std::nullopt;
  }
  return count;
}

// FromFields picks the texts by position: 5 is the method, 9 the failure flag, 10 the step count.
// A field added or moved here needs the same change in TextsOf and in those indexes.
constexpr std::array<const char*, 11> FieldNames = {"formula",    "start",  "end",      "tolerance",
                                                    "startValue", "method", "maxSteps", "lambda",
                                                    "result",     "failed", "steps"};

// The texts of an entry, by field, in the order of FieldNames.
std::array<std::string, FieldNames.size()> TextsOf(const THistoryEntry& entry) {
  const THistoryInputs& in = entry.Inputs;
  return {in.Formula,
          in.Start,
          in.End,
          in.Tolerance,
          in.StartValue,
          std::string(NamesOf(in.Method).Kept),
          in.MaxSteps,
          in.Lambda,
          entry.Result,
          entry.Failed ? "1" : "0",
          std::to_string(entry.Steps)};
}

// " (13 шагов)", or ", до 100 шагов": the genitive after «до» has the
// singular for a count ending in 1 (not 11), the plural for the rest.
std::string StepsMade(std::uint64_t steps) {
  return " (" + std::to_string(steps) + " " +
         std::string(rootfinder::RussianPlural(steps, "шаг", "шага", "шагов")) + ")";
}

std::string StepBound(const std::string& typed) {
  // The bound is kept as typed and may not be a count at all, for instance in a press that failed
  // because of it; such a text is quoted instead of being declined.
  const std::optional<std::uint64_t> bound = StepCount(typed);
  if (!bound) {
    return ", до «" + typed + "» шагов";
  }
  return ", до " + typed + " " +
         std::string(rootfinder::RussianPlural(*bound, "шага", "шагов", "шагов"));
}

}  // namespace

TEquationChoice THistoryInputs::Choice() const { return {Formula, Method, MaxSteps, Lambda}; }

THistoryEntry HistoryEntryOf(THistoryInputs inputs, const TPress& press,
                             const rootfinder::TDecimalSeparator& separator) {
  THistoryEntry entry;
  entry.Inputs = std::move(inputs);
  entry.Failed = press.Run.Failed;
  if (press.Run.Failed) {
    entry.Result = press.Run.Ending;
  } else if (press.Run.Outcome) {
    entry.Result = rootfinder::FormatResultText(*press.Run.Outcome, separator);
  }
  entry.Steps = press.Run.Steps.size();
  return entry;
}

THistory::THistory(std::vector<THistoryEntry> before) : Entries_(std::move(before)) {
  // The list is newest first, so cutting its tail drops the oldest entries.
  if (Entries_.size() > KeptCount) {
    Entries_.resize(KeptCount);
  }
}

void THistory::Add(THistoryEntry entry) {
  // Only the newest entry is compared: presses A, A leave one entry, but A, B, A leave three. The
  // newer entry is stored even then, since its result may differ although the inputs are the same.
  if (!Entries_.empty() && Entries_.front().Inputs == entry.Inputs) {
    Entries_.front() = std::move(entry);
  } else {
    Entries_.insert(Entries_.begin(), std::move(entry));
  }
}

void THistory::Clear() { Entries_.clear(); }

std::span<const THistoryEntry> THistory::Kept() const {
  // The list itself may grow past KeptCount during a session; only this view is cut. The span
  // points into Entries_, so Add or Clear may invalidate it.
  return std::span(Entries_).first(std::min(Entries_.size(), KeptCount));
}

std::span<const char* const> HistoryFieldNames() { return FieldNames; }

THistoryFields ToFields(const THistoryEntry& entry) {
  auto texts = TextsOf(entry);
  THistoryFields fields;
  for (std::size_t i = 0; i < FieldNames.size(); ++i) {
    fields.emplace(FieldNames[i], std::move(texts[i]));
  }
  return fields;
}

std::optional<THistoryEntry> FromFields(const THistoryFields& fields) {
  std::array<std::string_view, FieldNames.size()> texts;
  for (std::size_t i = 0; i < FieldNames.size(); ++i) {
    const auto field = fields.find(std::string_view(FieldNames[i]));
    if (field == fields.end() || !IsFieldText(field->second)) {
      return std::nullopt;
    }
    // These are views into the strings of fields; they are copied only once all the checks have
    // passed.
    texts[i] = field->second;
  }
  const std::optional<TMethod> method = MethodKeptAs(texts[5]);
  const std::optional<std::uint64_t> steps = StepCount(texts[10]);
  if (!method || (texts[9] != "0" && texts[9] != "1") || !steps) {
    return std::nullopt;
  }
  // The values follow the declaration order of THistoryInputs and THistoryEntry; several
  // neighbours are strings, so a swapped pair would still compile.
  return THistoryEntry{
      {std::string(texts[0]), std::string(texts[1]), std::string(texts[2]), std::string(texts[3]),
       std::string(texts[4]), *method, std::string(texts[6]), std::string(texts[7])},
      std::string(texts[8]),
      texts[9] == "1",
      *steps};
}

std::string HistoryLabel(const THistoryEntry& entry) {
  const THistoryInputs& in = entry.Inputs;
  std::string label = in.Formula + ", [" + in.Start + "; " + in.End + "], ε = " + in.Tolerance +
                      ", x0 = " + in.StartValue + ", " + std::string(NamesOf(in.Method).Label);
  if (MethodRow(in.Method).ReadsLambda) {
    label += ", λ = " + in.Lambda;
  }
  // Compared as text, so a default bound typed with a leading zero still appears in the label.
  if (in.MaxSteps != TEquationChoice{}.MaxSteps) {
    label += StepBound(in.MaxSteps);
  }
  label += entry.Failed ? " → ошибка: " + entry.Result : " → " + entry.Result;
  // A success tells its steps whatever their number; a failure before the first step would
  // otherwise read as an error after 0 steps.
  if (!entry.Failed || entry.Steps > 0) {
    label += StepsMade(entry.Steps);
  }
  return label;
}

}  // namespace equation
