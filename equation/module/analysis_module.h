#pragma once

#include <cstddef>

#include "equation/analysis.h"
#include "equation/equation_command.h"
#include "rootfinder/compute_command.h"

namespace equation::module {

// THE PROOFS AS A MODULE
// The analysis's proofs (equation/proof) link Arb and the libraries it is
// built on, FLINT, MPFR and GMP, whose loading and relocation cost a
// process more than a whole run of the companion. On Linux they are a
// module of their own, librootfinder-analysis.so, which the programs load
// the first time a press is analysed (module_analyser.h) and reach through
// the one C function it exports. What that function returns begins with
// the interface's version, which the loader compares before it reads
// anything else: a module of another version is refused.

// The module's file name.
inline constexpr char AnalysisModuleFileName[] = "librootfinder-analysis.so";

// The C function the module exports: TAnalysisModuleEntryFunction.
inline constexpr char AnalysisModuleEntryName[] = "rootfinder_analysis_module";

// Changes whenever TAnalysisModuleEntry, TAnalyser or the types that an
// analysis takes and gives change in a way their sizes do not show.
inline constexpr char AnalysisModuleInterface[] = "rootfinder.AnalysisModule/2";

// The sizes of the values that cross between the program and the module,
// as the module was built: a program built with other ones is refused too.
struct TAnalysisModuleLayout {
  std::size_t Analysis = sizeof(TConvergenceAnalysis);
  std::size_t EquationRun = sizeof(TEquationRun);
  std::size_t Record = sizeof(rootfinder::TIterationRecord);

  friend bool operator==(const TAnalysisModuleLayout&, const TAnalysisModuleLayout&) = default;
};

// What the module gives. Interface comes first in every version.
struct TAnalysisModuleEntry {
  const char* Interface = AnalysisModuleInterface;
  TAnalysisModuleLayout Layout;
  // The proofs: equation::proof::ProvenAnalyser(), which lives as long as
  // the process.
  const TAnalyser* Analyser = nullptr;
};

using TAnalysisModuleEntryFunction = const TAnalysisModuleEntry* (*)();

}  // namespace equation::module
