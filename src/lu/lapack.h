// Inverses and single solves of dense matrices, by LAPACK.
#pragma once

#include <span>
#include <vector>

#include "lu/kernels.h"

namespace lu {

/// Keeps its work space from one call to the next. Both operations overwrite the matrix of order
/// `n`, and return false if it is singular.
class LapackSolver {
public:
    [[nodiscard]] bool invert(MatrixView a, int n);
    [[nodiscard]] bool solve(MatrixView a, int n, std::span<double> b);

private:
    bool factor(MatrixView a, int n);

    std::vector<int> pivots_;
    std::vector<double> work_;
};

}  // namespace lu
