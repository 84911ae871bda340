/*
 * Composes the fixed message wording before the base class receives it.
 */
#include "equation/errors.h"

namespace equation {

TInvalidOperationError::TInvalidOperationError()
    : rootfinder::TComputeError("Invalid floating point operation") {}

// Place_ keeps its zeros, so Position() gives 0.
TFormulaError::TFormulaError(std::string_view problem)
    : rootfinder::TComputeError("Ошибка в формуле: " + std::string(problem)) {}

// Only the position enters the text; the length is available through Place().
TFormulaError::TFormulaError(std::string_view problem, TFormulaPlace place)
    : rootfinder::TComputeError("Ошибка в формуле: " + std::string(problem) + " (позиция " +
                                std::to_string(place.Position) + ")"),
      Place_(place) {}

}  // namespace equation
