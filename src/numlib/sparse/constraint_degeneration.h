// Degeneracy of the constraints of a bounded linear problem, A x = b or A x >= b with
// xMin <= x <= xMax: which equations can be met, which rows are degenerate at a point, and which
// variables to move off their bounds.
#pragma once

#include "numlib/sparse/sparse_matrix.h"

namespace numlib {

/// A bound at or beyond these counts as infinite.
inline constexpr double infiniteLowerBound = -1e30;
inline constexpr double infiniteUpperBound = 1e30;

/// 0 where row i's equation can be met within the bounds; -1 or -2 where it cannot, -2 when the
/// row's sum at the nearest bounds stays below b(i).
void AnalyzeCompatibilities(const OrvMatrixDoubleSparse& A, const OrvVectorDouble& b,
                            const OrvVectorDouble& xMin, const OrvVectorDouble& xMax,
                            OrvVectorInt* compatibility);

/// For equality rows at x: state 0 (inactive or free), 1, 2 (one variable frees the row) or 3
/// (strongly degenerate); variables lists, ascending, those to move.
void AnalyzeEqualityDegeneration(const OrvMatrixDoubleSparse& A, const OrvVectorDouble& b,
                                 const OrvVectorDouble& xMin, const OrvVectorDouble& xMax,
                                 const OrvVectorDouble& x, OrvVectorInt* state,
                                 OrvVectorInt* variables);

/// The same for inequality rows, with state 4 for a row whose variables can only increase it.
void AnalyzeInequalityDegeneration(const OrvMatrixDoubleSparse& A, const OrvVectorDouble& b,
                                   const OrvVectorDouble& xMin, const OrvVectorDouble& xMax,
                                   const OrvVectorDouble& x, OrvVectorInt* state,
                                   OrvVectorInt* variables);

/// Moves variables off their bounds, one at a time, while that frees more rows; returns 1 (and
/// changes nothing) when a constraint is strongly degenerate, else 0.
char FindVariablesForDegeneration(const OrvMatrixDoubleSparse& Aeq, const OrvVectorDouble& beq,
                                  const OrvMatrixDoubleSparse& Ain, const OrvVectorDouble& bin,
                                  const OrvVectorDouble& xMin, const OrvVectorDouble& xMax,
                                  OrvVectorDouble* x, OrvVectorInt* chosen);

}  // namespace numlib
