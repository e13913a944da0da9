// Gauss elimination in place on row runs, with row exchanges inside a block.
#include "numlib/blocks/run_elimination.h"

#include <cmath>

#include "numlib/core/constants.h"
#include "numlib/core/errors.h"
#include "numlib/core/print_file.h"
#include "records/floating_point.h"

namespace numlib {

template <std::floating_point T>
double RunFactors<T>::largestRowSum() const {
    double largest = 0;
    for (int i = 1; i <= runs.numRows(); ++i) {
        double sum = 0;
        for (const T value : runs.run(i)) sum += std::abs(value);
        largest = std::max(largest, sum);
    }
    return largest;
}

template <std::floating_point T>
bool RunFactors<T>::replaceZeroPivot(int i) {
    if (runs(i, i) != 0) return false;
    OrvWarningMessage("Singular matrix for pivot %d, %d", i, i);
    runs(i, i) = 1;
    return true;
}

template <std::floating_point T>
void RunFactors<T>::eliminateBelow(int i) {
    const int last = runs.lastColumn(i);
    const double reciprocal = 1 / static_cast<double>(runs(i, i));
    const T* const pivotRow = &runs(i, i);  // pivotRow[c - i] is (i, c)
    for (int k = i + 1; k <= last; ++k) {
        T& multiplier = runs(k, i);
        multiplier = narrowTo<T>(multiplier * reciprocal);
        if (multiplier == 0) continue;
        T* const row = &runs(k, i);  // row[c - i] is (k, c)
        for (int c = 1; c <= last - i; ++c)
            row[c] = narrowTo<T>(row[c] - multiplier * static_cast<double>(pivotRow[c]));
    }
}

template <std::floating_point T>
void RunFactors<T>::solve(std::span<T> x) const {
    const int n = runs.numRows();
    for (int j = 1; j <= n; ++j) {
        if (pivots[j] != j) std::swap(x[j - 1], x[pivots[j] - 1]);
        double sum = x[j - 1];
        for (int k = runs.firstColumn(j); k < j; ++k)
            sum -= runs(j, k) * static_cast<double>(x[k - 1]);
        x[j - 1] = narrowTo<T>(sum);
    }
    for (int i = n; i >= 1; --i) {
        double sum = x[i - 1];
        for (int k = i + 1; k <= runs.lastColumn(i); ++k)
            sum -= runs(i, k) * static_cast<double>(x[k - 1]);
        x[i - 1] = narrowTo<T>(sum / runs(i, i));
    }
}

template <std::floating_point T>
void RunFactors<T>::transposeSolve(std::span<T> x, const OrvObject& owner, bool floatRange) const {
    const int n = runs.numRows();
    const auto store = [floatRange](double value) {
        return narrowTo<T>(floatRange ? OrvClampToFloat(value) : value);
    };
    for (int j = 1; j <= n; ++j) {
        if (runs(j, j) == 0) {
            owner.PrintIfEnabled("\nSingular matrix");
            x[j - 1] = 0;
            continue;
        }
        double sum = x[j - 1];
        for (int k = runs.firstColumn(j); k < j; ++k)
            sum -= runs(k, j) * static_cast<double>(x[k - 1]);
        x[j - 1] = store(sum / runs(j, j));
    }
    for (int i = n; i >= 1; --i) {
        double sum = x[i - 1];
        for (int l = i + 1; l <= runs.lastColumn(i); ++l)
            sum -= runs(l, i) * static_cast<double>(x[l - 1]);
        x[i - 1] = store(sum);
    }
    for (int j = n; j >= 1; --j) {
        if (pivots[j] != j) std::swap(x[j - 1], x[pivots[j] - 1]);
    }
}

template <std::floating_point T>
double RunFactors<T>::conditionEstimate(double normInf, bool printNorms) const {
    const int n = runs.numRows();
    for (int i = 1; i <= n; ++i) {
        if (runs(i, i) == 0) return libraryInfinity;
    }
    const records::MaskedFloatingPointFaults faultsAreTestedBelow;
    std::vector<double> z(n + 1);
    std::vector<double> w(n + 1);
    std::vector<double> t(n + 1);
    // U^T z = e, each e(k) of +1 and -1 chosen to make z large.
    z[1] = 1 / static_cast<double>(runs(1, 1));
    for (int l = 2; l <= runs.lastColumn(1); ++l) w[l] = runs(1, l) * z[1];
    for (int k = 2; k <= n; ++k) {
        const double diagonal = runs(k, k);
        const double plus = (1 - w[k]) / diagonal;
        const double minus = (-1 - w[k]) / diagonal;
        double sumPlus = std::abs(plus);
        double sumMinus = std::abs(minus);
        for (int l = k + 1; l <= runs.lastColumn(k); ++l) {
            t[l] = w[l] + minus * runs(k, l);
            sumMinus += std::abs(t[l] / runs(l, l));
            w[l] = w[l] + plus * runs(k, l);
            sumPlus += std::abs(w[l] / runs(l, l));
        }
        z[k] = sumPlus >= sumMinus ? plus : minus;
        if (sumPlus < sumMinus) {
            for (int l = k + 1; l <= runs.lastColumn(k); ++l) w[l] = t[l];
        }
    }
    // L^T y = z, then the exchanges backwards.
    for (int j = n; j >= 1; --j) {
        for (int l = j + 1; l <= runs.lastColumn(j); ++l) z[j] -= runs(l, j) * z[l];
    }
    for (int j = n; j >= 1; --j) std::swap(z[j], z[pivots[j]]);
    double norm = 0;
    for (int i = 1; i <= n; ++i) norm += std::abs(z[i]);
    if (printNorms) OrvPrintToFile("\nynorm %e norm %e", norm, normInf);
    if (norm == 0 || !std::isfinite(norm)) return libraryInfinity;
    std::vector<T> y(n);
    for (int i = 1; i <= n; ++i) y[i - 1] = narrowTo<T>(z[i]);
    solve(y);
    double solved = 0;
    for (const T value : y) solved += std::abs(value);
    const double estimate = solved / norm * normInf;
    return std::isfinite(estimate) ? std::min(estimate, libraryInfinity) : libraryInfinity;
}

template <std::floating_point T>
double RunFactors<T>::determinant() const {
    const records::MaskedFloatingPointFaults overflowSaturatesBelow;
    double product = 1;
    for (int i = 1; i <= runs.numRows(); ++i) {
        product *= runs(i, i);
        if (pivots[i] != i) product = -product;
    }
    return std::clamp(product, -libraryInfinity, libraryInfinity);
}

template struct RunFactors<double>;

}  // namespace numlib
