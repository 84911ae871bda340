#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "equation/analysis.h"
#include "equation/equation_command.h"
#include "equation/errors.h"
#include "rootfinder/compute_command.h"
#include "rootfinder/number_text.h"

namespace equation {

// THE PRESS
// What one press of either compute command did, as one value: the record of
// its run, the user's equation and method where there is one, and the
// analysis of its convergence, computed once. The windows and the companion
// show a press and read nothing else of it; once made, it is shared (as
// std::shared_ptr<const TPress>) and never changed.

struct TPress {
  // The four fields as the view gave them to the command (START, END,
  // TOLERANCE, X0 in the order of rootfinder::TInputField), none for a field
  // the command did not read, and the own equation's settings as typed; for
  // the lab report, which shows the input as the user wrote it.
  std::array<std::optional<std::string>, 4> Fields;
  std::optional<TEquationChoice> Choice;
  rootfinder::TIterationRecord Run;
  // The user's own equation and method, set once its run has begun; none for
  // x = 10 - 24/x.
  std::shared_ptr<const TEquationRun> Equation;
  // The analysis of the equation's run (with the departure of a run that
  // left [a, b]): present exactly for a press of the own equation whose run
  // began.
  std::optional<TConvergenceAnalysis> Analysis;
  // Where in the formula's text the error that ended the press lies, for a
  // formula that could not be read (TFormulaError with a position).
  std::optional<TFormulaPlace> FormulaErrorPlace;
};

// A press of the built-in command (ExecuteComputeCommand) on the view. The
// command's error ends it, and is caught here: the press then ends with the
// error's message (Run.Ending) and Run.Failed. The view sees what the command
// shows it and nothing else. Throws only what the view throws.
TPress PressBuiltIn(rootfinder::TComputeView& view, const rootfinder::TDecimalSeparator& separator);

// A press of the own-equation command (ExecuteEquationCommand), its error
// caught as PressBuiltIn catches it; a press whose run began is then
// analysed by the analyser. Throws only what the view throws.
TPress PressEquation(rootfinder::TComputeView& view, const TEquationChoice& choice,
                     const rootfinder::TDecimalSeparator& separator, const TAnalyser& analyser);

// The press that from's command makes from another start value: the same
// command (the built-in one, or the own equation's with from's choice) on
// from's field texts, the fourth (X0) replaced by x0Text, read with the
// separator given; its report lines and result text go nowhere. A field
// from's command did not read is given as an empty text (its command ended
// before it, and so does this one). With an analyser the press is the one a
// press of that window with those fields makes, analysis and all; without
// one, as for each step of a drag of the start, a press of the own equation
// has no analysis. Throws nothing: every error of the command is caught into
// the press.
TPress PressWithStart(const TPress& from, std::string x0Text,
                      const rootfinder::TDecimalSeparator& separator, const TAnalyser* analyser);

}  // namespace equation
