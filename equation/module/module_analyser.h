#pragma once

#include <mutex>
#include <string>

#include "equation/analysis.h"

namespace equation::module {

// THE ANALYSER OF THE PROGRAMS
// The proofs of the analysis, loaded where they are first needed. On Linux
// they are the module librootfinder-analysis.so (analysis_module.h), loaded
// on the first Analyse, not at start, and once: the module and the
// libraries it links then stay for the life of the process. A module that
// is missing, is not one, or is of another version makes every analysis an
// UnavailableAnalysis that says why, in Russian («модуль анализа не
// загружен: …»), rather than ending the program. On Windows, where the
// programs are linked statically, the proofs are linked in and there is no
// module: the analyser uses them directly and its file is not read.
// Analyse may be called from several threads at once.
class TModuleAnalyser final : public TAnalyser {
 public:
  // The module where the programs are installed with it: in their private
  // directory (ROOTFINDER_MODULE_DIR), found from the running program's
  // directory, or beside the program (the picture helper, which lies in
  // that directory itself); the same rule finds it in the build tree.
  TModuleAnalyser();
  // The module in file (tests and benchmarks give the build's).
  explicit TModuleAnalyser(std::string file);

  [[nodiscard]] TConvergenceAnalysis Analyse(
      const TEquationRun& equation, const rootfinder::TIterationRecord& run) const override;

 private:
  void Load() const;

  std::string File_;  // empty: where the programs are installed with it
  mutable std::once_flag Loaded_;
  // Set once by Load: the module's proofs, or why there are none.
  mutable const TAnalyser* Proofs_ = nullptr;
  mutable std::string Failure_;
};

// The programs' analyser, a TModuleAnalyser of the installed module, made
// on the first call.
const TAnalyser& ProgramAnalyser();

}  // namespace equation::module
