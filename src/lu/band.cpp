// The band LU, which follows the outline of the non-zeros, and its condition estimate.
#include "lu/band.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "lu/elimination.h"
#include "lu/substitution.h"
#include "records/floating_point.h"

namespace lu {
namespace {

// In band storage, moving one column to the right moves one row up.
MatrixView viewOf(BandMatrix& a) {
    return {&a(0, 0), a.leadingDimension() - 1};
}

auto factorsOf(const BandMatrix& a) {
    const ConstMatrixView view{&a(0, 0), a.leadingDimension() - 1};
    return Factors{view, a.n, a.pivots, [reach = a.reach.data()](int k) { return reach[k]; }};
}

/// Whether x[0], x[step], ... x[(Count - 1) step] are all zero: their bits but the signs are.
template <int Step, int Count>
bool allZero(const double* x) {
    std::uint64_t bits = 0;
    for (int i = 0; i < Count; ++i) bits |= std::bit_cast<std::uint64_t>(x[i * Step]);
    return (bits & std::numeric_limits<std::int64_t>::max()) == 0;
}

/// The number of zeros that open x[0], x[step], ... x[(count - 1) step]. Eight at a time while
/// they last, which costs one branch instead of eight.
template <int Step>
int leadingZeros(const double* x, int count) {
    constexpr int chunk = 8;
    int zeros = 0;
    while (zeros + chunk <= count && allZero<Step, chunk>(x + zeros * Step)) zeros += chunk;
    while (zeros < count && x[zeros * Step] == 0) ++zeros;
    return zeros;
}

/// How many columns ahead of its survey a column is asked for: its first reading waits for memory.
constexpr int surveyAhead = 8;

/// Prepares column j for the elimination and returns its 1-norm. Its reach gets the rows it may
/// come to fill, and the row of its first non-zero is marked as reaching at least this column.
CLONED_PER_INSTRUCTION_SET
double surveyColumn(BandMatrix& a, int j) {
    if (const int ahead = j + surveyAhead; ahead < a.n) {
        prefetch(&a(ahead - a.ml - a.mu, ahead), &a(std::min(a.n - 1, ahead + a.ml), ahead));
    }
    std::fill_n(&a(j - a.ml - a.mu, j), a.ml, 0.0);
    int top = std::max(0, j - a.mu);
    int bottom = std::min(a.n - 1, j + a.ml);
    top += leadingZeros<1>(&a(top, j), j - top);
    bottom -= leadingZeros<-1>(&a(bottom, j), bottom - j);

    a.reach[j].firstRow = std::max(0, j - a.ml - a.mu);
    a.reach[j].lastRow = j == 0 ? bottom : std::max(bottom, a.reach[j - 1].lastRow);
    a.reach[top].lastColumn = j;
    return DASUM(bottom + 1 - top, &a(top, j));
}

/// Once step k has its pivot: its row of U reaches as far as any row down to the pivot's, and the
/// columns that no earlier step has reached begin at that row.
void settleReach(BandMatrix& a, int k) {
    const int before = k == 0 ? -1 : a.reach[k - 1].lastColumn;
    int last = before;
    for (int i = k; i < a.pivots[k]; ++i) last = std::max(last, a.reach[i].lastColumn);
    a.reach[k].lastColumn = last;
    for (int j = before + 1; j <= last; ++j) a.reach[j].firstRow = k;
}

struct Factorization {
    int status = 0;
    double norm = 0;  ///< 1-norm of the matrix that was factored.
};

/// Factors `a`, and calls `afterPanel(elimination, first, next)` once steps `first` to
/// `next` - 1 are complete, their rows of U included.
template <class AfterPanel>
Factorization factor(BandMatrix& a, AfterPanel afterPanel) {
    if (a.n == 0) return {};
    a.pivots.resize(a.n);
    a.reach.assign(a.n, {});
    Elimination elimination(viewOf(a), a.pivots, a.ml, a.ml + a.mu);
    double norm = 0;
    int surveyed = 0;
    for (int first = 0; first < a.n; first += Elimination::width) {
        const int next = std::min(a.n, first + Elimination::width);
        // Surveying just ahead of the panel brings each column into the cache only once.
        for (; surveyed < std::min(a.n, next + a.ml + a.mu); ++surveyed) {
            norm = std::max(norm, surveyColumn(a, surveyed));
        }
        const auto steps = std::span(a.reach).subspan(first, next - first);
        elimination.factorPanel(first, steps);
        for (int k = first; k < next; ++k) settleReach(a, k);
        elimination.updateRemainder(first, steps);
        afterPanel(std::as_const(elimination), first, next);
    }
    return {elimination.status(), norm};
}

/// The estimator of Cline, Moler, Stewart and Wilkinson: it solves A' y = e with signs in e chosen
/// to make y large, then A z = y; |y| / |z| bounds 1 / |inverse of A| from above. The vector is
/// scaled down whenever it is about to grow beyond 1, so nothing overflows.
class InverseNormEstimator {
public:
    /// For the factors that `factors` is about to receive.
    InverseNormEstimator(const BandMatrix& factors, std::span<double> z)
        : a_(factors), z_(z.data()), row_(factors.ml + factors.mu) {
        std::fill_n(z_, a_.n, 0.0);
    }

    /// Where row k of U, from column k + 1 to the end of its reach, is to be put for step k.
    double* row() { return row_.data(); }

    /// Step k of solving U' y = e, which needs only rows 0 to k of U: the steps are taken in turn
    /// while the factorization goes on, and the rows are read where it holds them together.
    void solveUpperTransposedForGrowth(int k) {
        if (z_[k] != 0) e_ = std::copysign(e_, -z_[k]);
        e_ *= limit(e_ - z_[k], a_(k, k));
        const int count = a_.reach[k].lastColumn - k;

        const auto growth = [&](double residual) {
            const double w = overPivot(residual, k);
            return std::abs(residual) + records::sumOf(count, [&](int j) {
                       return std::abs(z_[k + 1 + j] + w * row_[j]);
                   });
        };
        const double plus = e_ - z_[k];
        const double minus = -e_ - z_[k];
        z_[k] = overPivot(growth(plus) < growth(minus) ? minus : plus, k);
        DAXPY(count, z_[k], row_.data(), z_ + k + 1);
    }

    /// |y| / |z|, once every step of U' y = e is taken.
    double reciprocal() {
        normalise();
        const auto factors = factorsOf(a_);
        for (int k = a_.n - 1; k >= 0; --k) {
            factors.eliminateTransposed(k, z_);
            limit(z_[a_.pivots[k] - 1], 1);
        }
        normalise();
        scaleOfY_ = 1;
        for (int k = 0; k < a_.n; ++k) {
            factors.eliminate(k, z_);
            limit(z_[k], 1);
        }
        normalise();
        for (int k = a_.n - 1; k >= 0; --k) {
            limit(z_[k], a_(k, k));
            z_[k] = overPivot(z_[k], k);
            factors.substitute(k, z_);
        }
        normalise();
        return scaleOfY_;
    }

private:
    double overPivot(double value, int k) const { return a_(k, k) != 0 ? value / a_(k, k) : 1; }

    /// Scales the vector so that `value` would not exceed `bound` in magnitude; returns the factor.
    double limit(double value, double bound) {
        return std::abs(value) > std::abs(bound) ? scale(std::abs(bound / value)) : 1;
    }

    void normalise() { scale(1 / DASUM(a_.n, z_)); }

    double scale(double factor) {
        DSCAL(a_.n, factor, z_);
        scaleOfY_ *= factor;
        return factor;
    }

    const BandMatrix& a_;
    double* z_;
    std::vector<double> row_;
    double e_ = 1;
    double scaleOfY_ = 1;
};

/// Steps `first` to `next` - 1 of the estimator's first solve. The rows of U right of the panel
/// are still together in the elimination, where the band would give them one column apart.
CLONED_PER_INSTRUCTION_SET
void solveWithPanel(InverseNormEstimator& estimator, const BandMatrix& a,
                    const Elimination& elimination, int first, int next) {
    for (int k = first; k < next; ++k) {
        const int count = a.reach[k].lastColumn - k;
        const int inPanel = std::min(count, next - 1 - k);
        double* row = estimator.row();
        for (int j = 0; j < inPanel; ++j) row[j] = a(k, k + 1 + j);
        std::copy_n(elimination.rowOfU(k - first), count - inPanel, row + inPanel);
        estimator.solveUpperTransposedForGrowth(k);
    }
}

CLONED_PER_INSTRUCTION_SET
double reciprocalOfInverseNorm(InverseNormEstimator& estimator) {
    return estimator.reciprocal();
}

}  // namespace

void BandMatrix::reset(int order, int subdiagonals, int superdiagonals) {
    values.clear();
    reshape(order, subdiagonals, superdiagonals);
}

void BandMatrix::reshape(int order, int subdiagonals, int superdiagonals) {
    n = order;
    ml = subdiagonals;
    mu = superdiagonals;
    const std::size_t size = static_cast<std::size_t>(leadingDimension()) * n;
    if (size > values.capacity()) {
        // The old block goes first, as the two together may be most of a run's memory. Room to
        // grow costs none until it is used, and spares a refining grid many page faults.
        values = std::vector<double>();
        values.reserve(2 * size);
    }
    values.resize(size);
}

int DGBFA(BandMatrix& a) {
    return factor(a, [](const Elimination&, int, int) {}).status;
}

CLONED_PER_INSTRUCTION_SET
void DGBSL(const BandMatrix& factors, std::span<double> b, System system) {
    if (factors.n > 0) factorsOf(factors).solve(b.data(), system);
}

double DGBCO(BandMatrix& a, std::span<double> z) {
    if (a.n == 0) return 0;
    InverseNormEstimator estimator(a, z);
    const auto [status, norm] = factor(a, [&](const Elimination& elimination, int first, int next) {
        solveWithPanel(estimator, a, elimination, first, next);
    });
    const double reciprocal = reciprocalOfInverseNorm(estimator);
    return status == 0 && std::isfinite(reciprocal) && norm > 0 ? reciprocal / norm : 0;
}

}  // namespace lu
