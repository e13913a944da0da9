// The symmetric factorizations: the life cycle of the packed matrix and its factors, the L D L^T
// kernels, the modified Cholesky factorization and the indefinite one with interchanges.
#include "numlib/factored/symmetric_factorizations.h"

#include <algorithm>
#include <cmath>

#include "numlib/factored/saturating_product.h"
#include "records/floating_point.h"
#include "records/vector_length.h"

namespace numlib {
namespace {

constexpr const char* destroyed = "OrvMatrix Destroyed";
/// Below this magnitude a pivot of the indefinite factorization counts as 0.
constexpr double negligiblePivot = 1e-30;

template <class T>
CLONED_PER_INSTRUCTION_SET double dot(int n, const T* a, const T* b) {
    return records::sumOf(n, [=](int k) { return double{a[k]} * b[k]; });
}

/// y -= c x over n elements.
template <class T>
CLONED_PER_INSTRUCTION_SET void subtractMultiple(int n, double c, const T* x, T* y) {
    for (int k = 0; k < n; ++k) y[k] = narrowTo<T>(y[k] - c * x[k]);
}

/// The largest row sum of magnitudes of the full matrix.
template <class T>
double infinityNorm(const SymmetricMatrix<T>& A) {
    const int n = A.numRows();
    std::vector<double> sums(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        const auto row = A.rowAt(i);
        for (int j = 1; j < i; ++j) {
            sums[i] += std::abs(row[j - 1]);
            sums[j] += std::abs(row[j - 1]);
        }
        sums[i] += std::abs(row[i - 1]);
    }
    return *std::ranges::max_element(sums);
}

}  // namespace

// The stored matrix

template <std::floating_point T>
FactoredSymmetricBase<T>::FactoredSymmetricBase(int rows, int columns) {
    reshape(rows, columns);
    zero();
}

template <std::floating_point T>
FactoredSymmetricBase<T>::FactoredSymmetricBase(int rows, int columns,
                                                std::initializer_list<double> values) {
    reshape(rows, columns);
    if (std::ssize(values) != std::ssize(matrix_.elements())) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "Initialize");
    }
    std::ranges::transform(values, matrix_.elements().begin(), narrowTo<T>);
}

template <std::floating_point T>
FactoredSymmetricBase<T>::FactoredSymmetricBase(int rows, int columns, const T* values) {
    reshape(rows, columns);
    std::copy_n(values, matrix_.elements().size(), matrix_.elements().begin());
}

template <std::floating_point T>
FactoredSymmetricBase<T>& FactoredSymmetricBase<T>::operator=(const Symmetric& A) {
    reshape(A.numRows(), A.numColumns());
    std::ranges::copy(A.elements(), matrix_.elements().begin());
    return *this;
}

template <std::floating_point T>
void FactoredSymmetricBase<T>::takeOver(Symmetric* A) {
    reshape(0, 0);
    matrix_.swap(*A);
    n_ = matrix_.numRows();
}

template <std::floating_point T>
void FactoredSymmetricBase<T>::reshape(int rows, int columns) {
    if (rows > 0 && columns > 0 && rows != columns) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "Initialize");
    }
    if (consumed()) matrix_.swap(factors_);
    Delete(&factors_);
    const int n = std::min(rows, columns) > 0 ? rows : 0;
    matrix_.reshape(n, n, "Initialize");
    n_ = n;
    state_ = MatrixState::present;
    factored_ = false;
    norm_ = 0;
    positiveFlag_ = 1;
}

template <std::floating_point T>
void FactoredSymmetricBase<T>::zero() {
    requireMatrix();
    std::ranges::fill(matrix_.elements(), T{0});
    if (factored_) state_ = MatrixState::changed;
}

template <std::floating_point T>
void FactoredSymmetricBase<T>::requireMatrix() const {
    if (consumed()) OrvFatalError("%s%s", Traits::classText, destroyed);
}

template <std::floating_point T>
T& FactoredSymmetricBase<T>::operator()(int i, int j) {
    requireMatrix();
    if (i < 1 || i > n_ || j < 1 || j > n_) OrvFatalError("%s", Traits::classText);
    if (factored_) state_ = MatrixState::changed;
    return i >= j ? matrix_.rowAt(i)[j - 1] : matrix_.rowAt(j)[i - 1];
}

template <std::floating_point T>
void FactoredSymmetricBase<T>::PrintObject() const {
    OrvPrintToFile("\n%s No.%d", Traits::name, this->objectNumber());
    if (consumed()) {
        OrvPrintToFile("\n%s Destroyed", Traits::name);
        return;
    }
    OrvPrintToFile("\nrows %d columns %d\n", n_, n_);
    for (int i = 1; i <= n_; ++i) {
        for (int j = 1; j <= n_; ++j) {
            OrvPrintToFile(Traits::printFormat, double{matrix_(std::max(i, j), std::min(i, j))});
        }
        OrvPrintToFile("\n");
    }
}

// Factorizing

template <std::floating_point T>
void FactoredSymmetricBase<T>::factorize() {
    factored_ = false;
    positiveFlag_ = 1;
    Factorization();
    factored_ = true;
}

template <std::floating_point T>
void FactoredSymmetricBase<T>::PrepOnlySolve() {
    if (consumed()) {
        if (!factored_) fail(Traits::classText, destroyed, kind::function, "PrepOnlySolve");
        return;
    }
    if (factorsAreCurrent()) {
        Delete(&matrix_);
        state_ = MatrixState::consumed;
        return;
    }
    norm_ = infinityNorm(matrix_);
    factors_.swap(matrix_);
    Delete(&matrix_);
    state_ = MatrixState::consumed;
    factorize();
}

template <std::floating_point T>
void FactoredSymmetricBase<T>::PrepSolve() {
    if (factorsAreCurrent()) return;
    if (consumed()) fail(Traits::classText, destroyed, kind::function, "PrepSolve");
    norm_ = infinityNorm(matrix_);
    factors_ = matrix_;
    state_ = MatrixState::present;
    factorize();
}

template <std::floating_point T>
void FactoredSymmetricBase<T>::failNotPositive() {
    OrvFatalError("%s %s", Traits::classText, "The matrix is not definite positive");
}

template <std::floating_point T>
void FactoredSymmetricBase<T>::failSingular() {
    OrvFatalError("%s %s", Traits::classText, "The matrix is singular");
}

// Solving

template <std::floating_point T>
void FactoredSymmetricBase<T>::solve(MatrixUse use, const Vector& b, Vector* x) {
    if (b.Size() != n_) fail(Traits::classText, reason::dimensionCheck, kind::function, "Solve");
    use == MatrixUse::consume ? PrepOnlySolve() : PrepSolve();
    if (x != &b) *x = b;
    solveWithFactors(x->elements());
}

template <std::floating_point T>
void FactoredSymmetricBase<T>::solve(MatrixUse use, const Matrix& B, Matrix* X) {
    if (B.numRows() != n_) fail(Traits::classText, reason::dimensionCheck, kind::function, "Solve");
    use == MatrixUse::consume ? PrepOnlySolve() : PrepSolve();
    if (X != &B) *X = B;
    Vector column;
    for (int j = 1; j <= X->numColumns(); ++j) {
        X->GetColumn(j, &column);
        solveWithFactors(column.elements());
        X->SetColumn(j, column);
    }
}

template <std::floating_point T>
void FactoredSymmetricBase<T>::solveWithRefinement(const Vector b, Vector* x) {
    if (consumed()) fail(Traits::classText, destroyed, kind::function, "PrepSolve");
    solve(MatrixUse::keep, b, x);
    double previous = 0;
    Vector r(n_);
    Vector full;
    for (int pass = 1; pass <= 10; ++pass) {
        for (int i = 1; i <= n_; ++i) {
            matrix_.GetRow(i, &full);
            r[i] = narrowTo<T>(b[i] - dot(n_, full.GetHandle(), x->GetHandle()));
        }
        solveWithFactors(r.elements());
        const double change = r.NormI();
        const double size = x->NormI();
        if (pass == 1 ? change > 0.5 * size : change >= previous) return;
        *x += r;
        if (change < 10 * Traits::epsilon * size) return;
        previous = change;
    }
}

template <std::floating_point T>
T FactoredSymmetricBase<T>::ConditionNumber() {
    PrepSolve();
    if (!consumed()) norm_ = infinityNorm(matrix_);
    const double big = narrowTo<T>(orvBig);
    for (int k = 1; k <= n_; ++k) {
        if (factor(k, k) == 0) return narrowTo<T>(big);
    }
    if (n_ == 0) return 0;
    const records::MaskedFloatingPointFaults masked;
    const double estimate = norm_ * inverseNormEstimate();
    return narrowTo<T>(std::isfinite(estimate) ? estimate : big);
}

template <std::floating_point T>
void FactoredSymmetricBase<T>::solveInDouble(std::span<double> x) const {
    for (int i = 2; i <= n_; ++i) {
        const auto row = factors_.rowAt(i);
        double sum = 0;
        for (int k = 1; k < i; ++k) sum += row[k - 1] * x[k - 1];
        x[i - 1] -= sum;
    }
    for (int i = 1; i <= n_; ++i) x[i - 1] /= factor(i, i);
    for (int k = n_; k >= 2; --k) {
        const auto row = factors_.rowAt(k);
        for (int j = 1; j < k; ++j) x[j - 1] -= row[j - 1] * x[k - 1];
    }
}

namespace {

double sumOfMagnitudes(const std::vector<double>& x) {
    double sum = 0;
    for (const double a : x) sum += std::abs(a);
    return sum;
}

/// The signs of x, +1 for 0.
std::vector<double> signsOf(const std::vector<double>& x) {
    std::vector<double> signs(x.size());
    std::ranges::transform(x, signs.begin(), [](double a) { return a >= 0 ? 1.0 : -1.0; });
    return signs;
}

/// The first position of the largest magnitude.
int largestAt(const std::vector<double>& x) {
    const auto larger = [](double a, double b) { return std::abs(a) < std::abs(b); };
    return static_cast<int>(std::ranges::max_element(x, larger) - x.begin());
}

}  // namespace

template <std::floating_point T>
double FactoredSymmetricBase<T>::inverseNormEstimate() const {
    // ||B||_inf of the symmetric B = A^-1 is its largest column sum, the largest ||B x||_1 over
    // ||x||_1 = 1, reached at a unit vector. From the average of them, each step moves to the
    // unit vector e_j along which the gradient B sign(B x) of ||B x||_1 rises most, until the
    // signs repeat, the sum stops growing or e_j is the vector just taken. No value tried exceeds
    // the norm, and all scale with B. An alternating vector guards against a B on which the
    // steps stall far below the norm.
    const int n = n_;
    std::vector<double> x(n, 1.0 / n);
    solveInDouble(x);
    double estimate = sumOfMagnitudes(x);
    if (n == 1) return estimate;
    std::vector<double> signs = signsOf(x);
    x = signs;
    solveInDouble(x);
    int j = largestAt(x);
    constexpr int maxSteps = 5;
    for (int step = 2; step <= maxSteps; ++step) {
        x.assign(n, 0.0);
        x[j] = 1;
        solveInDouble(x);
        const double previous = estimate;
        estimate = std::max(estimate, sumOfMagnitudes(x));
        std::vector<double> newSigns = signsOf(x);
        if (newSigns == signs || estimate <= previous) break;
        signs = std::move(newSigns);
        x = signs;
        solveInDouble(x);
        const int last = j;
        j = largestAt(x);
        if (std::abs(x[last]) == std::abs(x[j])) break;
    }
    for (int i = 0; i < n; ++i)
        x[i] = (i % 2 == 0 ? 1 : -1) * (1 + static_cast<double>(i) / (n - 1));
    solveInDouble(x);
    return std::max(estimate, 2 * sumOfMagnitudes(x) / (3.0 * n));
}

template <std::floating_point T>
T FactoredSymmetricBase<T>::Determinant() {
    PrepSolve();
    SaturatingProduct product;
    for (int i = 1; i <= n_; ++i) product *= factor(i, i);
    return narrowTo<T>(product.value<T>());
}

template <std::floating_point T>
signed char FactoredSymmetricBase<T>::GetPositiveDefiniteFlag() {
    PrepSolve();
    return positiveFlag_;
}

template <std::floating_point T>
void FactoredSymmetricBase<T>::Inverse(Matrix* inverse) {
    PrepSolve();
    Matrix identity(n_, n_);
    identity.SetDiagonal(0, 1.0);
    solve(MatrixUse::keep, identity, inverse);
}

template <std::floating_point T>
auto FactoredSymmetricBase<T>::Inverse() -> Matrix {
    Matrix inverse;
    Inverse(&inverse);
    return inverse;
}

template <std::floating_point T>
void FactoredSymmetricBase<T>::sumRankOne(double a, Vector& v) {
    if (v.Size() != n_)
        fail(Traits::classText, reason::dimensionCheck, kind::function, "SumRankOne");
    if (!consumed()) {
        for (int i = 1; i <= n_; ++i) {
            const auto row = matrix_.rowAt(i);
            for (int j = 1; j <= i; ++j) row[j - 1] = narrowTo<T>(row[j - 1] + a * v[i] * v[j]);
        }
    }
    if (!factorsAreCurrent()) return;
    try {
        updateFactors(a, v.elements());
    } catch (const LibraryError&) {
        // The factors may be half updated: the next request factorizes the matrix again, or,
        // when it has been consumed, finds that it cannot.
        if (consumed()) {
            factored_ = false;
        } else {
            state_ = MatrixState::changed;
        }
        throw;
    }
}

template <class T>
void SumRankOne(FactoredSymmetricBase<T>* F, double a, RealVector<T>& p, double b,
                RealVector<T>& q) {
    const double epsilon = SymmetricFactorizationTraits<T>::epsilon;
    if (p.Size() != F->numRows() || q.Size() != F->numRows()) {  // before either term goes in
        fail(SymmetricFactorizationTraits<T>::classText, reason::dimensionCheck, kind::function,
             "SumRankOne");
    }
    const auto term = [&](double c, RealVector<T>& v) {
        if (std::abs(c) > epsilon) F->sumRankOne(c, v);
    };
    if (a > b) {
        term(a, p);
        term(b, q);
    } else {
        term(b, q);
        term(a, p);
    }
}

template <class T>
void ChangeDimensions(int rows, int columns, FactoredSymmetricBase<T>* F, bool noZero) {
    F->reshape(rows, columns);
    if (!noZero) F->zero();
}

// The L D L^T kernels

template <std::floating_point T>
CLONED_PER_INSTRUCTION_SET void FactoredSymmetricBase<T>::solveLowerDiagonal(
    std::span<T> b, bool clampDivision) const {
    for (int i = 1; i <= n_; ++i) {
        b[i - 1] = narrowTo<T>(b[i - 1] - dot(i - 1, factors_.rowAt(i).data(), b.data()));
    }
    for (int i = 1; i <= n_; ++i) {
        const double quotient = double{b[i - 1]} / factor(i, i);
        b[i - 1] = clampDivision ? narrowTo<T>(quotient) : static_cast<T>(quotient);
    }
    for (int k = n_; k >= 2; --k)
        subtractMultiple(k - 1, b[k - 1], factors_.rowAt(k).data(), b.data());
}

template <std::floating_point T>
CLONED_PER_INSTRUCTION_SET int FactoredSymmetricBase<T>::choleskyByRoots(
    std::optional<double> floor, std::span<T> copy) {
    for (int i = 1; i <= n_; ++i) {
        T* row = factors_.rowAt(i).data();
        if (!copy.empty()) std::copy_n(row, i, &copy[(i - 1) * i / 2]);
        for (int j = 1; j < i; ++j) {
            const T* other = factors_.rowAt(j).data();
            const double s = row[j - 1] - dot(j - 1, row, other);
            if constexpr (std::same_as<T, float>) {
                row[j - 1] = narrowTo<T>(s * static_cast<float>(1 / double{other[j - 1]}));
            } else {
                row[j - 1] = s / other[j - 1];
            }
        }
        const double d = row[i - 1] - dot(i - 1, row, row);
        if (floor) {
            if (d <= *floor) return i;
        } else if (d <= 0) {
            failNotPositive();
        }
        row[i - 1] = narrowTo<T>(std::sqrt(d));
    }
    // L D L^T: each column of L divided by its diagonal element, which becomes its square.
    for (int i = 2; i <= n_; ++i) {
        T* row = factors_.rowAt(i).data();
        for (int j = 1; j < i; ++j) row[j - 1] = narrowTo<T>(double{row[j - 1]} / factor(j, j));
    }
    for (int i = 1; i <= n_; ++i) factor(i, i) = narrowTo<T>(double{factor(i, i)} * factor(i, i));
    return 0;
}

template <std::floating_point T>
CLONED_PER_INSTRUCTION_SET void FactoredSymmetricBase<T>::eliminateWithoutRoots(bool positive) {
    std::vector<T> column(n_ + 1);
    for (int i = 1; i <= n_; ++i) {
        const double d = factor(i, i);
        if (positive && d <= 0) failNotPositive();
        if (d == 0) failSingular();
        bool divide = true;
        double reciprocal = 0;
        if constexpr (std::same_as<T, float>) {
            // A pivot below 2^-128 has no float reciprocal: its multipliers are quotients.
            const double inverse = 1 / d;
            divide = std::abs(inverse) > largestFloat;
            if (!divide) reciprocal = static_cast<float>(inverse);
        }
        for (int j = i + 1; j <= n_; ++j) {
            column[j] = factor(j, i);
            if (column[j] == 0) continue;
            const double l = divide ? column[j] / d : column[j] * reciprocal;
            factor(j, i) = narrowTo<T>(l);
            subtractMultiple(j - i, factor(j, i), &column[i + 1], &factors_.rowAt(j)[i]);
        }
    }
}

template <std::floating_point T>
void FactoredSymmetricBase<T>::updateLowerDiagonal(double a, std::span<T> z) {
    for (int k = 1; k <= n_; ++k) {
        const double old = factor(k, k);
        const double dk = old + a * z[k - 1] * z[k - 1];
        if (dk <= 0) failNotPositive();
        factor(k, k) = narrowTo<T>(dk);
        const double beta = a * z[k - 1] / dk;
        for (int j = k + 1; j <= n_; ++j) {
            z[j - 1] = narrowTo<T>(z[j - 1] - double{z[k - 1]} * factor(j, k));
            factor(j, k) = narrowTo<T>(factor(j, k) + beta * z[j - 1]);
        }
        a = a * old / dk;
    }
}

// Cholesky

template <std::floating_point T>
void FactoredCholesky<T>::Factorization() {
    const int n = this->numRows();
    int zeros = 0;
    for (int i = 1; i <= n; ++i) zeros += this->factor(i, 1) == 0;
    for (int i = 2; i <= n; ++i) zeros += this->factor(i, 2) == 0;
    if (zeros >= n) {
        this->eliminateWithoutRoots(true);  // mostly zeros: the same factors, no square roots
    } else {
        this->choleskyByRoots(std::nullopt);
        // A pivot whose square lies below the smallest number of T was stored as 0: the factors
        // cannot solve with it, as a zero pivot of the elimination cannot.
        for (int i = 1; i <= n; ++i) {
            if (this->factor(i, i) == 0) this->failNotPositive();
        }
    }
}

template <std::floating_point T>
void FactoredCholesky<T>::GetLeftAndDiagonal(RealVector<T>* d,
                                             TriangularMatrix<T, Triangle::lower>* L) {
    this->PrepOnlySolve();
    const int n = this->numRows();
    ChangeDimensions(n, d);
    ChangeDimensions(n, n, L);
    for (int i = 1; i <= n; ++i) {
        (*d)[i] = this->factor(i, i);
        for (int j = 1; j < i; ++j) (*L)(i, j) = this->factor(i, j);
        (*L)(i, i) = 1;
    }
}

// Modified Cholesky

template <std::floating_point T>
void FactoredModifiedCholesky<T>::Factorization() {
    const int n = this->numRows();
    increments_.assign(n, T{0});
    double largest = 0;
    for (int i = 1; i <= n; ++i) largest = std::max(largest, std::abs(double{this->factor(i, i)}));
    double floor = static_cast<T>(Base::Traits::relativeFloor * largest);
    if (floor == 0) floor = Base::Traits::zeroDiagonalFloor;
    // The plain factorization stops at the first pivot to raise, before it can grow; the bounded
    // one then starts again from the matrix, kept apart or copied row by row as the plain one went.
    const auto* matrix = this->keptMatrix();
    const auto size = this->factors_.elements().size();
    if (matrix == nullptr && rows_.size() < size) rows_.resize(size);
    const int raisedAt =
        this->choleskyByRoots(floor, matrix == nullptr ? std::span<T>(rows_) : std::span<T>());
    if (raisedAt == 0) return;
    const T* original = matrix == nullptr ? rows_.data() : matrix->elements().data();
    std::copy_n(original, raisedAt * (raisedAt + 1) / 2, this->factors_.elements().begin());
    boundedFactorization(floor);
    this->positiveFlag_ = -1;
}

template <std::floating_point T>
CLONED_PER_INSTRUCTION_SET void FactoredModifiedCholesky<T>::boundedFactorization(double floor) {
    // Every multiplier l_ij = c_ij / d_j keeps l_ij^2 d_j <= beta^2, about the largest element, so
    // that the reduced matrix and the increments grow at most polynomially with the order.
    const int n = this->numRows();
    double diagonal = 0;
    double offDiagonal = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j < i; ++j)
            offDiagonal = std::max(offDiagonal, std::abs(double{this->factor(i, j)}));
        diagonal = std::max(diagonal, std::abs(double{this->factor(i, i)}));
    }
    const double offDiagonalShare =
        n > 1 ? offDiagonal / std::sqrt(static_cast<double>(n) * n - 1) : 0;
    double betaSquared = std::max(diagonal, offDiagonalShare);
    if (betaSquared == 0) betaSquared = Base::Traits::epsilon;  // a zero matrix: nothing to bound
    const double beta = std::sqrt(betaSquared);
    std::vector<T> column(n + 1);
    for (int j = 1; j <= n; ++j) {
        const double c = this->factor(j, j);
        double theta = 0;
        for (int i = j + 1; i <= n; ++i)
            theta = std::max(theta, std::abs(double{this->factor(i, j)}));
        const double ratio = theta / beta;
        const T d = narrowTo<T>(std::max({floor, std::abs(c), ratio * ratio}));
        this->factor(j, j) = d;
        increments_[j - 1] = narrowTo<T>(d - c);
        for (int i = j + 1; i <= n; ++i) {
            column[i] = this->factor(i, j);
            if (column[i] == 0) continue;
            this->factor(i, j) = narrowTo<T>(column[i] / double{d});
            subtractMultiple(i - j, this->factor(i, j), &column[j + 1],
                             &this->factors_.rowAt(i)[j]);
        }
    }
}

template <std::floating_point T>
void FactoredModifiedCholesky<T>::updateFactors(double a, std::span<T> z) {
    const int n = this->numRows();
    const double floor = this->threshold_;
    for (int k = 1; k <= n; ++k) {
        const double old = this->factor(k, k);
        double dk = old + a * z[k - 1] * z[k - 1];
        if constexpr (std::same_as<T, float>)
            dk = static_cast<float>(clampTo<T>(a * z[k - 1] * z[k - 1]) + old);
        bool updateRows = true;
        if (dk <= floor) {
            increments_[k - 1] = narrowTo<T>(floor - dk);
            this->positiveFlag_ = -1;
            dk = floor;
            updateRows = !std::same_as<T, float>;  // the float class leaves them, and a, alone
        }
        this->factor(k, k) = narrowTo<T>(dk);
        if (!updateRows) continue;
        const double beta = a * z[k - 1] / dk;
        a = a * old / dk;
        if (std::same_as<T, float> && std::abs(beta) <= 1e-5) continue;
        for (int j = k + 1; j <= n; ++j) {
            z[j - 1] = narrowTo<T>(z[j - 1] - double{z[k - 1]} * this->factor(j, k));
            this->factor(j, k) = narrowTo<T>(this->factor(j, k) + beta * z[j - 1]);
        }
    }
}

template <std::floating_point T>
signed char FactoredModifiedCholesky<T>::NegativeCurvatureDirection(RealVector<T>* z) {
    this->PrepSolve();
    const int n = this->numRows();
    ChangeDimensions(n, z);
    if (this->positiveFlag_ == 1 || n == 0) return this->positiveFlag_;
    const auto k = std::ranges::max_element(increments_) - increments_.begin();
    (*z)[static_cast<int>(k) + 1] = 1;
    for (int i = n; i >= 2; --i) {
        subtractMultiple(i - 1, (*z)[i], this->factors_.rowAt(i).data(), z->GetHandle());
    }
    return this->positiveFlag_;
}

// Indefinite

template <std::floating_point T>
void FactoredSymmetric<T>::interchange(int p, int q) {
    // Rows and columns p < q of the whole lower triangle, earlier multipliers included.
    const int n = this->numRows();
    for (int j = 1; j < p; ++j) std::swap(this->factor(p, j), this->factor(q, j));
    std::swap(this->factor(p, p), this->factor(q, q));
    for (int k = p + 1; k < q; ++k) std::swap(this->factor(k, p), this->factor(q, k));
    for (int k = q + 1; k <= n; ++k) std::swap(this->factor(k, p), this->factor(k, q));
}

template <std::floating_point T>
void FactoredSymmetric<T>::noteSign(double pivot) {
    (pivot > 0 ? positive_ : negative_) = true;
}

/// Eliminates column i with the 1 x 1 pivot a(i, i).
template <std::floating_point T>
void FactoredSymmetric<T>::pivotSingle(int i) {
    const int n = this->numRows();
    const double F = this->factor(i, i);
    if (std::abs(F) < negligiblePivot) {
        zero_ = true;
        this->factor(i, i) = 0;
        return;
    }
    noteSign(F);
    for (int j = i + 1; j <= n; ++j) {
        u_[j] = this->factor(j, i);
        if (u_[j] == 0) continue;
        this->factor(j, i) = narrowTo<T>(u_[j] / F);
        subtractMultiple(j - i, this->factor(j, i), &u_[i + 1], &this->factors_.rowAt(j)[i]);
    }
}

/// Eliminates columns i and i + 1 with a 2 x 2 pivot, after moving next to row i the row below
/// that offers the best ratio. False, with column i left for a 1 x 1 pivot, if there is none or the
/// block would be singular.
template <std::floating_point T>
bool FactoredSymmetric<T>::pivotPair(int i) {
    const int n = this->numRows();
    const auto a = [this](int r, int c) -> T& { return this->factor(r, c); };
    int w = 0;
    double best = narrowTo<T>(orvBig);
    for (int j = i + 1; j <= n; ++j) {
        if (a(j, i) == 0) continue;
        const double ratio = narrowTo<T>(std::abs(double{a(j, j)}) / std::abs(double{a(j, i)}));
        if (ratio < best) {
            best = ratio;
            w = j;
        }
    }
    if (w == 0) return false;  // nothing below to pair with
    if (w != i + 1) {
        permutation_[i + 1] = w;  // and the rows are interchanged now, before column i goes
        interchange(i + 1, w);
    }
    const double F = a(i, i);
    const double D = a(i + 1, i);
    const double E = a(i + 1, i + 1);
    const double e = F / D;
    const double second = D - e * E;
    const bool singularBlock =
        std::abs(second) <= 4 * Base::Traits::epsilon * (std::abs(D) + std::abs(e * E));
    if (std::abs(D) < negligiblePivot || (singularBlock && F != 0)) return false;
    noteSign(D);
    noteSign(second);
    a(i, i) = narrowTo<T>(D);
    a(i + 1, i + 1) = narrowTo<T>(second);
    a(i + 1, i) = 0;
    pivots2_.push_back(i);
    e_.push_back(narrowTo<T>(e));
    E_.push_back(narrowTo<T>(E));
    for (int k = i + 2; k <= n; ++k) {
        u_[k] = a(k, i);
        v_[k] = a(k, i + 1);
    }
    for (int k = i + 2; k <= n; ++k) {
        const T lower = narrowTo<T>((u_[k] - v_[k] * e) / second);
        const T upper = narrowTo<T>((v_[k] - lower * E) / D);
        a(k, i + 1) = lower;
        a(k, i) = upper;
        T* row = &this->factors_.rowAt(k)[i + 1];
        if (upper != 0) subtractMultiple(k - i - 1, upper, &u_[i + 2], row);
        if (lower != 0) subtractMultiple(k - i - 1, lower, &v_[i + 2], row);
    }
    return true;
}

template <std::floating_point T>
void FactoredSymmetric<T>::Factorization() {
    const int n = this->numRows();
    permutation_.resize(n + 1);
    for (int i = 0; i <= n; ++i) permutation_[i] = i;
    pivots2_.clear();
    e_.clear();
    E_.clear();
    u_.assign(n + 1, T{0});
    v_.assign(n + 1, T{0});
    positive_ = negative_ = zero_ = false;
    int i = 1;
    while (i < n) {
        const double F = this->factor(i, i);
        const double D = this->factor(i + 1, i);
        const double E = this->factor(i + 1, i + 1);
        if (E * F < D * D) positive_ = negative_ = true;
        const bool single = std::abs(F) > std::abs(D) && std::abs(E) > std::abs(D);
        if (!single && pivotPair(i)) {
            i += 2;
        } else {
            pivotSingle(i);
            ++i;
        }
    }
    if (i == n) {
        if (std::abs(double{this->factor(n, n)}) < negligiblePivot) {
            this->factor(n, n) = 0;
            zero_ = true;
        } else {
            noteSign(this->factor(n, n));
        }
    }
    inertia_ = (positive_ ? 1 : 0) + (negative_ ? 2 : 0) + (zero_ ? 4 : 0);
}

template <std::floating_point T>
void FactoredSymmetric<T>::solveWithFactors(std::span<T> b) const {
    const int n = this->numRows();
    const auto a = [this](int i, int j) { return this->factor(i, j); };
    const auto x = [&](int i) -> T& { return b[i - 1]; };
    for (int i = 1; i <= n; ++i) {
        std::swap(x(i), x(permutation_[i]));
        x(i) = narrowTo<T>(x(i) - dot(i - 1, this->factors_.rowAt(i).data(), b.data()));
    }
    const auto divide = [](double y, double d) { return d == 0 ? T{0} : narrowTo<T>(y / d); };
    size_t block = 0;
    for (int i = 1; i <= n; ++i) {
        if (block < pivots2_.size() && pivots2_[block] == i) {
            const double t = x(i);
            x(i) = x(i + 1);
            x(i + 1) = divide(t - double{e_[block]} * x(i), a(i + 1, i + 1));
            x(i) = divide(x(i) - double{E_[block]} * x(i + 1), a(i, i));
            ++block;
            ++i;
        } else {
            x(i) = divide(x(i), a(i, i));
        }
    }
    for (int k = n; k >= 2; --k)
        subtractMultiple(k - 1, x(k), this->factors_.rowAt(k).data(), b.data());
    for (int i = n; i >= 1; --i) std::swap(x(i), x(permutation_[i]));
}

template <std::floating_point T>
void FactoredSymmetric<T>::updateFactors(double, std::span<T>) {
    OrvFatalError("ChangeFactorization%s", reason::notImplemented);
}

template <std::floating_point T>
T FactoredSymmetric<T>::ConditionNumber() {
    OrvFatalError("ConditionNumber%s", reason::notImplemented);
}

template <std::floating_point T>
T FactoredSymmetric<T>::Determinant() {
    OrvFatalError("Determinant%s", reason::notImplemented);
}

#define INSTANTIATE(T)                                                                  \
    template class FactoredSymmetricBase<T>;                                            \
    template class FactoredCholesky<T>;                                                 \
    template class FactoredSymmetricPositive<T>;                                        \
    template class FactoredModifiedCholesky<T>;                                         \
    template class FactoredSymmetric<T>;                                                \
    template void SumRankOne(FactoredSymmetricBase<T>*, double, RealVector<T>&, double, \
                             RealVector<T>&);                                           \
    template void ChangeDimensions(int, int, FactoredSymmetricBase<T>*, bool);
INSTANTIATE(double)
INSTANTIATE(float)
#undef INSTANTIATE

}  // namespace numlib
