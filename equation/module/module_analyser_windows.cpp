// Windows: the programs are linked statically, the proofs with them, so
// there is no module to load and the file is never read.

#include <utility>

#include "equation/module/module_analyser.h"
#include "equation/proof/analyse.h"

namespace equation::module {

TModuleAnalyser::TModuleAnalyser() = default;

TModuleAnalyser::TModuleAnalyser(std::string file) : File_(std::move(file)) {}

TConvergenceAnalysis TModuleAnalyser::Analyse(const TEquationRun& equation,
                                              const rootfinder::TIterationRecord& run) const {
  return proof::ProvenAnalyser().Analyse(equation, run);
}

const TAnalyser& ProgramAnalyser() {
  static const TModuleAnalyser analyser;
  return analyser;
}

}  // namespace equation::module
