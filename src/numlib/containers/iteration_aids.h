// Aids for iterations on vectors: steps that keep fractions valid, and Aitken extrapolation.
// The result may be one of the operands.
#pragma once

#include "numlib/containers/real_vector.h"

namespace numlib {

/// x = x0 + d dx for fractions that sum to 1, with the largest d <= 1 that keeps them within
/// [0, 1]; x is then clamped and renormalised. Scales `dx` by d and returns d.
///
/// Steps up to `stepTol`, and fractions within `boundTol` / n of the bound they approach, do not
/// limit d. If a fraction of exactly 0 is to fall, the result is 0 and nothing is changed.
/// In single precision d, the sum of x and its reciprocal are rounded to float.
template <class T>
double SumAsFractions(const RealVector<T>& x0, RealVector<T>* dx, RealVector<T>* x, double stepTol,
                      double boundTol);

template <SinglePrecision T>
T SumAsFractions(const RealVector<T>& x0, RealVector<T>& dx, RealVector<T>* x, double stepTol,
                 double boundTol) {
    return static_cast<T>(SumAsFractions(x0, &dx, x, stepTol, boundTol));
}

/// First makes `x0` a set of fractions, scales `dx` down to a largest magnitude of 1 and shifts it
/// to sum to 0; then SumAsFractions without tolerances. Where no step is taken, x is x0.
template <class T>
double SumAsFractionsWithControl(RealVector<T>* x0, RealVector<T>* dx, RealVector<T>* x);

/// Aitken's delta-squared extrapolation of three successive iterates, element by element. An
/// element whose second difference vanishes gives a warning and keeps its last iterate.
template <class T>
void AitkenAccelerator(const RealVector<T>& x1, const RealVector<T>& x2, const RealVector<T>& x3,
                       RealVector<T>* r);

/// Extrapolates the extrapolations of consecutive triples.
template <class T>
void AitkenAccelerator(const RealVector<T>& x1, const RealVector<T>& x2, const RealVector<T>& x3,
                       const RealVector<T>& x4, const RealVector<T>& x5, RealVector<T>* r);

/// The same, three levels deep.
template <class T>
void AitkenAccelerator(const RealVector<T>& x1, const RealVector<T>& x2, const RealVector<T>& x3,
                       const RealVector<T>& x4, const RealVector<T>& x5, const RealVector<T>& x6,
                       const RealVector<T>& x7, RealVector<T>* r);

}  // namespace numlib
