// Jacobians, given or by difference quotients, and the factors of the iteration matrix.
#include "ode/iteration_matrix.h"

#include <algorithm>
#include <cmath>

#include "lu/dense.h"
#include "ode/state.h"
#include "ode/weights.h"
#include "records/floating_point.h"

namespace ode {
namespace {

void DACOPY(int rows, int columns, lu::ConstMatrixView from, lu::MatrixView to) {
    for (int j = 0; j < columns; ++j) std::copy_n(from.at(0, j), rows, to.at(0, j));
}

CLONED_PER_INSTRUCTION_SET
void scale(int rows, int columns, double factor, lu::MatrixView matrix) {
    for (int j = 0; j < columns; ++j) lu::DSCAL(rows, factor, matrix.at(0, j));
}

CLONED_PER_INSTRUCTION_SET
void storeQuotients(int count, const double* moved, const double* unmoved, double increment,
                    double* quotients) {
    const double reciprocal = 1 / increment;
#pragma omp simd
    for (int i = 0; i < count; ++i) quotients[i] = (moved[i] - unmoved[i]) * reciprocal;
}

/// The least increment of a variable, in units of its error weight: large enough that the
/// roundoff in f does not show in h J.
double incrementFloor(const Prediction& at) {
    const double floor = 1000 * std::abs(at.h) * UNITRND * at.y.size() * VNORM(at.f, at.EWT);
    return floor == 0 ? 1 : floor;
}

}  // namespace

IterationMatrix::IterationMatrix(const Shape& shape)
    : shape_(shape), probe_(shape.n), probeDerivative_(shape.n) {
    if (isBanded(shape.kind)) {
        band_.reset(shape.n, shape.ML, shape.MU);
    } else if (shape.kind == Iteration::diagonal) {
        inverseDiagonal_.resize(shape.n);
    } else if (shape.kind != Iteration::functional) {
        full_.resize(static_cast<std::size_t>(shape.n) * shape.n);
        pivots_.resize(shape.n);
    }
}

int IterationMatrix::storedRows() const {
    return isBanded(shape_.kind) ? shape_.ML + shape_.MU + 1 : shape_.n;
}

/// The rectangle of storedRows() rows that holds J, without a band's room for fill-in.
lu::MatrixView IterationMatrix::stored() {
    if (!isBanded(shape_.kind)) return {full_.data(), shape_.n};
    return {band_.values.data() + shape_.ML, band_.leadingDimension()};
}

/// The same memory, indexed by the matrix's own rows.
lu::MatrixView IterationMatrix::elements() {
    if (!isBanded(shape_.kind)) return stored();
    return {&band_(0, 0), band_.leadingDimension() - 1};
}

int IterationMatrix::evaluationsPerBuild() const {
    switch (shape_.kind) {
        case Iteration::fullByDifferences:
        case Iteration::bandByDifferences: return std::min(storedRows(), shape_.n);
        case Iteration::diagonal: return 1;
        default: return 0;
    }
}

bool IterationMatrix::build(const Problem& problem, const Prediction& at) {
    if (shape_.kind == Iteration::diagonal) return buildDiagonal(problem, at);

    if (shape_.kind == Iteration::fullGiven || shape_.kind == Iteration::bandGiven) {
        askForJacobian(problem, at);
    } else {
        differenceJacobian(problem, at);
    }
    if (shape_.savesJacobian) {
        savedJacobian_.resize(static_cast<std::size_t>(storedRows()) * shape_.n);
        DACOPY(storedRows(), shape_.n, stored(), {savedJacobian_.data(), storedRows()});
    }
    return factor(at.h * at.l);
}

bool IterationMatrix::rebuild(double hl) {
    DACOPY(storedRows(), shape_.n, {savedJacobian_.data(), storedRows()}, stored());
    return factor(hl);
}

void IterationMatrix::askForJacobian(const Problem& problem, const Prediction& at) {
    std::ranges::fill(isBanded(shape_.kind) ? band_.values : full_, 0.0);
    problem.JACFUNC(at.t, at.y, shape_.ML, shape_.MU, stored());
}

// Columns that lie a whole band apart share no row, and so share one evaluation.
void IterationMatrix::differenceJacobian(const Problem& problem, const Prediction& at) {
    const int n = shape_.n;
    const int below = isBanded(shape_.kind) ? shape_.ML : n;
    const int above = isBanded(shape_.kind) ? shape_.MU : n;
    const int groups = evaluationsPerBuild();
    const double floor = incrementFloor(at);
    const auto increment = [&](int j) {
        return std::max(std::sqrt(UNITRND) * std::abs(at.y[j]), floor / at.EWT[j]);
    };

    const lu::MatrixView J = elements();
    const auto storeColumn = [&](int j, const double* moved, double step) {
        const int top = std::max(j - above, 0);
        const int count = std::min(j + below, n - 1) - top + 1;
        storeQuotients(count, moved + top, &at.f[top], step, J.at(top, j));
    };
    if (problem.perturbedRHS && groups == n) {
        increments_.resize(n);
        for (int j = 0; j < n; ++j) increments_[j] = increment(j);
        problem.perturbedRHS(at.t, at.y, increments_,
                             [&](int j, Values f) { storeColumn(j, f.data(), increments_[j]); });
        return;
    }
    std::ranges::copy(at.y, probe_.begin());
    for (int group = 0; group < groups; ++group) {
        for (int j = group; j < n; j += groups) probe_[j] = at.y[j] + increment(j);
        problem.RHSFUNC(at.t, probe_, probeDerivative_);
        for (int j = group; j < n; j += groups) {
            probe_[j] = at.y[j];
            storeColumn(j, probeDerivative_.data(), increment(j));
        }
    }
}

bool IterationMatrix::factor(double hl) {
    const int n = shape_.n;
    scale(storedRows(), n, -hl, stored());
    const lu::MatrixView P = elements();
    for (int i = 0; i < n; ++i) P(i, i) += 1;
    return (isBanded(shape_.kind) ? lu::DGBFA(band_) : lu::DGEFA(full_, n, n, pivots_)) == 0;
}

// One difference, a tenth of the way along the first correction of a functional iteration.
bool IterationMatrix::buildDiagonal(const Problem& problem, const Prediction& at) {
    constexpr double fraction = 0.1;
    const auto defect = [&at](int i) { return at.h * at.f[i] - at.hydot[i]; };

    diagonalHl_ = at.h * at.l;
    for (int i = 0; i < shape_.n; ++i) probe_[i] = at.y[i] + fraction * at.l * defect(i);
    problem.RHSFUNC(at.t, probe_, probeDerivative_);

    std::ranges::fill(inverseDiagonal_, 1.0);
    for (int i = 0; i < shape_.n; ++i) {
        if (std::abs(defect(i)) < UNITRND / at.EWT[i]) continue;
        const double response = fraction * defect(i) - at.h * (probeDerivative_[i] - at.f[i]);
        if (response == 0) return false;
        inverseDiagonal_[i] = fraction * defect(i) / response;
    }
    return true;
}

bool IterationMatrix::updateDiagonal(double hl) {
    if (hl == diagonalHl_) return true;
    const double ratio = hl / diagonalHl_;
    diagonalHl_ = hl;
    for (double& inverse : inverseDiagonal_) {
        const double element = 1 - ratio * (1 - 1 / inverse);
        if (element == 0) return false;
        inverse = 1 / element;
    }
    return true;
}

bool IterationMatrix::solve(double hl, std::span<double> x) {
    if (isBanded(shape_.kind)) {
        lu::DGBSL(band_, x);
    } else if (shape_.kind == Iteration::diagonal) {
        if (!updateDiagonal(hl)) return false;
        for (int i = 0; i < shape_.n; ++i) x[i] *= inverseDiagonal_[i];
    } else {
        lu::DGESL(full_, shape_.n, shape_.n, pivots_, x);
    }
    return true;
}

}  // namespace ode
