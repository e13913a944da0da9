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
    static constexpr const char* dependentColumnNote =
        "\nSingular matrix in QRFactorization for column %d";
    static constexpr const char* qrTransposeNote =
        "\nSingular matrix in QRTransposeSolution! for variable %d";
};

}  // namespace numlib
