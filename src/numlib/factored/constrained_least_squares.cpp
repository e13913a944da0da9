// Active-set least squares over QR and LQ: non-negative and bounded unknowns, weights, equalities,
// least-distance programming and the classification of constraints.
#include "numlib/factored/constrained_least_squares.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numlib/containers/matrix_products.h"
#include "numlib/containers/matrix_vector_products.h"
#include "numlib/factored/singular_value_decomposition.h"

namespace numlib {
namespace {

template <class T>
struct ConstrainedTraits;

template <>
struct ConstrainedTraits<double> {
    /// The dual value below which no unknown enters or re-enters.
    static constexpr double nonNegativeDual = 1e-12;
    static constexpr double boundedDual = 1e-12;
    /// The residual of the dual problem at or below which the constraints are inconsistent.
    static constexpr double leastDistanceResidual = 1e-12;
};

template <>
struct ConstrainedTraits<float> {
    static constexpr double nonNegativeDual = 1e-6;
    static constexpr double boundedDual = 1e-8;
    static constexpr double leastDistanceResidual = 1e-7;
};

template <class T>
void requireSizes(bool valid, const char* label) {
    if (!valid) fail(FactoredTraits<T>::classText, reason::dimensionCheck, kind::function, label);
}

/// The least-squares solution for at least as many rows as unknowns (QR), else that of minimum
/// norm (LQ). M's storage goes to the factorization. The unknown of a column that depends on
/// earlier ones is 0.
template <class T>
RealVector<T> subSolve(DenseMatrix<T> M, const RealVector<T>& b) {
    RealVector<T> x;
    if (M.numColumns() == 0) return x;
    if (M.numRows() < M.numColumns()) {
        FactoredLQ<T> F;
        ReplaceOrvMatrixWithOrvFactored(&M, &F);
        Solve(F, b, &x);  // keeping the matrix, in case its rows are needed again
        if (F.GetDependentEquations().Size() == 0) return x;
        // The solve leaves out a dependent equation, which may disagree with those it depends
        // on: the solution of minimum norm in the least-squares sense comes from the singular
        // values of the transpose, those below the threshold of dependence counting as 0.
        DenseMatrix<T> transpose(F.numColumns(), F.numRows());
        for (int i = 1; i <= F.numRows(); ++i) transpose.SetColumn(i, F.GetRow(i));
        FactoredSVD<T> S;
        ReplaceOrvMatrixWithOrvFactored(&transpose, &S);
        const double threshold = F.precision() * S.GetLargestSingularValue();
        S.TransposeSolution(b, &x, narrowTo<T>(threshold));
        return x;
    }
    FactoredQR<T> F;
    ReplaceOrvMatrixWithOrvFactored(&M, &F);
    Solve(&F, b, &x);
    return x;
}

/// The columns of A for which `take` holds, in ascending order.
template <class T, class Take>
DenseMatrix<T> columnsOf(const DenseMatrix<T>& A, Take take) {
    std::vector<int> chosen;
    for (int j = 1; j <= A.numColumns(); ++j) {
        if (take(j)) chosen.push_back(j);
    }
    DenseMatrix<T> part(A.numRows(), static_cast<int>(chosen.size()));
    for (int i = 1; i <= A.numRows(); ++i) {
        for (size_t k = 0; k < chosen.size(); ++k) part.rowAt(i - 1)[k] = A(i, chosen[k]);
    }
    return part;
}

/// w = A^T (b - A x)
template <class T>
RealVector<T> dual(const DenseMatrix<T>& A, const RealVector<T>& b, const RealVector<T>& x) {
    RealVector<T> r = b;
    RealVector<T> Ax;
    Product(A, x, &Ax);
    r -= Ax;
    RealVector<T> w;
    TProduct(A, r, &w);
    return w;
}

template <class T>
double residualNorm(const DenseMatrix<T>& A, const RealVector<T>& b, const RealVector<T>& x) {
    RealVector<T> Ax;
    Product(A, x, &Ax);
    double sum = 0;
    for (int i = 1; i <= b.Size(); ++i) sum += (double{b[i]} - Ax[i]) * (double{b[i]} - Ax[i]);
    return std::sqrt(sum);
}

enum class Bound : char { free, lower, upper };

/// The state of the bounded active-set search.
template <class T>
class BoundedSearch {
public:
    BoundedSearch(const DenseMatrix<T>& A, const RealVector<T>& b, const RealVector<T>& xMin,
                  const RealVector<T>& xMax)
        : A_(A), b_(b), xMin_(xMin), xMax_(xMax), n_(A.numColumns()), state_(n_ + 1, Bound::free) {}

    RealVector<T> run() {
        x_ = subSolve(A_, b_);
        bool moved = false;
        for (int j = 1; j <= n_; ++j) {
            if (x_[j] < xMin_[j])
                bind(j, Bound::lower);
            else if (x_[j] > xMax_[j])
                bind(j, Bound::upper);
            moved = moved || state_[j] != Bound::free;
        }
        if (!moved) return x_;
        // Each pass moves along a descent direction; the bound guards against cycles that
        // rounding could cause near the optimum.
        const int maxPasses = 30 * (n_ + 1);
        for (int pass = 0; pass < maxPasses; ++pass) {
            solveFree();
            if (!enterOne()) break;
        }
        return x_;
    }

private:
    void bind(int j, Bound bound) {
        state_[j] = bound;
        x_[j] = bound == Bound::lower ? xMin_[j] : xMax_[j];
    }

    /// The trial point: the least-squares solution in the free unknowns, the others at their
    /// bounds.
    RealVector<T> trial() const {
        const DenseMatrix<T> free =
            columnsOf(A_, [this](int j) { return state_[j] == Bound::free; });
        RealVector<T> rhs = b_;
        RealVector<T> bound(n_);
        for (int j = 1; j <= n_; ++j) {
            if (state_[j] != Bound::free) bound[j] = x_[j];
        }
        RealVector<T> Ab;
        Product(A_, bound, &Ab);
        rhs -= Ab;
        const RealVector<T> e = subSolve(free, rhs);
        RealVector<T> z = bound;
        for (int j = 1, t = 1; j <= n_; ++j) {
            if (state_[j] == Bound::free) z[j] = e[t++];
        }
        return z;
    }

    /// Moves from x towards the trial point, binding each unknown that blocks the way, until the
    /// trial point is feasible.
    void solveFree() {
        for (int step = 0; step <= n_; ++step) {
            if (std::ranges::none_of(state_.begin() + 1, state_.end(),
                                     [](Bound s) { return s == Bound::free; })) {
                return;
            }
            const RealVector<T> z = trial();
            if (lastAdded_ != 0) {  // rounding may send it back to where it came from
                const int j = lastAdded_;
                lastAdded_ = 0;
                if ((left_ == Bound::lower && z[j] < xMin_[j]) ||
                    (left_ == Bound::upper && z[j] > xMax_[j])) {
                    bind(j, left_);
                    returned_ = j;
                    continue;
                }
            }
            double alpha = 2;  // the shortest step to a bound, as a fraction of the way to z
            int blocking = 0;
            for (int j = 1; j <= n_; ++j) {
                if (state_[j] != Bound::free) continue;
                double ratio = alpha;
                if (z[j] < xMin_[j]) ratio = (double{x_[j]} - xMin_[j]) / (double{x_[j]} - z[j]);
                if (z[j] > xMax_[j]) ratio = (double{xMax_[j]} - x_[j]) / (double{z[j]} - x_[j]);
                if (ratio < alpha) {
                    alpha = std::clamp(ratio, 0.0, 1.0);
                    blocking = j;
                }
            }
            if (blocking == 0) {
                x_ = z;
                return;
            }
            for (int j = 1; j <= n_; ++j) {
                if (state_[j] == Bound::free)
                    x_[j] = narrowTo<T>(x_[j] + alpha * (double{z[j]} - x_[j]));
            }
            bind(blocking, z[blocking] < xMin_[blocking] ? Bound::lower : Bound::upper);
            for (int j = 1; j <= n_; ++j) {
                if (state_[j] != Bound::free) continue;
                if (x_[j] <= xMin_[j])
                    bind(j, Bound::lower);
                else if (x_[j] >= xMax_[j])
                    bind(j, Bound::upper);
            }
        }
    }

    /// Frees the bound unknown whose dual value most wants it to leave its bound; false if none.
    bool enterOne() {
        const RealVector<T> w = dual(A_, b_, x_);
        double best = ConstrainedTraits<T>::boundedDual;
        int entering = 0;
        for (int j = 1; j <= n_; ++j) {
            if (j == returned_) continue;
            const double want = state_[j] == Bound::lower   ? w[j]
                                : state_[j] == Bound::upper ? -double{w[j]}
                                                            : 0;
            if (want > best && xMin_[j] < xMax_[j]) {
                best = want;
                entering = j;
            }
        }
        returned_ = 0;
        if (entering == 0) return false;
        left_ = state_[entering];
        state_[entering] = Bound::free;
        lastAdded_ = entering;
        return true;
    }

    const DenseMatrix<T>& A_;
    const RealVector<T>& b_;
    const RealVector<T>& xMin_;
    const RealVector<T>& xMax_;
    int n_;
    std::vector<Bound> state_;  ///< from 1
    RealVector<T> x_;
    int lastAdded_ = 0;
    Bound left_ = Bound::free;  ///< the bound that lastAdded_ left
    int returned_ = 0;          ///< sent back at once, so it may not enter at the next test
};

}  // namespace

namespace {

/// The state of the search for non-negative unknowns: the passive ones are free, the others 0.
template <class T>
class NonNegativeSearch {
public:
    NonNegativeSearch(const DenseMatrix<T>& A, const RealVector<T>& b)
        : A_(A), b_(b), n_(A.numColumns()), passive_(n_ + 1, 1) {}

    RealVector<T> run() {
        x_ = subSolve(A_, b_);
        bool anyNegative = false;
        for (int j = 1; j <= n_; ++j) {
            if (x_[j] >= 0) continue;
            x_[j] = 0;
            passive_[j] = 0;
            anyNegative = true;
        }
        if (!anyNegative) return x_;
        const int maxPasses = 30 * (n_ + 1);
        for (int pass = 0; pass < maxPasses; ++pass) {
            solvePassive();
            if (!enterOne()) break;
        }
        return x_;
    }

private:
    /// Solves for the passive unknowns, stepping back into x >= 0 while the solution leaves it.
    void solvePassive() {
        const double big = narrowTo<T>(orvBig);
        for (int step = 0; step <= n_ && std::ranges::count(passive_, 1) > 0; ++step) {
            const RealVector<T> e =
                subSolve(columnsOf(A_, [this](int j) { return passive_[j] != 0; }), b_);
            RealVector<T> z(n_);
            for (int j = 1, t = 1; j <= n_; ++j) {
                if (passive_[j]) z[j] = e[t++];
            }
            if (lastAdded_ != 0 && z[lastAdded_] < 0) {
                // It came in by rounding only: out again, and solve without it.
                passive_[lastAdded_] = 0;
                lastRemoved_ = lastAdded_;
                lastAdded_ = 0;
                continue;
            }
            lastAdded_ = 0;
            double alpha = big;
            int blocking = 0;
            for (int j = 1; j <= n_; ++j) {
                if (!passive_[j] || z[j] >= 0) continue;
                const double ratio = clampTo<T>(std::abs(x_[j] / (double{x_[j]} - z[j])));
                if (ratio < alpha) {
                    alpha = ratio;
                    blocking = j;
                }
            }
            if (blocking == 0) {  // feasible, if perhaps with zeros
                x_ = z;
                for (int j = 1; j <= n_; ++j) {
                    if (passive_[j] && x_[j] <= 0) passive_[j] = 0;
                }
                return;
            }
            for (int j = 1; j <= n_; ++j)
                x_[j] = narrowTo<T>(x_[j] + alpha * (double{z[j]} - x_[j]));
            x_[blocking] = 0;
            for (int j = 1; j <= n_; ++j) {
                if (!passive_[j] || x_[j] > 0) continue;
                x_[j] = 0;
                passive_[j] = 0;
                lastRemoved_ = j;
            }
        }
    }

    /// Makes passive the unknown at 0 that would lower the residual most; false if none.
    bool enterOne() {
        if (std::ranges::count(passive_.begin() + 1, passive_.end(), 0) == 0) return false;
        const double norm = residualNorm(A_, b_, x_);
        const bool grown = norm > 1.1 * previousNorm_;
        previousNorm_ = norm;
        const RealVector<T> w = dual(A_, b_, x_);
        int entering = 0;
        for (int j = 1; j <= n_; ++j) {
            if (passive_[j] || j == lastRemoved_ || w[j] <= 0) continue;
            if (entering == 0 || w[j] > w[entering]) entering = j;
        }
        const double tolerance = ConstrainedTraits<T>::nonNegativeDual;
        if (entering == 0 && lastRemoved_ != 0 && !passive_[lastRemoved_] &&
            w[lastRemoved_] > tolerance) {
            entering = lastRemoved_;
            ++reentries_;
            if (grown)
                OrvFatalError("Incompatible system in NonNegativeLinearLeastSquares function");
        }
        if (entering == 0 || w[entering] < tolerance || reentries_ >= 10) return false;
        passive_[entering] = 1;
        lastAdded_ = entering;
        return true;
    }

    const DenseMatrix<T>& A_;
    const RealVector<T>& b_;
    int n_;
    std::vector<char> passive_;  ///< from 1
    RealVector<T> x_;
    int lastAdded_ = 0;
    int lastRemoved_ = 0;
    int reentries_ = 0;
    double previousNorm_ = narrowTo<T>(orvBig);
};

}  // namespace

template <class T>
RealVector<T> NonNegativeLinearLeastSquares(const DenseMatrix<T>& A, const RealVector<T>& b) {
    requireSizes<T>(b.Size() == A.numRows(), "NonNegativeLinearLeastSquares");
    return NonNegativeSearch<T>(A, b).run();
}

template <class T>
RealVector<T> BoundedLinearLeastSquares(const DenseMatrix<T>& A, const RealVector<T>& b,
                                        RealVector<T>& xMin, RealVector<T>& xMax) {
    const int n = A.numColumns();
    requireSizes<T>(b.Size() == A.numRows() && xMin.Size() == n && xMax.Size() == n,
                    "BoundedLinearLeastSquares");
    for (int j = 1; j <= n; ++j) {
        if (xMin[j] > xMax[j]) std::swap(xMin[j], xMax[j]);
    }
    return BoundedSearch<T>(A, b, xMin, xMax).run();
}

namespace {

/// D A and D b.
template <class T>
std::pair<DenseMatrix<T>, RealVector<T>> weighted(const DenseMatrix<T>& A, const RealVector<T>& b,
                                                  const DiagonalMatrix<T>& D, const char* label) {
    requireSizes<T>(D.numRows() == A.numRows() && b.Size() == A.numRows(), label);
    std::pair<DenseMatrix<T>, RealVector<T>> scaled{A, RealVector<T>()};
    scaled.first.ScaleRows(RealVector<T>(D.numRows(), D.elements().data()));
    Product(D, b, &scaled.second);
    return scaled;
}

}  // namespace

template <class T>
RealVector<T> WeightedLinearLeastSquares(const DenseMatrix<T>& A, const RealVector<T>& b,
                                         DiagonalMatrix<T> D) {
    auto [DA, Db] = weighted(A, b, D, "WeightedLinearLeastSquares");
    return subSolve(std::move(DA), Db);
}

template <class T>
RealVector<T> WeightedBoundedLinearLeastSquares(const DenseMatrix<T>& A, const RealVector<T>& b,
                                                DiagonalMatrix<T> D, RealVector<T>& xMin,
                                                RealVector<T>& xMax) {
    const auto [DA, Db] = weighted(A, b, D, "WeightedBoundedLinearLeastSquares");
    return BoundedLinearLeastSquares(DA, Db, xMin, xMax);
}

namespace {

/// min ||x|| subject to the columns j of E: (E(1..n, j))^T x >= E(n+1, j).
template <class T>
RealVector<T> leastDistance(const DenseMatrix<T>& E) {
    const int n = E.numRows() - 1;
    if (E.numColumns() == 0) return RealVector<T>(n);  // no constraints: the origin
    RealVector<T> f(n + 1);
    f[n + 1] = 1;
    const RealVector<T> u = NonNegativeLinearLeastSquares(E, f);
    RealVector<T> r;
    Product(E, u, &r);
    r -= f;
    if (r.Norm2() <= ConstrainedTraits<T>::leastDistanceResidual) {
        OrvFatalError("Incompatible system in LeastDistanceProgramming function");
    }
    RealVector<T> x(n);
    for (int i = 1; i <= n; ++i) x[i] = narrowTo<T>(-double{r[i]} / r[n + 1]);
    return x;
}

}  // namespace

template <class T>
RealVector<T> LeastDistanceProgramming(const DenseMatrix<T>& G, const RealVector<T>& h) {
    requireSizes<T>(h.Size() == G.numRows(), "LeastDistanceProgramming");
    const int n = G.numColumns();
    DenseMatrix<T> E(n + 1, G.numRows());
    for (int j = 1; j <= G.numRows(); ++j) {
        for (int i = 1; i <= n; ++i) E(i, j) = G(j, i);
        E(n + 1, j) = h[j];
    }
    return leastDistance(E);
}

template <class T>
RealVector<T> LeastDistanceProgramming(const RealVector<T>& xMin, const RealVector<T>& xMax,
                                       const DenseMatrix<T>& G, const RealVector<T>& h) {
    const int n = xMin.Size();
    if (n == 0) OrvFatalError("xMin with zero dimensions");
    const int k = G.numRows();
    requireSizes<T>(xMax.Size() == n && h.Size() == k && (k == 0 || G.numColumns() == n),
                    "LeastDistanceProgramming");
    DenseMatrix<T> E(n + 1, k + 2 * n);
    for (int j = 1; j <= k; ++j) {
        for (int i = 1; i <= n; ++i) E(i, j) = G(j, i);
        E(n + 1, j) = h[j];
    }
    for (int i = 1; i <= n; ++i) {
        E(i, k + i) = 1;
        E(n + 1, k + i) = xMin[i];
        E(i, k + n + i) = -1;
        E(n + 1, k + n + i) = -xMax[i];
    }
    return leastDistance(E);
}

template <class T>
RealVector<T> EqualityConstrainedLeastSquares(const DenseMatrix<T>& A, const RealVector<T>& b,
                                              DenseMatrix<T>* E, RealVector<T>* e) {
    const int n = A.numColumns();
    requireSizes<T>(b.Size() == A.numRows() && E->numColumns() == n && e->Size() == E->numRows() &&
                        E->numRows() <= n,
                    "EqualityConstrainedLeastSquares");
    FactoredLQ<T> F;
    ReplaceOrvMatrixWithOrvFactored(E, &F);
    Solve(&F, e);  // the solution of minimum norm x0
    DenseMatrix<T> N;
    F.GetOrvMatrixN(&N);
    if (N.numColumns() == 0) return *e;
    DenseMatrix<T> AN;
    Product(A, N, &AN);
    RealVector<T> r;
    Product(A, *e, &r);
    Difference(b, &r);  // r = b - A x0
    const RealVector<T> y = subSolve(AN, r);
    RealVector<T> x;
    Product(N, y, &x);
    x += *e;
    return x;
}

template <class T>
RealVector<T> EqualityConstrainedLeastSquares(const DenseMatrix<T>& A, const RealVector<T>& b,
                                              const DenseMatrix<T>& E, const RealVector<T>& e) {
    DenseMatrix<T> copy = E;
    RealVector<T> x0 = e;
    return EqualityConstrainedLeastSquares(A, b, &copy, &x0);
}

template <class T>
bool ClassifyConstraints(FactoredLQ<T>* F, RealVector<T>* x, const DenseMatrix<T>& G,
                         const RealVector<T>& h, const RealVector<T>& xMin,
                         const RealVector<T>& xMax, OrvVectorInt* dependent,
                         OrvVectorInt* variableClass, OrvVectorInt* constraintClass) {
    const int n = F->numColumns();
    requireSizes<T>(xMin.Size() == n && xMax.Size() == n && G.numRows() == h.Size() &&
                        (G.numRows() == 0 || G.numColumns() == n),
                    "ClassifyConstraints");
    Solve(F, x);
    F->GetDependentEquations(dependent);
    if (dependent->Size() > 0) return true;
    x->Print("e");
    if (F->numRows() >= n) OrvFatalError("%s Householder", reason::dimensionCheck);
    // The part of a direction outside the row space of the equalities.
    const auto outside = [&](const RealVector<T>& direction) {
        RealVector<T> y;
        F->NTProduct(direction, &y);
        return y.Norm2();
    };
    const double precision = F->precision();
    ChangeDimensions(n, variableClass);
    for (int j = 1; j <= n; ++j) {
        RealVector<T> unit(n);
        unit[j] = 1;
        const T value = (*x)[j];
        (*variableClass)[j] = outside(unit) >= precision             ? 0
                              : value < xMin[j] || value > xMax[j]   ? -1
                              : value == xMin[j] || value == xMax[j] ? 2
                                                                     : 1;
    }
    ChangeDimensions(G.numRows(), constraintClass);
    for (int i = 1; i <= G.numRows(); ++i) {
        const RealVector<T> row = G.GetRow(i);
        const double gap = h[i] - Dot(row, *x);
        (*constraintClass)[i] = outside(row) >= precision ? 0
                                : std::abs(gap) < 1e-5    ? 2
                                : gap < 0                 ? 1
                                                          : -1;
    }
    return false;
}

#define INSTANTIATE(T)                                                                             \
    template RealVector<T> NonNegativeLinearLeastSquares(const DenseMatrix<T>&,                    \
                                                         const RealVector<T>&);                    \
    template RealVector<T> BoundedLinearLeastSquares(const DenseMatrix<T>&, const RealVector<T>&,  \
                                                     RealVector<T>&, RealVector<T>&);              \
    template RealVector<T> WeightedLinearLeastSquares(const DenseMatrix<T>&, const RealVector<T>&, \
                                                      DiagonalMatrix<T>);                          \
    template RealVector<T> WeightedBoundedLinearLeastSquares(                                      \
        const DenseMatrix<T>&, const RealVector<T>&, DiagonalMatrix<T>, RealVector<T>&,            \
        RealVector<T>&);                                                                           \
    template RealVector<T> LeastDistanceProgramming(const DenseMatrix<T>&, const RealVector<T>&);  \
    template RealVector<T> LeastDistanceProgramming(const RealVector<T>&, const RealVector<T>&,    \
                                                    const DenseMatrix<T>&, const RealVector<T>&);  \
    template RealVector<T> EqualityConstrainedLeastSquares(                                        \
        const DenseMatrix<T>&, const RealVector<T>&, const DenseMatrix<T>&, const RealVector<T>&); \
    template RealVector<T> EqualityConstrainedLeastSquares(                                        \
        const DenseMatrix<T>&, const RealVector<T>&, DenseMatrix<T>*, RealVector<T>*);             \
    template bool ClassifyConstraints(                                                             \
        FactoredLQ<T>*, RealVector<T>*, const DenseMatrix<T>&, const RealVector<T>&,               \
        const RealVector<T>&, const RealVector<T>&, OrvVectorInt*, OrvVectorInt*, OrvVectorInt*);
INSTANTIATE(double)
INSTANTIATE(float)
#undef INSTANTIATE

}  // namespace numlib
