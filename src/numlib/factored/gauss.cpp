// Solves, condition estimate and determinant from the factors of P A = L U.
#include "numlib/factored/gauss.h"

#include <algorithm>
#include <numeric>
#include <type_traits>

#include "lu/kernels.h"
#include "numlib/factored/block_kernels.h"
#include "numlib/factored/growing_solution.h"
#include "numlib/factored/saturating_product.h"

namespace numlib {
namespace {

constexpr const char* singularNote = "\nSingular matrix";

// The substitutions work on a solution x of the factors' type T, or of double for the condition
// estimate.

/// x[i] less the products of row i with x over the columns from `begin` to before `end`.
template <class T, class X>
double remainder(Block<T> a, std::span<X> x, int i, int begin, int end) {
    return x[i] - records::sumOf(end - begin,
                                 [&](int j) { return double{a(i, begin + j)} * x[begin + j]; });
}

/// Forward substitution in the rows from `begin` on.
template <class T, class X>
void substituteForward(Block<T> a, std::span<X> x, int begin) {
    for (int i = begin; i < a.rows; ++i) {
        if (a(i, i) != 0) {
            x[i] = narrowTo<X>(remainder(a, x, i, 0, i));
            continue;
        }
        OrvPrintIfEnabled("%s%s", singularNote, x[i] != 0 ? " and incompatible system" : "");
        x[i] = 0;
    }
}

/// Back substitution in the rows before `end`.
template <class T, class X>
void substituteBack(Block<T> a, std::span<X> x, int end) {
    for (int i = end - 1; i >= 0; --i) {
        x[i] = a(i, i) == 0 ? 0 : narrowTo<X>(remainder(a, x, i, i + 1, a.rows) / a(i, i));
    }
}

template <class T, class X>
void subtractMultipleOfRow(Block<T> a, std::span<X> x, int i, int begin, int end) {
    const double factor = x[i];
    for (int j = begin; j < end; ++j) x[j] = narrowTo<X>(x[j] - factor * a(i, j));
}

template <class T>
Block<T> squareToWrite(Factored<T>* F, int order, const char* label) {
    if (F->numRows() != order || F->numColumns() != order) {
        fail(FactoredTraits<T>::classText, reason::dimensionCheck, kind::function, label);
    }
    return F->elementsToWrite();
}

}  // namespace

template <std::floating_point T>
void FactoredGaussBase<T>::SpecificInitialize() {
    this->requireDimensions(this->numRows() == this->numColumns(), "SpecificInitialize");
    pivots_.resize(this->numRows());
    scales_.resize(this->numRows());
}

template <std::floating_point T>
void FactoredGaussBase<T>::SpecificDeinitialize() {
    pivots_.clear();
    scales_.clear();
}

template <std::floating_point T>
bool FactoredGaussBase<T>::hasZeroPivot() {
    const Block<T> a = triangles();
    for (int k = 0; k < a.rows; ++k) {
        if (a(k, k) == 0) return true;
    }
    return false;
}

template <std::floating_point T>
bool FactoredGauss<T>::Factorization() {
    gaussElimination(this->elimination());
    const Block<T> a = this->triangles();
    for (int k = 0; k + 1 < a.rows; ++k) {
        if (a(k, k) == 0) OrvPrintIfEnabled("\nSingular: row = %d", k + 1);
    }
    return this->hasZeroPivot();
}

template <std::floating_point T>
bool FactoredGaussKeep<T>::Factorization() {
    croutElimination(this->elimination());
    return this->hasZeroPivot();
}

/// x = A^-1 x. Whole tiles of a regular matrix go through the fast kernels.
template <std::floating_point T>
template <class X>
void FactoredGaussBase<T>::substitute(std::span<X> x) {
    const Block<T> a = triangles();
    for (int k = 0; k < a.rows; ++k) std::swap(x[k], x[pivots_[k]]);
    if constexpr (std::is_same_v<T, double> && std::is_same_v<X, double>) {
        if (!this->singular() && a.rows >= tileSize) {
            const int loose = a.rows % tileSize;
            const int tiled = a.rows - loose;
            substituteForwardByTiles(a.part(0, 0, tiled, tiled), x.data());
            substituteForward(a, x, tiled);
            substituteBackByTiles(a.part(loose, loose, tiled, tiled), x.data() + loose);
            substituteBack(a, x, loose);
            return;
        }
    }
    substituteForward(a, x, 0);
    substituteBack(a, x, a.rows);
}

/// x = P^T L^-T x. The sums are kept in double, and each x[i] is narrowed once.
template <std::floating_point T>
template <class X>
void FactoredGaussBase<T>::substituteTransposedLower(std::span<X> x) {
    const Block<T> a = triangles();
    std::vector<double> sums(x.begin(), x.end());
    for (int i = a.rows - 1; i >= 0; --i) {
        x[i] = narrowTo<X>(sums[i]);
        sums[i] = x[i];
        subtractMultipleOfRow(a, std::span(sums), i, 0, i);
    }
    for (int k = a.rows - 1; k >= 0; --k) std::swap(x[k], x[pivots_[k]]);
}

template <std::floating_point T>
void FactoredGaussBase<T>::Solution(const RealVector<T>& b, RealVector<T>* x) {
    *x = b;
    substitute(x->elements());
}

template <std::floating_point T>
void FactoredGaussBase<T>::TransposeSolution(const RealVector<T>& b, RealVector<T>* x) {
    *x = b;
    const std::span<T> values = x->elements();
    const Block<T> a = triangles();
    std::vector<double> sums(values.begin(), values.end());  // as for the lower triangle
    for (int i = 0; i < a.rows; ++i) {
        if (a(i, i) == 0) OrvPrintIfEnabled(singularNote);
        values[i] = a(i, i) == 0 ? 0 : narrowTo<T>(sums[i] / a(i, i));
        sums[i] = values[i];
        subtractMultipleOfRow(a, std::span(sums), i, i + 1, a.rows);
    }
    substituteTransposedLower(values);
}

/// In single precision, a first solution of no size gives the largest float times the norm.
template <std::floating_point T>
double FactoredGaussBase<T>::ConditionNumberEvaluation() {
    std::vector<double> y = growingSolution(this->numRows(), triangles());
    substituteTransposedLower(std::span(y));
    const double before = sumOfMagnitudes(y);
    if (SinglePrecision<T> && before == 0) return largestFloat * this->infinityNorm();
    substitute(std::span(y));
    return sumOfMagnitudes(y) / before * this->infinityNorm();
}

template <std::floating_point T>
double FactoredGaussBase<T>::DeterminantEvaluation() {
    const Block<T> a = triangles();
    SaturatingProduct product;
    for (int k = 0; k < a.rows; ++k) product *= pivots_[k] == k ? a(k, k) : -a(k, k);
    return product.value<T>();
}

template <std::floating_point T>
void FactoredGaussBase<T>::FindDependentEquations(OrvVectorInt* dependent) {
    if (!this->isFactored()) return;
    const Block<T> a = triangles();
    std::vector<int> equations(a.rows);
    std::iota(equations.begin(), equations.end(), 1);
    std::vector<int> found;
    for (int k = 0; k < a.rows; ++k) {
        std::swap(equations[k], equations[pivots_[k]]);
        if (a(k, k) == 0 || (DoublePrecision<T> && std::isnan(a(k, k)))) {
            found.push_back(equations[k]);
        }
    }
    std::ranges::sort(found);
    dependent->storage().assign(found);
}

template <std::floating_point T>
GaussFactors<T> FactoredGaussBase<T>::savedFactors() const {
    GaussFactors<T> saved;
    saved.matrixConsumed = this->matrixConsumed();
    saved.matrixChanged = this->matrixChanged();
    saved.matrix = this->storedMatrix();
    if (!this->isFactored()) return saved;
    saved.factors = this->factors();
    for (const int pivot : pivots_) saved.pivots.push_back(pivot + 1);
    saved.singular = this->singular();
    saved.infinityNorm = static_cast<T>(this->infinityNorm());
    return saved;
}

template <std::floating_point T>
void FactoredGaussBase<T>::RestoreFactors(GaussFactors<T> saved) {
    const int rows = saved.factors.numRows();
    const bool shaped = saved.factors.isSquare() &&
                        (saved.matrixConsumed || saved.matrix.hasShapeOf(saved.factors));
    this->requireDimensions(shaped, "SpecificInitialize");
    bool valid = std::ssize(saved.pivots) == rows;
    for (int k = 0; valid && k < rows; ++k) {
        valid = saved.pivots[k] >= k + 1 && saved.pivots[k] <= rows;
    }
    if (!valid) {
        fail(FactoredTraits<T>::classText, reason::indexOutOfRange, kind::function,
             "RestoreFactors");
    }
    this->restoreFactors(&saved.matrix, &saved.factors, saved.matrixConsumed, saved.matrixChanged,
                         saved.singular, saved.infinityNorm);
    for (int k = 0; k < rows; ++k) pivots_[k] = saved.pivots[k] - 1;
}

template <DoublePrecision T>
void ScaleAndAddIdentity(double c, Factored<T>* F) {
    const Block<T> a = squareToWrite(F, F->numRows(), "ScaleAndAddIdentity");
    OrvArrayProduct(a.rows * a.columns, c, a.first);
    for (int i = 0; i < a.rows; ++i) a(i, i) += 1;
}

template <DoublePrecision T>
void ScaleRowsAndAddIdentity(double a, double b, const OrvVectorInt& flags, Factored<T>* F) {
    const Block<T> matrix = squareToWrite(F, flags.Size(), "ScaleRowsAndAddIdentity");
    for (int i = 0; i < matrix.rows; ++i) {
        const bool flagged = flags.elements()[i] == 1;
        OrvArrayProduct(matrix.columns, flagged ? a : b, &matrix(i, 0));
        if (flagged) matrix(i, i) += 1;
    }
}

template class FactoredGaussBase<double>;
template class FactoredGauss<double>;
template class FactoredGaussKeep<double>;
template void ScaleAndAddIdentity(double, OrvFactoredDouble*);
template void ScaleRowsAndAddIdentity(double, double, const OrvVectorInt&, OrvFactoredDouble*);

template class FactoredGaussBase<float>;
template class FactoredGauss<float>;
template class FactoredGaussKeep<float>;

}  // namespace numlib
