// What differs between the double and float sparse classes: texts, formats and limits.
#pragma once

namespace numlib {

template <class T>
struct SparseTraits;

template <>
struct SparseTraits<double> {
    static constexpr const char* classText = "OrvMatrixDoubleSparse class\n";
    static constexpr const char* caption = "\nOrvMatrixDoubleSparse No.%d";
    static constexpr const char* printElement = "\n%5d %5d   %22.14e";
    static constexpr const char* saveElement = "\n%d %d %22.14e";

    static constexpr const char* nonRight = "%sOrvMatrixDouble non Right";
    static constexpr const char* nonLeft = "%sOrvMatrixDouble non Left";
    /// The singular notes of the forward and backward solves, and of the transposed ones.
    static constexpr const char* singular = "%sSingular OrvMatrixDouble";
    static constexpr const char* singularTransposed = "%sSingular OrvMatrix";
    static constexpr const char* transposedSolveLabel = "Solve";
    /// The condition estimate of a singular triangle.
    static constexpr double singularEstimate = 1.7976931348623153e308;
    /// A zero column weight in the dense-row rule of OrderingGauss.
    static constexpr double zeroWeight = 1e20;
};

template <>
struct SparseTraits<float> {
    static constexpr const char* classText = "OrvMatrixSparse class\n";
    static constexpr const char* caption = "\nOrvMatrixSparse No.%d";
    static constexpr const char* printElement = "\n%5d %5d %20.7e";
    static constexpr const char* saveElement = "\n%d %d %15.7e";

    static constexpr const char* nonRight = "%sOrvMatrix non Right";
    static constexpr const char* nonLeft = "%sOrvMatrix non Left";
    static constexpr const char* singular = "%sSingular OrvMatrix";
    static constexpr const char* singularTransposed = "%sSingular OrvMatrix";
    static constexpr const char* transposedSolveLabel = "TransposeSolve";
    static constexpr double singularEstimate = 3.4028234663852886e38;
    static constexpr double zeroWeight = static_cast<double>(1e20f);
};

template <class T>
struct SparseGaussTraits;

template <>
struct SparseGaussTraits<double> {
    static constexpr const char* classText = "OrvFactoredDoubleSparseGauss class\n";
    static constexpr const char* caption = "\nOrvFactoredDoubleSparseGauss No.%d";
    static constexpr const char* name = "OrvFactoredDoubleSparseGauss";
    static constexpr const char* printElement = " %22.14e";
    static constexpr const char* printMissing = "\t\t *\t\t";
    static constexpr const char* singular = "%sSingular OrvMatrixDouble";
    static constexpr const char* singularTransposed = "%sSingular OrvMatrix";
    /// The epsilon of the accuracy check and of SolveAndDestroy's pivot and drop rules.
    static constexpr double checkEpsilon = 2.220446049250313e-16;
    /// The solution is kept after SolveAndDestroy, but the object refuses to solve again.
    static constexpr bool emptiedBySolveAndDestroy = false;
};

template <>
struct SparseGaussTraits<float> {
    static constexpr const char* classText = "OrvFactoredSparseGauss class\n";
    static constexpr const char* caption = "\nOrvFactoredSparseGauss No.%d";
    static constexpr const char* name = "OrvFactoredSparseGauss";
    static constexpr const char* printElement = " %12.4e";
    static constexpr const char* printMissing = "      *      ";
    static constexpr const char* singular = "%sSingular OrvMatrix";
    static constexpr const char* singularTransposed = "%sSingular OrvMatrix";
    static constexpr double checkEpsilon = 1.1920928955078125e-07;
    static constexpr bool emptiedBySolveAndDestroy = true;
};

/// The drop tolerance of the factorization in both precisions: ten single-precision epsilons.
inline constexpr double sparseDropTolerance = 1.1920928955078125e-06;

}  // namespace numlib
