// What differs between the element types of the singular value decomposition: texts and
// tolerances.
#pragma once

#include "numlib/core/constants.h"

namespace numlib {

template <class T>
struct SingularValueTraits;

template <>
struct SingularValueTraits<double> {
    static constexpr const char* noConvergence = "SVD non converge";
    /// Relative to the largest singular value: below it a value counts as 0 in the solves, in
    /// the null space and in the pseudo-inverse; the range has a tolerance of its own.
    static constexpr double solveTolerance = orvMachEpsDouble;
    static constexpr double nullSpaceTolerance = orvMachEpsDouble;
    static constexpr double rangeTolerance = orvMachEpsFloat;
    static constexpr double pseudoInverseTolerance = orvMachEpsDouble;
    /// Where the transposed solve with a threshold of its own refuses a wide matrix.
    static constexpr const char* transposedThresholdLabel = "TransposeSolution SVD";
};

template <>
struct SingularValueTraits<float> {
    static constexpr const char* noConvergence = "NO Convergence in SVD";
    static constexpr double solveTolerance = orvMachEpsFloat;
    static constexpr double nullSpaceTolerance = orvMachEpsFloat;
    static constexpr double rangeTolerance = orvMachEpsFloat;
    static constexpr double pseudoInverseTolerance = orvMachEpsFloat;
    static constexpr const char* transposedThresholdLabel = "Solution SVD";
};

}  // namespace numlib
