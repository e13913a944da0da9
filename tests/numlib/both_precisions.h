// The classes of each element type, for tests that run one table of cases in both precisions.
#pragma once

#include <gtest/gtest.h>

#include <limits>

#include "numlib/containers.h"
#include "numlib/factored/gauss.h"
#include "numlib/factored/qr_lq.h"

namespace numlib {

template <class T>
struct Precision;

template <>
struct Precision<double> {
    using Vector = OrvVectorDouble;
    using Matrix = OrvMatrixDouble;
    using Factored = OrvFactoredDouble;
    using Gauss = OrvFactoredDoubleGauss;
    using QR = OrvFactoredDoubleQR;
    using LQ = OrvFactoredDoubleLQ;
};

template <>
struct Precision<float> {
    using Vector = OrvVector;
    using Matrix = OrvMatrix;
    using Factored = OrvFactored;
    using Gauss = OrvFactoredGauss;
    using QR = OrvFactoredQR;
    using LQ = OrvFactoredLQ;
};

template <class T>
using VectorOf = typename Precision<T>::Vector;
template <class T>
using MatrixOf = typename Precision<T>::Matrix;
template <class T>
using GaussOf = typename Precision<T>::Gauss;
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

}  // namespace numlib
