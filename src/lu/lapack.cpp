// Inverses and single solves of dense matrices, by LAPACK.
#include "lu/lapack.h"

#include "lu/blas.h"
#include "records/floating_point.h"

namespace lu {

bool LapackSolver::factor(MatrixView a, int n) {
    const int stride = static_cast<int>(a.stride);
    int info = 0;
    pivots_.resize(n);
    dgetrf_(&n, &n, a.origin, &stride, pivots_.data(), &info);
    return info == 0;
}

bool LapackSolver::invert(MatrixView a, int n) {
    const records::MaskedFloatingPointFaults masked;
    if (!factor(a, n)) return false;
    const int stride = static_cast<int>(a.stride);
    int info = 0;
    work_.resize(n);
    dgetri_(&n, a.origin, &stride, pivots_.data(), work_.data(), &n, &info);
    return info == 0;
}

bool LapackSolver::solve(MatrixView a, int n, std::span<double> b) {
    const records::MaskedFloatingPointFaults masked;
    if (!factor(a, n)) return false;
    const int stride = static_cast<int>(a.stride);
    const int columns = 1;
    int info = 0;
    dgetrs_("N", &n, &columns, a.origin, &stride, pivots_.data(), b.data(), &n, &info);
    return info == 0;
}

}  // namespace lu
