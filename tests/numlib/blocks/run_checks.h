// Random fillings and dense copies of the matrices stored by row runs, for the block tests.
#pragma once

#include <random>

#include "numlib/containers.h"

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

}  // namespace numlib
