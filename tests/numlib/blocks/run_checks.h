// Random fillings and dense copies of the matrices stored by row runs, and a check of their
// factorizations without rows, for the block tests.
#pragma once

#include <random>

#include "numlib/containers.h"
#include "numlib/library_checks.h"

namespace numlib {

/// Random values in every stored place, so that the pivot searches exchange rows.
template <class Target>
void fillRuns(Target* A, unsigned seed) {
    std::minstd_rand generator(seed);
    const OrvVectorInt first = A->GetFirstColumns();
    const OrvVectorInt last = A->GetLastColumns();
    for (int i = 1; i <= A->numRows(); ++i) {
        for (int j = first(i); j <= last(i); ++j) {
            (*A)(i, j) = std::uniform_real_distribution<double>(-1, 1)(generator);
        }
    }
}

template <class Source>
OrvMatrixDouble denseOfRuns(const Source& A) {
    OrvMatrixDouble M(A.numRows(), A.numColumns());
    const OrvVectorInt first = A.GetFirstColumns();
    const OrvVectorInt last = A.GetLastColumns();
    for (int i = 1; i <= A.numRows(); ++i) {
        for (int j = first(i); j <= last(i); ++j) M(i, j) = A(i, j);
    }
    return M;
}

inline OrvVectorDouble randomVector(int n, unsigned seed) {
    std::minstd_rand generator(seed);
    OrvVectorDouble v(n);
    for (double& x : v.elements()) x = std::uniform_real_distribution<double>(-1, 1)(generator);
    return v;
}

/// Solves, transposed too, and prints with a factorization of row runs that has no rows, which
/// must touch no element; it is factorized afterwards.
template <class Factorization>
void solveAndPrintWithoutRows(Factorization* F) {
    OrvVectorDouble x;
    Solve(F, &x);
    TransposeSolve(F, &x);
    OrvMatrixDouble X(0, 2);
    TransposeSolve(F, &X);
    EXPECT_THAT(printedBy([&] {
                    F->PrintObject();
                    F->PrintStructure();
                }),
                testing::EndsWith("\nrows 0 columns 0\n\n"));
}

}  // namespace numlib
