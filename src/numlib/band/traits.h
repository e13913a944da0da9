// What differs between the element types of the band matrices and the band Gauss factorization.
#pragma once

#include "numlib/core/constants.h"

namespace numlib {

class OrvVectorInt;
template <std::floating_point T>
class RealVector;

template <std::floating_point T>
class SparseMatrix;

/// Stands in for the sparse matrix that the int band matrix has no conversion from.
struct NoSparseMatrix {};

template <class T>
struct BandTraits;

template <>
struct BandTraits<int> {
    using Vector = OrvVectorInt;
    using Sparse = NoSparseMatrix;

    static constexpr const char* name = "OrvMatrixIntBand";
    static constexpr const char* classText = "OrvMatrixIntBand class\n";
    static constexpr const char* printFormat = " %4d";
    static constexpr const char* outsideBand = "    .";
    static constexpr const char* fileFormat = " %d";

    /// The extremes start from element (1, 1), and the last of equal ones wins.
    static constexpr bool extremesFromFirstElement = true;
};

template <>
struct BandTraits<double> {
    using Vector = RealVector<double>;
    using Sparse = SparseMatrix<double>;

    static constexpr const char* name = "OrvMatrixDoubleBand";
    static constexpr const char* classText = "OrvMatrixDoubleBand class\n";
    static constexpr const char* printFormat = " %22.14e";
    static constexpr const char* outsideBand = "           .           ";
    static constexpr const char* fileFormat = " %22.15e";

    static constexpr bool extremesFromFirstElement = false;
    /// Without a position asked for, the extremes are those of the whole block, padding included.
    static constexpr bool extremesOfWholeBlock = false;
    /// SetDiagonal with a value also fills the slots of the diagonal that lie outside the matrix.
    static constexpr bool diagonalFillsPadding = false;

    static constexpr const char* gaussClassText = "OrvFactoredDoubleBandGauss class\n";
    static constexpr const char* gaussCaption = "\nOrvFactoredDoubleBand No.%d";
    /// The scale of a row of zeros.
    static constexpr double zeroRowScale = 1 / libraryInfinity;
    /// SetDiagonal of the factorization counts diagonals in the store, up to the fill width.
    static constexpr bool gaussDiagonalsOfStore = false;
};

template <>
struct BandTraits<float> {
    using Vector = RealVector<float>;
    using Sparse = SparseMatrix<float>;

    static constexpr const char* name = "OrvMatrixBand";
    static constexpr const char* classText = "OrvMatrixBand class\n";
    static constexpr const char* printFormat = " %12.4e";
    static constexpr const char* outsideBand = "      .      ";
    static constexpr const char* fileFormat = " %15.7e";

    static constexpr bool extremesFromFirstElement = false;
    static constexpr bool extremesOfWholeBlock = true;
    static constexpr bool diagonalFillsPadding = true;

    static constexpr const char* gaussClassText = "OrvFactoredBandGauss class\n";
    static constexpr const char* gaussCaption = "\nOrvFactoredBand No.%d";
    static constexpr double zeroRowScale = 1 / largestFloat;
    static constexpr bool gaussDiagonalsOfStore = true;
};

}  // namespace numlib
