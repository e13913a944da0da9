// Random band matrices and their dense copies, for the tests of the band classes.
#pragma once

#include <random>

#include "numlib/band/band_matrix.h"

namespace numlib {

/// Elements of one size throughout, so that a scaled pivot search exchanges rows often.
template <class T>
BandMatrix<T> randomBand(int n, int lower, int upper, unsigned seed) {
    std::minstd_rand generator(seed);
    BandMatrix<T> A(n, n, lower, upper);
    for (int i = 1; i <= n; ++i) {
        for (int j = A.firstColumn(i); j <= A.lastColumn(i); ++j) {
            A(i, j) = static_cast<T>(std::uniform_real_distribution<double>(-1, 1)(generator));
        }
    }
    return A;
}

template <class T>
DenseMatrix<T> dense(const BandMatrix<T>& A) {
    DenseMatrix<T> M(A.numRows(), A.numRows());
    for (int i = 1; i <= A.numRows(); ++i) {
        for (int j = A.firstColumn(i); j <= A.lastColumn(i); ++j) M(i, j) = A(i, j);
    }
    return M;
}

}  // namespace numlib
