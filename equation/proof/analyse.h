#pragma once

#include "equation/analysis.h"
#include "equation/proof/map_proof.h"

namespace equation::proof {

// THE ANALYSIS OF A RUN
// What the proofs establish about a run of the own equation
// (TConvergenceAnalysis): the map the method iterates proven on [a, b]
// (ProveMap; phi instead for a method whose map it does not prove,
// ProvesPhiInstead, which decides uniqueness), the
// theorem's estimates where the sufficient condition is proven, and the
// root proven near the answer (ProveRoot) with the answer's true error.
//
// The estimates are of the run's own doubles, not of exact iterates: with
// y = g(x) formed in balls at the run's x,
//   a priori      n from |y - x0| at x0, the start;
//   a posteriori  |xn - x*| <= Q / (1 - Q) |y - xn-1| + |xn - y| at the last
//                 step's xn-1, since |y - x*| <= Q |xn-1 - x*| for y and x*
//                 in [a, b].
TConvergenceAnalysis AnalyseRun(const TEquationRun& equation,
                                const rootfinder::TIterationRecord& run,
                                const TProofBudget& budget = {});

// AnalyseRun with the default budget, as an analyser.
const TAnalyser& ProvenAnalyser();

}  // namespace equation::proof
