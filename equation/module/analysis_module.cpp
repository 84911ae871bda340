// The entry of librootfinder-analysis.so, the module of the analysis's
// proofs (analysis_module.h). Everything else in the module, the proofs and
// the libraries linked into it statically, stays hidden inside it.

#include "equation/module/analysis_module.h"

#include "equation/proof/analyse.h"

extern "C" __attribute__((visibility("default"))) const equation::module::TAnalysisModuleEntry*
rootfinder_analysis_module() {
  static const equation::module::TAnalysisModuleEntry entry{
      .Interface = equation::module::AnalysisModuleInterface,
      .Layout = {},
      .Analyser = &equation::proof::ProvenAnalyser()};
  return &entry;
}
