// What differs between the symmetric matrices of doubles and of floats: texts and formats.
#pragma once

namespace numlib {

template <class T>
struct SymmetricTraits;

template <>
struct SymmetricTraits<double> {
    static constexpr const char* classText = "OrvMatrixDoubleSymmetric class\n";
    static constexpr const char* printCaption = "OrvMatrixDoubleSymm";
    static constexpr const char* printFormat = " %22.14e";
    static constexpr const char* fileFormat = " %22.15le";

    // Whole messages of the eigen-decompositions.
    static constexpr const char* convergenceFailure = "Convergence failure in in SymmLQ";
    static constexpr const char* fewerRowsThanRank = "\nn<rank in AutoRank";
    static constexpr const char* rankNotTwo = "\nn<rank != 2 in AutoRank";
};

template <>
struct SymmetricTraits<float> {
    static constexpr const char* classText = "OrvMatrixSymmetric class \n";
    static constexpr const char* printCaption = "OrvMatrixSymm";
    static constexpr const char* printFormat = " %12.4e";
    static constexpr const char* fileFormat = " %15.7e";

    static constexpr const char* convergenceFailure = "Convergence failure in SymmLQ function";
    static constexpr const char* fewerRowsThanRank = "\nn < rank in AutoRank";
    static constexpr const char* rankNotTwo = "\nn < rank != 2 in AutoRank";
};

}  // namespace numlib
