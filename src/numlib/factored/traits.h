// What differs between the element types of the factorizations: texts, formats and thresholds.
#pragma once

#include "numlib/core/constants.h"

namespace numlib {

/// The condition number of a singular matrix.
inline constexpr double orvBig = libraryInfinity;

/// The relative rank threshold that a QR or LQ factorization starts with.
inline constexpr double orvQRLQPrecision = 10 * OrvMachineEpsilon();

template <class T>
struct FactoredTraits;

template <>
struct FactoredTraits<double> {
    static constexpr const char* name = "OrvFactoredDouble";
    static constexpr const char* classText = "OrvFactoredDouble class\n";
    static constexpr const char* printFormat = " %22.14e";
    static constexpr const char* subMatrixLabel = "SubOrvFactoredDouble";
    /// Where the refusal of a scalar diagonal for a matrix that is not square says it happened.
    static constexpr const char* scalarDiagonalLabel = "GetDiagonal";

    /// Iterative refinement stops when a correction falls below 10 of these of the solution.
    static constexpr double epsilon = orvMachEpsDouble;

    static constexpr const char* qrShapeError = "rows < columns in QRFactorization";
    static constexpr const char* lqShapeError = "rows > columns in LQFactorization";
    /// An LQ row's remainder is tested against precision / n of its norm alone.
    static constexpr double lqRemainderFloor = 0;
    static constexpr const char* dependentColumnNote = "\nSingular matrix in QRDec for column %d";
    static constexpr const char* qrTransposeNote =
        "\nSingular matrix in QRTransposeSolution! for column %d";
};

template <>
struct FactoredTraits<float> {
    static constexpr const char* name = "OrvFactored";
    static constexpr const char* classText = "OrvFactored class\n";
    static constexpr const char* printFormat = " %12.4e";
    static constexpr const char* subMatrixLabel = "SubOrvFactored";
    static constexpr const char* scalarDiagonalLabel = "SetDiagonal";

    static constexpr double epsilon = orvMachEpsFloat;

    static constexpr const char* qrShapeError = "m < n in QRFactorization";
    static constexpr const char* lqShapeError = "rows > columns LQ";
    /// The least fraction of its norm that an LQ row must keep outside the earlier rows, whatever
    /// precision / n. The remainder of an exact duplicate, reflected in float, is rounding noise
    /// that does not shrink with n: measured on random and on structured rows (constant, integer,
    /// sparse, lognormal, widely scaled columns) for n from 2 to 1000, and by a search for the
    /// rows that make it largest, it never exceeded 0.87 epsilons of the row's norm (typically
    /// 0.2), while precision / n falls below that from n = 20 on at the default precision. One
    /// epsilon catches every duplicate measured; it is where the default precision / n stands at
    /// n = 10, so the threshold of up to 10 columns is as before and stops falling there. A
    /// well-conditioned row keeps far more: the smallest remainder of random independent rows,
    /// square matrices included, was several hundred epsilons.
    static constexpr double lqRemainderFloor = epsilon;
    static constexpr const char* dependentColumnNote =
        "\nSingular matrix in QRFactorization for column %d";
    static constexpr const char* qrTransposeNote =
        "\nSingular matrix in QRTransposeSolution! for variable %d";
};

}  // namespace numlib
