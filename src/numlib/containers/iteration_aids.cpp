// Aids for iterations on vectors: steps that keep fractions valid, and Aitken extrapolation.
#include "numlib/containers/iteration_aids.h"

#include <array>
#include <cmath>
#include <concepts>
#include <optional>
#include <vector>

#include "numlib/core/constants.h"

namespace numlib {
namespace {

// Fractions whose sum lies between these are left as they are.
constexpr double lowestSum = 0.99999999;
constexpr double highestSum = 1.000000001;

/// Whether the reciprocal of a positive sum, rounded to T, lies beyond the range of T.
template <class T>
bool reciprocalOverflows(double sum) {
    if constexpr (std::same_as<T, float>) {
        return 1.0 / sum >= 0x1.ffffffp127;  // what rounds to a float infinity
    } else {
        return sum <= 0x1p-1024;
    }
}

/// Clamps to [0, 1] and scales the sum to 1. Returns false if nothing is left to scale. In single
/// precision the factor is rounded to float, and so is the sum if `Sum` is float. A sum so small
/// that its reciprocal lies beyond the range divides each fraction instead.
template <class T, class Sum = double>
bool makeFractions(RealVector<T>* x) {
    for (T& fraction : x->elements()) fraction = std::clamp<T>(fraction, 0, 1);
    const double sum = static_cast<Sum>(x->GetSumElements());
    if (sum == 0.0) return false;
    if (sum >= lowestSum && sum <= highestSum) return true;
    if (reciprocalOverflows<T>(sum)) {
        for (T& fraction : x->elements()) fraction = narrowTo<T>(fraction / sum);
    } else {
        *x *= static_cast<T>(1.0 / sum);
    }
    return true;
}

/// The share of `dx` that keeps x0 + dx within [0, 1]; nothing if a zero fraction is to fall.
template <class T>
std::optional<double> feasibleShare(const RealVector<T>& x0, const RealVector<T>& dx,
                                    double stepTol, double boundTol) {
    const double margin = boundTol / std::max(x0.Size(), 1);
    double share = 1.0;
    const auto limit = [&share](double room, double step) {
        if (room < step) share = std::min<double>(share, static_cast<T>(room / step));
    };
    for (int i = 1; i <= x0.Size(); ++i) {
        if (dx[i] < -stepTol) {
            if (x0[i] > margin) {
                limit(x0[i], -dx[i]);
            } else if (x0[i] == 0) {
                return std::nullopt;
            }
        } else if (dx[i] > stepTol && x0[i] < 1.0 - margin) {
            limit(1.0 - x0[i], dx[i]);
        }
    }
    return share;
}

template <class T>
void requireSameSize(const RealVector<T>& x0, const RealVector<T>& dx) {
    if (x0.Size() != dx.Size()) {
        fail(VectorTraits<T>::classText, reason::dimensionCheck, kind::function, "Sum");
    }
}

/// The limit of the sequence x1, x2, x3, which is element i of its vectors.
/// In single precision there is no test of convergence, and any second difference but 0 divides.
template <class T>
double aitkenLimit(int i, double x1, double x2, double x3) {
    constexpr const char* zeroDenominator = "Denominator == 0 in AitkenAccelerator function";
    const double change = x3 - x2;
    const double secondDifference = change - (x2 - x1);
    if constexpr (std::same_as<T, float>) {
        if (secondDifference != 0) return x3 - change * change / narrowTo<float>(secondDifference);
        OrvWarningMessage(zeroDenominator);
        return x3;
    } else {
        if (std::abs(change) <= VectorTraits<T>::aitkenConverged * std::abs(x3)) return x3;
        if (std::abs(secondDifference) >= VectorTraits<T>::aitkenSmallestDenominator) {
            return x3 - change * change / secondDifference;
        }
        OrvWarningMessage(zeroDenominator);
        OrvPrintToFile("\ni %d x3 %e x2 %e x1 %e", i, x3, x2, x1);
        return x3;
    }
}

template <class T>
RealVector<T> extrapolated(const RealVector<T>& x1, const RealVector<T>& x2,
                           const RealVector<T>& x3) {
    return computed<RealVector<T>>([&](auto* r) { AitkenAccelerator(x1, x2, x3, r); });
}

}  // namespace

template <class T>
double SumAsFractions(const RealVector<T>& x0, RealVector<T>* dx, RealVector<T>* x, double stepTol,
                      double boundTol) {
    requireSameSize(x0, *dx);
    const std::optional<double> share = feasibleShare(x0, *dx, stepTol, boundTol);
    if (!share) return 0.0;
    *dx *= *share;
    Sum(x0, *dx, x);
    makeFractions(x);
    return *share;
}

template <class T>
double SumAsFractionsWithControl(RealVector<T>* x0, RealVector<T>* dx, RealVector<T>* x) {
    if (!makeFractions<T, T>(x0)) OrvFatalError("x0 = 0. in SumAsFractionsWithControl function");
    const double largestStep = dx->MaxAbs();
    if (largestStep == 0.0) {
        *x = *x0;
        return 1.0;
    }
    requireSameSize(*x0, *dx);
    if (largestStep > 1.0) *dx *= 1.0 / largestStep;
    SubtractMean(dx);
    const double share = SumAsFractions(*x0, dx, x, 0.0, 0.0);
    if (share == 0.0) *x = *x0;
    return share;
}

template <class T>
void AitkenAccelerator(const RealVector<T>& x1, const RealVector<T>& x2, const RealVector<T>& x3,
                       RealVector<T>* r) {
    if (x2.Size() < x1.Size() || x3.Size() < x1.Size()) {
        fail(VectorTraits<T>::classText, reason::dimensionCheck, kind::function,
             "AitkenAccelerator");
    }
    std::vector<T> limits(x1.Size());
    for (int i = 1; i <= x1.Size(); ++i) {
        limits[i - 1] = narrowTo<T>(aitkenLimit<T>(i, x1[i], x2[i], x3[i]));
    }
    r->storage().assign(limits);
}

template <class T>
void AitkenAccelerator(const RealVector<T>& x1, const RealVector<T>& x2, const RealVector<T>& x3,
                       const RealVector<T>& x4, const RealVector<T>& x5, RealVector<T>* r) {
    const std::array y{extrapolated(x1, x2, x3), extrapolated(x2, x3, x4),
                       extrapolated(x3, x4, x5)};
    AitkenAccelerator(y[0], y[1], y[2], r);
}

template <class T>
void AitkenAccelerator(const RealVector<T>& x1, const RealVector<T>& x2, const RealVector<T>& x3,
                       const RealVector<T>& x4, const RealVector<T>& x5, const RealVector<T>& x6,
                       const RealVector<T>& x7, RealVector<T>* r) {
    const std::array y{extrapolated(x1, x2, x3), extrapolated(x2, x3, x4), extrapolated(x3, x4, x5),
                       extrapolated(x4, x5, x6), extrapolated(x5, x6, x7)};
    AitkenAccelerator(y[0], y[1], y[2], y[3], y[4], r);
}

using Iterate = const OrvVectorDouble&;
template double SumAsFractions(Iterate, OrvVectorDouble*, OrvVectorDouble*, double, double);
template double SumAsFractionsWithControl(OrvVectorDouble*, OrvVectorDouble*, OrvVectorDouble*);
template void AitkenAccelerator(Iterate, Iterate, Iterate, OrvVectorDouble*);
template void AitkenAccelerator(Iterate, Iterate, Iterate, Iterate, Iterate, OrvVectorDouble*);
template void AitkenAccelerator(Iterate, Iterate, Iterate, Iterate, Iterate, Iterate, Iterate,
                                OrvVectorDouble*);

using FloatIterate = const OrvVector&;
template double SumAsFractions(FloatIterate, OrvVector*, OrvVector*, double, double);
template double SumAsFractionsWithControl(OrvVector*, OrvVector*, OrvVector*);
template void AitkenAccelerator(FloatIterate, FloatIterate, FloatIterate, OrvVector*);
template void AitkenAccelerator(FloatIterate, FloatIterate, FloatIterate, FloatIterate,
                                FloatIterate, OrvVector*);
template void AitkenAccelerator(FloatIterate, FloatIterate, FloatIterate, FloatIterate,
                                FloatIterate, FloatIterate, FloatIterate, OrvVector*);

}  // namespace numlib
