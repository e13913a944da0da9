// What differs between the diagonal matrices of doubles and of floats: texts, formats and limits.
#pragma once

#include "numlib/core/constants.h"

namespace numlib {

template <class T>
struct DiagonalTraits;

template <>
struct DiagonalTraits<double> {
    static constexpr const char* name = "OrvMatrixDoubleDiagonal";
    static constexpr const char* classText = "OrvMatrixDoubleDiagonal class\n";
    static constexpr const char* printFormat = "%4d  %22.14le\n";
    static constexpr const char* fileFormat = " %.15le";
    /// The condition number of a matrix with a zero element.
    static constexpr double singularCondition = libraryInfinity;
};

template <>
struct DiagonalTraits<float> {
    static constexpr const char* name = "OrvMatrixDiagonal";
    static constexpr const char* classText = "OrvMatrixDiagonal class\n";
    static constexpr const char* printFormat = "%4d  %12.4e\n";
    static constexpr const char* fileFormat = " %15.7e";
    static constexpr double singularCondition = largestFloat;
};

}  // namespace numlib
