// The singular value decomposition: Householder bidiagonalization (after a QR factorization for
// tall matrices), implicit-shift QR iteration on the bidiagonal, and the solves and queries on top.
#include "numlib/factored/singular_value_decomposition.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "numlib/factored/householder.h"
#include "numlib/factored/saturating_product.h"

namespace numlib {
namespace {

/// Whether a solve with this threshold keeps the singular value w; with 0 it keeps none.
bool keeps(double w, double threshold) {
    return threshold > 0 && w >= threshold;
}

/// Sets `required` for the lifetime of the object, and puts 4 back.
class Requiring {
public:
    Requiring(int* required, int what) : required_(required) { *required_ = what; }
    Requiring(const Requiring&) = delete;
    Requiring& operator=(const Requiring&) = delete;
    ~Requiring() { *required_ = 4; }

private:
    int* required_;
};

/// The reflection of column j of A over rows j.. as a unit vector (zeros for a zero column),
/// written back into the column; returns the diagonal value.
template <class T>
T reflectColumn(Block<T> A, int j, std::vector<T>& v) {
    v.resize(A.rows - j);
    for (int i = j; i < A.rows; ++i) v[i - j] = A(i, j);
    const T d = Householder(std::span<T>(v));
    for (int i = j; i < A.rows; ++i) A(i, j) = v[i - j];
    return d;
}

/// Reduces the p x n block B (p >= n) to the upper bidiagonal (d, e), e[i] coupling d[i-1] and
/// d[i]; the left reflections stay in the columns, the right ones in the rows above the diagonal.
template <class T>
void bidiagonalize(Block<T> B, std::span<double> d, std::span<double> e) {
    const int n = B.columns;
    std::vector<T> v;
    e[0] = 0;
    for (int i = 0; i < n; ++i) {
        d[i] = reflectColumn(B, i, v);
        if (i + 1 == n) break;
        ApplyHouseholderToColumns<T>(B.part(i, i + 1, B.rows - i, n - i - 1), v);
        const std::span<T> row = B.row(i).subspan(i + 1);
        e[i + 1] = Householder(row);
        ApplyHouseholderToRows<T>(B.part(i + 1, i + 1, B.rows - i - 1, n - i - 1), row);
    }
}

/// V = H_1 ... H_(n-1) from the right reflections stored above the diagonal of B.
template <class T>
void accumulateRight(Block<T> B, Block<T> V) {
    const int n = B.columns;
    for (int i = 0; i < n; ++i) {
        std::fill_n(&V(i, 0), n, T{0});
        V(i, i) = 1;
    }
    for (int i = n - 2; i >= 0; --i) {
        ApplyHouseholderToColumns<T>(V.part(i + 1, i + 1, n - i - 1, n - i - 1),
                                     B.row(i).subspan(i + 1));
    }
}

/// Replaces the reflections stored in the columns of B (p x n) by the first n columns of their
/// product.
template <class T>
void accumulateLeft(Block<T> B) {
    const int n = B.columns;
    std::vector<T> v;
    for (int j = n - 1; j >= 0; --j) {
        v.assign(B.rows - j, T{0});
        for (int i = j; i < B.rows; ++i) v[i - j] = B(i, j);
        for (int i = 0; i < B.rows; ++i) B(i, j) = 0;
        B(j, j) = 1;
        ApplyHouseholderToColumns<T>(B.part(j, j, B.rows - j, n - j), v);
    }
}

/// (x, y) = (c x + s y, c y - s x) for the columns j and k of every row of A.
template <class T>
void rotateColumns(Block<T> A, int j, int k, double c, double s) {
    for (int r = 0; r < A.rows; ++r) {
        const double x = A(r, j);
        const double y = A(r, k);
        A(r, j) = narrowTo<T>(x * c + y * s);
        A(r, k) = narrowTo<T>(y * c - x * s);
    }
}

/// The bidiagonal (d, e) during its QR sweeps, which rotate the columns of U and V when they are
/// given (non-empty). Indices count from 1, as e(i) couples d(i-1) and d(i), and e(1) = 0.
template <class T>
class Bidiagonal {
public:
    Bidiagonal(std::span<double> d, std::span<double> e, Block<T> U, Block<T> V)
        : d_(d), e_(e), U_(U), V_(V) {
        for (size_t i = 0; i < d.size(); ++i)
            anorm_ = std::max(anorm_, std::abs(d[i]) + std::abs(e[i]));
    }

    void diagonalize() {
        constexpr int maxSweeps = 30;
        for (int k = static_cast<int>(d_.size()); k >= 1; --k) {
            for (int sweep = 0;; ++sweep) {
                const int l = split(k);
                if (l == k) {
                    makePositive(k);
                    break;
                }
                if (sweep == maxSweeps) OrvFatalError("%s", SingularValueTraits<T>::noConvergence);
                shiftedSweep(l, k);
            }
        }
    }

private:
    double& d(int i) { return d_[i - 1]; }
    double& e(int i) { return e_[i - 1]; }
    bool negligible(double x) const { return std::abs(x) + anorm_ == anorm_; }

    /// The first row l <= k of the block that ends at k, once a negligible d(l-1) is cancelled.
    int split(int k) {
        for (int l = k; l >= 1; --l) {
            if (negligible(e(l))) return l;
            if (negligible(d(l - 1))) {
                cancel(l, k);
                return l;
            }
        }
        return 1;  // e(1) = 0 stops the search above
    }

    /// Rotates e(l) .. e(k) away against the negligible d(l-1).
    void cancel(int l, int k) {
        double c = 0;
        double s = 1;
        for (int i = l; i <= k; ++i) {
            const double f = s * e(i);
            e(i) = c * e(i);
            if (negligible(f)) break;
            const double g = d(i);
            const double h = std::hypot(f, g);
            d(i) = h;
            c = g / h;
            s = -f / h;
            if (U_.rows > 0) rotateColumns(U_, l - 2, i - 1, c, s);
        }
    }

    void makePositive(int k) {
        if (d(k) >= 0) return;
        d(k) = -d(k);
        for (int r = 0; r < V_.rows; ++r) V_(r, k - 1) = -V_(r, k - 1);
    }

    /// One implicit QR step on rows l .. k, shifted by the eigenvalue of the trailing 2 x 2 block
    /// nearer to d(k)^2.
    void shiftedSweep(int l, int k) {
        double x = d(l);
        double y = d(k - 1);
        double g = e(k - 1);
        double h = e(k);
        const double z0 = d(k);
        double f = ((y - z0) * (y + z0) + (g - h) * (g + h)) / (2 * h * y);
        g = std::hypot(f, 1.0);
        f = ((x - z0) * (x + z0) + h * (y / (f + std::copysign(g, f)) - h)) / x;
        double c = 1;
        double s = 1;
        for (int j = l; j < k; ++j) {
            const int i = j + 1;
            g = e(i);
            y = d(i);
            h = s * g;
            g = c * g;
            double z = std::hypot(f, h);
            e(j) = z;
            c = f / z;
            s = h / z;
            f = x * c + g * s;
            g = g * c - x * s;
            h = y * s;
            y = y * c;
            if (V_.rows > 0) rotateColumns(V_, j - 1, i - 1, c, s);
            z = std::hypot(f, h);
            d(j) = z;
            if (z != 0) {
                c = f / z;
                s = h / z;
            }
            f = c * g + s * y;
            x = c * y - s * g;
            if (U_.rows > 0) rotateColumns(U_, j - 1, i - 1, c, s);
        }
        e(l) = 0;
        e(k) = f;
        d(k) = x;
    }

    std::span<double> d_;
    std::span<double> e_;
    Block<T> U_;
    Block<T> V_;
    double anorm_ = 0;
};

/// The decomposition of A (m x n, m >= n) in place: U over A as `required` asks, w and V.
template <class T>
void decompose(int required, Block<T> A, std::span<T> w, Block<T> V) {
    if (required < 1 || required > 4) OrvFatalError("1 <= required <= 4 in SVD");
    const int m = A.rows;
    const int n = A.columns;
    const bool wantU = required >= 3;
    const bool wantV = required == 2 || required == 4;
    if (n == 0) return;  // no singular values, and U is the m x 0 matrix already
    std::vector<double> d(n);
    std::vector<double> e(n);
    if (3 * static_cast<long long>(m) < 5 * static_cast<long long>(n)) {
        bidiagonalize(A, std::span(d), std::span(e));
        if (wantV) accumulateRight(A, V);
        if (wantU) accumulateLeft(A);
    } else {
        // The QR factorization first, and the bidiagonal of its triangle R.
        std::vector<T> v;
        std::vector<T> triangle(static_cast<size_t>(n) * n, T{0});
        const Block<T> R{triangle.data(), n, n};
        for (int j = 0; j < n; ++j) {
            R(j, j) = reflectColumn(A, j, v);
            ApplyHouseholderToColumns<T>(A.part(j, j + 1, m - j, n - j - 1), v);
        }
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) R(i, j) = A(i, j);
        }
        bidiagonalize(R, std::span(d), std::span(e));
        if (wantV) accumulateRight(R, V);
        if (wantU) {
            accumulateLeft(R);
            accumulateLeft(A);
            std::vector<double> row(n);
            for (int i = 0; i < m; ++i) {
                std::ranges::fill(row, 0.0);
                for (int k = 0; k < n; ++k) {
                    const double q = A(i, k);
                    if (q == 0) continue;
                    for (int j = 0; j < n; ++j) row[j] += q * R(k, j);
                }
                for (int j = 0; j < n; ++j) A(i, j) = narrowTo<T>(row[j]);
            }
        }
    }
    const Block<T> none{};
    Bidiagonal<T>(std::span(d), std::span(e), wantU ? A : none, wantV ? V : none).diagonalize();
    for (int i = 0; i < n; ++i) w[i] = narrowTo<T>(d[i]);
}

}  // namespace

// Factorizing

template <std::floating_point T>
void FactoredSVD<T>::requireTall(const char* label) const {
    this->requireDimensions(this->numRows() >= this->numColumns(), label);
}

template <std::floating_point T>
void FactoredSVD<T>::SpecificInitialize() {
    w_.assign(this->numColumns(), T{0});
    v_.assign(static_cast<size_t>(this->numColumns()) * this->numColumns(), T{0});
}

template <std::floating_point T>
void FactoredSVD<T>::SpecificDeinitialize() {
    w_.clear();
    v_.clear();
}

template <std::floating_point T>
bool FactoredSVD<T>::Factorization() {
    requireTall("Factorization SVD");
    const int n = this->numColumns();
    decompose<T>(required, blockOf(this->factors()), w_, {v_.data(), n, n});
    largest_ = w_.empty() ? T{0} : *std::ranges::max_element(w_);
    smallest_ = w_.empty() ? T{0} : *std::ranges::min_element(w_);
    return n > 0 && !keeps(smallest_, defaultThreshold());  // the solves drop it
}

template <std::floating_point T>
double FactoredSVD<T>::roundingTolerance() const {
    return std::max(this->numRows(), this->numColumns()) * Traits::epsilon;
}

template <std::floating_point T>
template <class Read>
void FactoredSVD<T>::temporarily(int what, Read read) {
    if (this->factorsAreCurrent()) {  // those of a partial factorization never stay
        read();
        return;
    }
    const Requiring requiring(&required, what);
    this->PrepSolve();
    read();
    this->releaseFactors();
}

// Solving

template <std::floating_point T>
void FactoredSVD<T>::backSubstitute(Orientation orientation, const Vector& b, Vector* x,
                                    double threshold) {
    const int m = this->numRows();
    const int n = this->numColumns();
    const Block<const T> U = blockOf(this->factors());
    const Block<const T> V{v_.data(), n, n};
    const bool plain = orientation == Orientation::plain;
    const Block<const T> in = plain ? U : V;   // the factor b is multiplied with
    const Block<const T> out = plain ? V : U;  // the factor that gives x
    const std::vector<T> rhs(b.elements().begin(), b.elements().end());
    std::vector<double> t(n, 0.0);
    if (threshold > 0) {
        for (int r = 0; r < in.rows; ++r) {
            const double br = rhs[r];
            if (br == 0) continue;
            for (int i = 0; i < n; ++i) t[i] += in(r, i) * br;
        }
        for (int i = 0; i < n; ++i) {
            t[i] = keeps(w_[i], threshold) ? clampTo<T>(t[i] / w_[i]) : 0;
        }
    }
    ChangeDimensions(plain ? n : m, x);
    for (int r = 0; r < out.rows; ++r) {
        double sum = 0;
        for (int i = 0; i < n; ++i) sum += out(r, i) * t[i];
        (*x)[r + 1] = narrowTo<T>(sum);
    }
}

template <std::floating_point T>
void FactoredSVD<T>::Solution(const Vector& b, Vector* x) {
    requireTall("Solution SVD");
    backSubstitute(Orientation::plain, b, x, defaultThreshold());
}

template <std::floating_point T>
void FactoredSVD<T>::TransposeSolution(const Vector& b, Vector* x) {
    requireTall("TransposeSolution SVD");
    backSubstitute(Orientation::transposed, b, x, defaultThreshold());
}

template <std::floating_point T>
void FactoredSVD<T>::Solution(const Vector& b, Vector* x, T threshold) {
    requireTall("Solution SVD");
    this->requireDimensions(b.Size() == this->numRows(), "Solve");
    this->PrepSolve();
    backSubstitute(Orientation::plain, b, x, std::abs(double{threshold}));
}

template <std::floating_point T>
void FactoredSVD<T>::TransposeSolution(const Vector& b, Vector* x, T threshold) {
    requireTall(Traits::transposedThresholdLabel);
    this->requireDimensions(b.Size() == this->numColumns(), "TransposeSolve");
    this->PrepSolve();
    backSubstitute(Orientation::transposed, b, x, std::abs(double{threshold}));
}

template <std::floating_point T>
std::vector<int> FactoredSVD<T>::decreasingOrder() const {
    std::vector<int> order(w_.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [this](int i, int j) { return w_[i] > w_[j]; });
    return order;
}

template <std::floating_point T>
void FactoredSVD<T>::solveTruncated(MatrixUse use, Orientation orientation, const Vector& b,
                                    Vector* x, int k) {
    const bool plain = orientation == Orientation::plain;
    this->requireDimensions(b.Size() == (plain ? this->numRows() : this->numColumns()), "Solve");
    if (x == &b)
        OrvFatalError("%s%s b is equal to x", FactoredTraits<T>::classText, kind::function);
    requireTall(plain ? "Solution SVD" : "TransposeSolution SVD");
    use == MatrixUse::consume ? this->PrepOnlySolve() : this->PrepSolve();
    const std::vector<int> order = decreasingOrder();
    double threshold = 0;
    if (!order.empty()) {
        threshold = w_[order[std::clamp(k, 1, static_cast<int>(order.size())) - 1]];
        if (threshold == 0) {  // the smallest non-zero value, if any
            for (const int i : order) {
                if (w_[i] > 0) threshold = w_[i];
            }
        }
    }
    backSubstitute(orientation, b, x, threshold);
}

// Queries

template <std::floating_point T>
T FactoredSVD<T>::GetLargestSingularValue() {
    temporarily(1, [] {});
    return largest_;
}

template <std::floating_point T>
T FactoredSVD<T>::GetSmallestSingularValue() {
    temporarily(1, [] {});
    return smallest_;
}

template <std::floating_point T>
T FactoredSVD<T>::ConditionNumber() {
    temporarily(1, [] {});
    return narrowTo<T>(ConditionNumberEvaluation());
}

template <std::floating_point T>
double FactoredSVD<T>::ConditionNumberEvaluation() {
    if (this->numColumns() == 0) return 0;
    return smallest_ == 0 ? orvBig : double{largest_} / smallest_;
}

template <std::floating_point T>
double FactoredSVD<T>::DeterminantEvaluation() {
    SaturatingProduct product;
    for (const T w : w_) product *= w;
    return product.value<T>();
}

template <std::floating_point T>
void FactoredSVD<T>::GetSingularValues(Vector* w) {
    temporarily(1, [&] { w->storage().assign(w_); });
}

template <std::floating_point T>
void FactoredSVD<T>::GetSingularValuesAndV(Vector* w, Matrix* V) {
    temporarily(2, [&] {
        w->storage().assign(w_);
        V->assign(this->numColumns(), this->numColumns(), v_);
    });
}

template <std::floating_point T>
void FactoredSVD<T>::GetSingularValuesAndU(Vector* w, Matrix* U) {
    temporarily(3, [&] {
        w->storage().assign(w_);
        *U = this->factors();
    });
}

template <std::floating_point T>
void FactoredSVD<T>::GetDecomposition(Vector* w, Matrix* V, Matrix* U) {
    this->PrepSolve();
    w->storage().assign(w_);
    V->assign(this->numColumns(), this->numColumns(), v_);
    *U = this->factors();
}

template <std::floating_point T>
void FactoredSVD<T>::GetSortedDecomposition(Vector* w, Matrix* V, Matrix* U) {
    this->PrepSolve();
    const int m = this->numRows();
    const int n = this->numColumns();
    const std::vector<int> order = decreasingOrder();
    ChangeDimensions(n, w);
    ChangeDimensions(n, n, V);
    ChangeDimensions(m, n, U);
    const Matrix& factors = this->factors();
    for (int j = 0; j < n; ++j) {
        const int from = order[j];
        (*w)[j + 1] = w_[from];
        for (int i = 0; i < n; ++i) V->rowAt(i)[j] = v_[static_cast<size_t>(i) * n + from];
        for (int i = 0; i < m; ++i) U->rowAt(i)[j] = factors.rowAt(i)[from];
    }
}

namespace {

/// The number of leading values of the decreasing `w` that stand above `tolerance` times the
/// first; zeros never do.
template <class T>
int countAbove(const RealVector<T>& w, double tolerance) {
    const double bound = w.Size() > 0 ? tolerance * w[1] : 0;
    int count = 0;
    while (count < w.Size() && w[count + 1] > 0 && w[count + 1] >= bound) ++count;
    return count;
}

}  // namespace

template <std::floating_point T>
int FactoredSVD<T>::sortedRank(double tolerance, Vector* w, Matrix* V, Matrix* U) {
    GetSortedDecomposition(w, V, U);
    return countAbove(*w, tolerance);
}

template <std::floating_point T>
void FactoredSVD<T>::GetNullSpace(Matrix* N) {
    Vector w;
    Matrix V;
    Matrix U;
    const int rank = sortedRank(roundingTolerance(), &w, &V, &U);
    const int n = this->numColumns();
    if (rank == n) {
        Delete(N);
        return;
    }
    *N = Matrix(n, n - rank, 1, rank + 1, V);
}

template <std::floating_point T>
void FactoredSVD<T>::GetRangeSpace(Matrix* R) {
    Vector w;
    Matrix V;
    Matrix U;
    const int rank = sortedRank(std::max(Traits::rangeTolerance, roundingTolerance()), &w, &V, &U);
    if (rank == 0) {
        Delete(R);
        return;
    }
    *R = Matrix(this->numRows(), rank, U);
}

template <std::floating_point T>
int FactoredSVD<T>::PseudoInverse(Matrix* X, int count) {
    Vector w;
    Matrix V;
    Matrix U;
    const int terms = std::min(sortedRank(roundingTolerance(), &w, &V, &U), count);
    const int m = this->numRows();
    const int n = this->numColumns();
    Matrix result(n, m);
    for (int j = 1; j <= n; ++j) {
        for (int l = 1; l <= m; ++l) {
            double sum = 0;
            for (int i = 1; i <= terms; ++i) sum += double{V(j, i)} * U(l, i) / w[i];
            result(j, l) = narrowTo<T>(sum);
        }
    }
    *X = std::move(result);
    return std::max(terms, 0);
}

template class FactoredSVD<double>;
template class FactoredSVD<float>;

}  // namespace numlib
