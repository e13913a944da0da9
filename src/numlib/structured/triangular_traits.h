// What differs between the triangular matrices of each element type and triangle: texts, formats,
// labels and the value that stands for infinity.
#pragma once

#include "numlib/core/constants.h"

namespace numlib {

/// Which part of a square matrix is stored; the other one is zero.
enum class Triangle {
    upper,  ///< "right": (i, j) with j >= i
    lower,  ///< "left": (i, j) with j <= i
};

template <class T>
struct TriangularPrecision;

template <>
struct TriangularPrecision<double> {
    /// The condition estimate of a matrix with a zero on its diagonal, and where Min starts.
    static constexpr double big = libraryInfinity;
    static constexpr const char* singularNote = "%sSingular OrvMatrixDouble";
    static constexpr const char* fileFormat = " %22.15le";
    /// Whether ITProduct(R, &B) checks B before it solves, under its own label.
    static constexpr bool checksInPlaceITProduct = true;
};

template <>
struct TriangularPrecision<float> {
    static constexpr double big = largestFloat;
    static constexpr const char* singularNote = "%sSingular OrvMatrix";
    static constexpr const char* fileFormat = " %15.7e";
    static constexpr bool checksInPlaceITProduct = false;
};

template <class T, Triangle triangle>
struct TriangularTraits;

template <>
struct TriangularTraits<double, Triangle::upper> : TriangularPrecision<double> {
    static constexpr const char* name = "OrvMatrixDoubleRight";
    static constexpr const char* classText = "OrvMatrixDoubleRight class\n";
    static constexpr const char* printFormat = "%22.14e";
    static constexpr const char* printHeader = "\nrows %d columns %d\n";
    static constexpr const char* inverseNote =
        "\nSingular matrix in OrvMatrixDoubleRight::Inverse\n";
    static constexpr const char* productTLabel = "ProductT";
    static constexpr const char* lowerPlusUpperLabel = "Sum";
};

template <>
struct TriangularTraits<double, Triangle::lower> : TriangularPrecision<double> {
    static constexpr const char* name = "OrvMatrixDoubleLeft";
    static constexpr const char* classText = "OrvMatrixDoubleLeft class\n";
    static constexpr const char* printFormat = " %22.14le";
    static constexpr const char* printHeader = "\nrows %d cols %d\n";
    static constexpr const char* inverseNote =
        "\nSingular matrix in OrvMatrixDoubleLeft::Inverse\n";
    static constexpr const char* productTLabel = "ProductT";
};

template <>
struct TriangularTraits<float, Triangle::upper> : TriangularPrecision<float> {
    static constexpr const char* name = "OrvMatrixRight";
    static constexpr const char* classText = "OrvMatrixRight class\n";
    static constexpr const char* printFormat = "%12.4e";
    static constexpr const char* printHeader = "\nrows %d columns %d\n";
    static constexpr const char* inverseNote = "\nSingular matrix in OrvMatrixRight::Inverse\n";
    static constexpr const char* productTLabel = "ProductT";
    static constexpr const char* lowerPlusUpperLabel = "+Sum";
};

template <>
struct TriangularTraits<float, Triangle::lower> : TriangularPrecision<float> {
    static constexpr const char* name = "OrvMatrixLeft";
    static constexpr const char* classText = "OrvMatrixLeft class\n";
    static constexpr const char* printFormat = " %12.4e";
    static constexpr const char* printHeader = "\nrows %d cols %d\n";
    static constexpr const char* inverseNote = "\nSingular matrix in OrvMatrixLeft::Inverse\n";
    /// L B^T, with L first, is reported as a product.
    static constexpr const char* productTLabel = "Product";
};

}  // namespace numlib
