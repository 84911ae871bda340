// Libraries that the programs' analyser must refuse in place of the module
// of the proofs, one per definition: ROOTFINDER_OTHER_INTERFACE, a module of
// another version; ROOTFINDER_OTHER_LAYOUT, one of this version built with
// values of other sizes; ROOTFINDER_NO_ENTRY, a library that is not the
// module. Were the proofs they name used, they would end the process.

#include <cstdlib>

#include "equation/module/analysis_module.h"

namespace {

class TEndingAnalyser final : public equation::TAnalyser {
 public:
  [[nodiscard]] equation::TConvergenceAnalysis Analyse(
      const equation::TEquationRun& /*equation*/,
      const rootfinder::TIterationRecord& /*run*/) const override {
    std::abort();
  }
};

const TEndingAnalyser Ending;

}  // namespace

#ifdef ROOTFINDER_NO_ENTRY
extern "C" __attribute__((visibility("default"))) const void* rootfinder_something_else() {
  return &Ending;
}
#else
extern "C" __attribute__((visibility("default"))) const equation::module::TAnalysisModuleEntry*
rootfinder_analysis_module() {
  static const equation::module::TAnalysisModuleEntry entry{
#ifdef ROOTFINDER_OTHER_INTERFACE
      .Interface = "rootfinder.AnalysisModule/0",
      .Layout = {},
#else
      .Interface = equation::module::AnalysisModuleInterface,
      .Layout = {.Analysis = sizeof(equation::TConvergenceAnalysis) + 8},
#endif
      .Analyser = &Ending};
  return &entry;
}
#endif
