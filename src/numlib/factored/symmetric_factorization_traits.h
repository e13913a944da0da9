// What differs between the element types of the symmetric factorizations: texts and thresholds.
#pragma once

#include "numlib/core/constants.h"

namespace numlib {

template <class T>
struct SymmetricFactorizationTraits;

template <>
struct SymmetricFactorizationTraits<double> {
    static constexpr const char* classText = "OrvFactoredDoubleSymmetricBase class\n";
    static constexpr const char* name = "OrvFactoredDoubleSymm";
    static constexpr const char* printFormat = " %22.14e";
    /// The smallest pivot that the update of the modified Cholesky factorization keeps.
    static constexpr double minimumPivot = 1e-10;
    /// The pivot floor of the modified factorization, as a fraction of the largest diagonal
    /// magnitude, and the floor of a matrix with a zero diagonal.
    static constexpr double relativeFloor = 0.01;
    static constexpr double zeroDiagonalFloor = 0.001;
    static constexpr double epsilon = orvMachEpsDouble;
};

template <>
struct SymmetricFactorizationTraits<float> {
    static constexpr const char* classText = "OrvFactoredSymmetricBase class\n";
    static constexpr const char* name = "OrvFactoredSymm";
    static constexpr const char* printFormat = " %12.4e";
    static constexpr double minimumPivot = 1e-6;
    static constexpr double relativeFloor = 0.01F;
    static constexpr double zeroDiagonalFloor = 0.001F;
    static constexpr double epsilon = orvMachEpsFloat;
};

}  // namespace numlib
