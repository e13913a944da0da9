// Gaussian elimination that works from the last unknown backwards and keeps cancellations exact.
#include "equilibrium/elempot/utilities.h"

namespace equilibrium {
namespace {

double withoutCancellation(double difference, double reference) {
    return std::abs(difference) < 1.0e-15 * std::abs(reference) ? 0.0 : difference;
}

/// Scales each row of the leading block to a largest entry of 1; false on a row of zeros.
bool equilibrate(LinearSystem& system, int order) {
    for (int i = 0; i < order; ++i) {
        const std::span<double> row = system.AMAT.row(i).first(order);
        const double largest = largestMagnitude(row);
        if (largest == 0) return false;
        const double scale = 1 / largest;
        for (double& entry : row) entry *= scale;
        system.RHS[i] *= scale;
    }
    return true;
}

/// Removes unknown `m` from the rows before row `m`; false when no row holds it.
bool eliminate(LinearSystem& system, int m) {
    auto& [A, b] = system;
    int pivot = 0;
    for (int i = 1; i <= m; ++i) {
        if (std::abs(A(i, m)) > std::abs(A(pivot, m))) pivot = i;
    }
    if (A(pivot, m) == 0) return false;
    std::swap(b[m], b[pivot]);
    for (int j = 0; j <= m; ++j) std::swap(A(m, j), A(pivot, j));

    for (int i = 0; i < m; ++i) {
        if (A(i, m) == 0) continue;
        const double factor = A(i, m) / A(m, m);
        b[i] = withoutCancellation(b[i] - factor * b[m], b[i]);
        for (int j = 0; j < m; ++j) {
            A(i, j) = withoutCancellation(A(i, j) - factor * A(m, j), A(i, j));
        }
    }
    return true;
}

void substituteForwards(LinearSystem& system) {
    auto& [A, b] = system;
    for (int i = 0; i < A.rows(); ++i) {
        CancellingSum rest;
        rest.add(b[i]);
        for (int j = 0; j < i; ++j) rest.add(-A(i, j) * b[j]);
        b[i] = withoutCancellation(rest.sum, rest.largestTerm) / A(i, i);
    }
}

}  // namespace

Matrix Matrix::withColumns(std::span<const int> chosen) const {
    Matrix result(rows_, static_cast<int>(chosen.size()));
    for (int i = 0; i < rows_; ++i) {
        for (int j = 0; j < result.columns_; ++j) result(i, j) = (*this)(i, chosen[j]);
    }
    return result;
}

bool SJULES(LinearSystem& system) {
    const int order = system.AMAT.rows();
    for (int m = order - 1; m > 0; --m) {
        if (!equilibrate(system, m + 1) || !eliminate(system, m)) return false;
    }
    if (order == 0 || system.AMAT(0, 0) == 0) return false;
    substituteForwards(system);
    return true;
}

bool invert(const Matrix& matrix, Matrix& inverse, LinearSystem& scratch) {
    const int order = matrix.rows();
    inverse.reset(order, order);
    for (int m = 0; m < order; ++m) {
        scratch.reset(order);
        for (int i = 0; i < order; ++i) {
            for (int j = 0; j < order; ++j) scratch.AMAT(j, i) = matrix(i, j);
        }
        scratch.RHS[m] = 1;
        if (!SJULES(scratch)) return false;
        std::ranges::copy(scratch.RHS, inverse.row(m).begin());
    }
    return true;
}

}  // namespace equilibrium
