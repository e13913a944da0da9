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
    /// Times max(m, n) and the largest singular value: below it a value is rounding and counts
    /// as 0 in the solves, in the null space and in the pseudo-inverse.
    static constexpr double epsilon = orvMachEpsDouble;
    /// Times the largest singular value: below it a value adds no column to the range (nor below
    /// the bound above).
    static constexpr double rangeTolerance = orvMachEpsFloat;
    /// Where the transposed solve with a threshold of its own refuses a wide matrix.
    static constexpr const char* transposedThresholdLabel = "TransposeSolution SVD";
};

template <>
struct SingularValueTraits<float> {
    static constexpr const char* noConvergence = "NO Convergence in SVD";
    static constexpr double epsilon = orvMachEpsFloat;
    static constexpr double rangeTolerance = orvMachEpsFloat;
    static constexpr const char* transposedThresholdLabel = "Solution SVD";
};

}  // namespace numlib
