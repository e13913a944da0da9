// The classes of each element type, for tests that run one table of cases in both precisions.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <limits>
#include <string>

#include "numlib/containers.h"
#include "numlib/factored/gauss.h"
#include "numlib/factored/qr_lq.h"

namespace numlib {

template <class T>
struct Precision;

/// The classes of T, and the texts that their messages begin with.
template <>
struct Precision<double> {
    using Vector = OrvVectorDouble;
    using Matrix = OrvMatrixDouble;
    using Factored = OrvFactoredDouble;
    using Gauss = OrvFactoredDoubleGauss;
    using Crout = OrvFactoredDoubleGaussKeep;
    using QR = OrvFactoredDoubleQR;
    using LQ = OrvFactoredDoubleLQ;

    static constexpr const char* vectorText = "OrvVectorDouble class\n";
    static constexpr const char* matrixText = "OrvMatrixDouble class\n";
    static constexpr const char* factoredText = "OrvFactoredDouble class\n";
};

template <>
struct Precision<float> {
    using Vector = OrvVector;
    using Matrix = OrvMatrix;
    using Factored = OrvFactored;
    using Gauss = OrvFactoredGauss;
    using Crout = OrvFactoredGaussKeep;
    using QR = OrvFactoredQR;
    using LQ = OrvFactoredLQ;

    static constexpr const char* vectorText = "OrvVector class\n";
    static constexpr const char* matrixText = "OrvMatrix class\n";
    static constexpr const char* factoredText = "OrvFactored class\n";
};

template <class T>
using VectorOf = typename Precision<T>::Vector;
template <class T>
using MatrixOf = typename Precision<T>::Matrix;
template <class T>
using FactoredOf = typename Precision<T>::Factored;
template <class T>
using GaussOf = typename Precision<T>::Gauss;
template <class T>
using CroutOf = typename Precision<T>::Crout;
template <class T>
using QROf = typename Precision<T>::QR;
template <class T>
using LQOf = typename Precision<T>::LQ;

/// The unit of every tolerance.
template <class T>
inline constexpr double epsilonOf = std::numeric_limits<T>::epsilon();

/// A typed test's fixture: `TypeParam` is the element type.
template <class T>
class BothPrecisions : public testing::Test {};

using ElementTypes = testing::Types<double, float>;

/// Names the typed tests by their element type.
struct ElementTypeNames {
    template <class T>
    static std::string GetName(int) {
        return std::same_as<T, float> ? "float" : "double";
    }
};

}  // namespace numlib
