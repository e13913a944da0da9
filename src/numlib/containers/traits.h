// What differs between the element types of one container: texts, formats and thresholds.
#pragma once

#include <concepts>
#include <cstdint>

#include "numlib/core/errors.h"

namespace numlib {

/// The element types of the two twins of a class, where their members differ.
template <class T>
concept SinglePrecision = std::same_as<T, float>;
template <class T>
concept DoublePrecision = std::same_as<T, double>;

template <class T>
struct VectorTraits;

template <>
struct VectorTraits<int> {
    using Scalar = int;         ///< Type of a value handed in.
    using Wide = std::int64_t;  ///< Type of sums and magnitudes.

    static constexpr const char* name = "OrvVectorInt";
    static constexpr const char* classText = "class OrvVectorInt\n";
    static constexpr const char* printFormat = "%5d %5d\n";
    static constexpr const char* fileFormat = " %d";

    // Labels that messages give to operations.
    static constexpr const char* getValueLabel = "Value";
    static constexpr const char* subVectorLabel = "GetOrvVector";
    static constexpr const char* windowLabel = "GetOrvVector";
    static constexpr const char* initializeLabel = "operator from OrvVectorInt";
    static constexpr const char* sortedBufferLabel = "InsertInSorted";
    static constexpr const char* everyKthLabel = "DeleteEveryKthElement";
};

template <>
struct VectorTraits<double> {
    using Scalar = double;
    using Wide = double;

    static constexpr const char* name = "OrvVectorDouble";
    static constexpr const char* classText = "OrvVectorDouble class\n";
    static constexpr const char* printFormat = "%5d     %22.14e\n";
    static constexpr const char* fileFormat = " %.15e";

    static constexpr const char* getValueLabel = "GetValue";
    static constexpr const char* productKind = kind::op;
    static constexpr const char* subVectorLabel = "GetOrvVectorDouble";
    static constexpr const char* setSubVectorLabel = "SetOrvVectorDouble";
    static constexpr const char* windowLabel = "UseSubVectorAsVector";
    static constexpr const char* initializeLabel = "Constructor fro OrvVector";
    static constexpr const char* leadingPartLabel = "Constructor from OrvVector";
    static constexpr const char* innerPartLabel = "Constructor fro OrvVector";
    static constexpr const char* sortedBufferLabel = "InsertInSorted";
    static constexpr const char* everyKthLabel = "DeleteEveryKthElement";

    /// Aitken extrapolation: the relative change at which a sequence has converged, and the
    /// smallest second difference that is divided by.
    static constexpr double aitkenConverged = 1e-13;
    static constexpr double aitkenSmallestDenominator = 1e-20;
};

template <>
struct VectorTraits<float> {
    using Scalar = double;
    using Wide = double;

    static constexpr const char* name = "OrvVector";
    static constexpr const char* classText = "OrvVector class\n";
    static constexpr const char* printFormat = "%5d     %15.7e\n";
    static constexpr const char* fileFormat = " %15.7e";

    static constexpr const char* getValueLabel = "GetValue";
    static constexpr const char* productKind = kind::function;
    static constexpr const char* subVectorLabel = "GetOrvVector";
    static constexpr const char* setSubVectorLabel = "SetOrvVector";
    static constexpr const char* windowLabel = "GetOrvVector";
    static constexpr const char* initializeLabel = "operator from OrvVector";
    static constexpr const char* leadingPartLabel = "Constructor fro OrvVector";
    static constexpr const char* innerPartLabel = "Constructor fro OrvVector";
    static constexpr const char* sortedBufferLabel = "InsertElementInSortedBuffer";
    static constexpr const char* everyKthLabel = "DeleteEveryNthElement";
    static constexpr const char* differenceIntoSecondLabel = "Differnece";
};

template <class T>
struct MatrixTraits;

template <>
struct MatrixTraits<double> {
    static constexpr const char* name = "OrvMatrixDouble";
    static constexpr const char* classText = "OrvMatrixDouble class\n";
    static constexpr const char* printFormat = "%5d %5d     %22.14e\n";
    static constexpr const char* fileFormat = " %22.15e";

    static constexpr const char* subMatrixLabel = "SubOrvMatrixDouble";

    // The kind and label of a product's dimension error; the in-place forms have their own.
    static constexpr const char* tProductLabel = "TProduct";
    static constexpr const char* inPlaceTProductKind = kind::op;
    static constexpr const char* inPlaceTProductLabel = "%=";
    static constexpr const char* productTKind = kind::function;
    static constexpr const char* productTLabel = " ProductT";
    static constexpr const char* inPlaceProductTKind = kind::function;
    static constexpr const char* inPlaceProductTLabel = " ProductT";
};

template <>
struct MatrixTraits<float> {
    static constexpr const char* name = "OrvMatrix";
    static constexpr const char* classText = "OrvMatrix class\n";
    static constexpr const char* printFormat = "%5d %5d     %15.7e\n";
    static constexpr const char* fileFormat = " %15.7e";

    static constexpr const char* subMatrixLabel = "SubOrvMatrix";

    static constexpr const char* tProductLabel = "Product";
    static constexpr const char* inPlaceTProductKind = "";
    static constexpr const char* inPlaceTProductLabel = " %=";
    static constexpr const char* productTKind = kind::op;
    static constexpr const char* productTLabel = "ProductT";
    static constexpr const char* inPlaceProductTKind = "";
    static constexpr const char* inPlaceProductTLabel = " ProductT";
};

}  // namespace numlib
