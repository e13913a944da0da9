// Shifting, scaling, correcting and evaluating the history polynomial.
#include "ode/history.h"

#include <algorithm>
#include <cmath>

#include "lu/kernels.h"
#include "records/floating_point.h"

namespace ode {
namespace {

/// j (j - 1) ... (j - k + 1): what k differentiations put in front of the j-th power.
double fallingFactorial(int j, int k) {
    double product = 1;
    for (int factor = j - k + 1; factor <= j; ++factor) product *= factor;
    return product;
}

}  // namespace

void History::reshape(int rows, int columns) {
    rows_ = rows;
    if (values_.empty()) stride_ = rows;
    values_.resize(std::max(values_.size(), stride_ * columns));
}

// The product with Pascal's triangle, by additions alone.
void History::shiftOrigin(int q, double direction) {
    for (int first = q - 1; first >= 0; --first) {
        for (int j = first; j < q; ++j) {
            lu::DAXPY(rows_, direction, (*this)[j + 1].data(), (*this)[j].data());
        }
    }
}

CLONED_PER_INSTRUCTION_SET
void History::predict(int q) {
    shiftOrigin(q, 1);
}

void History::retract(int q) {
    shiftOrigin(q, -1);
}

void History::rescale(int q, double ratio) {
    double power = 1;
    for (int j = 1; j <= q; ++j) {
        power *= ratio;
        lu::DSCAL(rows_, power, (*this)[j].data());
    }
}

CLONED_PER_INSTRUCTION_SET
void History::addMultiples(int first, int last, Values factors, Values vector) {
    for (int j = first; j <= last; ++j) {
        lu::DAXPY(rows_, factors[j], vector.data(), (*this)[j].data());
    }
}

void History::interpolate(int q, double h, double offset, int k, std::span<double> result) const {
    const double s = offset / h;
    assignMultiple(result, fallingFactorial(q, k), (*this)[q]);
    for (int j = q - 1; j >= k; --j) {
        const double factor = fallingFactorial(j, k);
        const Values column = (*this)[j];
        for (std::size_t i = 0; i < rows_; ++i) result[i] = factor * column[i] + s * result[i];
    }
    if (k > 0) lu::DSCAL(rows_, std::pow(h, -k), result.data());
}

}  // namespace ode
