// Degeneracy of the constraints of a bounded linear problem: compatibility of each equation,
// degenerate rows at a point, and the variables to move off their bounds.
#include "numlib/sparse/constraint_degeneration.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace numlib {
namespace {

/// A row is active when its residual is within this.
constexpr double activeResidual = 1e-5;
/// A variable leaves its bound by this much relative to the bound's size.
constexpr double relativeStep = 1e-4;

struct Term {
    int column;
    double a;
};

std::vector<Term> rowOf(const OrvMatrixDoubleSparse& A, int i) {
    std::vector<Term> terms;
    for (const auto* e = A.GetRowElements(i); e != nullptr; e = e->next) {
        terms.push_back({e->column, e->value});
    }
    return terms;
}

void requireSizes(const OrvMatrixDoubleSparse& A, const OrvVectorDouble& b,
                  const OrvVectorDouble& xMin, const OrvVectorDouble& xMax,
                  const OrvVectorDouble* x, const char* format) {
    const int n = A.numColumns();
    if (b.Size() != A.numRows() || xMin.Size() != n || xMax.Size() != n ||
        (x != nullptr && x->Size() != n)) {
        OrvFatalError(format, reason::dimensionCheck);
    }
}

bool infinite(double lower, double upper) {
    return lower <= infiniteLowerBound && upper >= infiniteUpperBound;
}

/// Whether the row's equation can be met: 0, or -1 / -2 as AnalyzeCompatibilities says.
int compatibilityOf(const std::vector<Term>& row, double b, const OrvVectorDouble& xMin,
                    const OrvVectorDouble& xMax) {
    for (const Term& t : row) {
        if (infinite(xMin[t.column], xMax[t.column])) return 0;
    }
    const std::size_t n = row.size();
    std::vector<double> x(n);
    std::vector<char> movable(n, 1);
    for (std::size_t k = 0; k < n; ++k) {
        const int j = row[k].column;
        x[k] = xMin[j] > infiniteLowerBound ? xMin[j] : xMax[j];
    }
    const auto sum = [&] {
        double s = 0;
        for (std::size_t k = 0; k < n; ++k) s += row[k].a * x[k];
        return s;
    };
    // Every pass fixes one more variable; once all are fixed they are all freed again, so the
    // passes are bounded.
    const std::size_t passes = 2 * n + 2;
    std::vector<double> violation(n);
    for (std::size_t pass = 0; pass < passes; ++pass) {
        const double r = b - sum();
        double s = 0;
        for (std::size_t k = 0; k < n; ++k) s += movable[k] != 0 ? row[k].a * row[k].a : 0.0;
        if (s == 0) {
            std::ranges::fill(movable, 1);
            for (std::size_t k = 0; k < n; ++k) s += row[k].a * row[k].a;
        }
        // A row without coefficients holds only when b is 0.
        if (s == 0) return std::abs(r) <= activeResidual ? 0 : (r > 0 ? -2 : -1);
        const double t = r / s;
        for (std::size_t k = 0; k < n; ++k) {
            const int j = row[k].column;
            const double y = x[k] + (movable[k] != 0 ? t * row[k].a : 0.0);
            if (y > xMax[j]) {
                violation[k] = xMax[j] - y;
                x[k] = xMax[j];
            } else if (y < xMin[j]) {
                violation[k] = y - xMin[j];
                x[k] = xMin[j];
            } else {
                violation[k] = 1;
            }
        }
        const auto smallest = std::ranges::min_element(violation);
        if (*smallest > -activeResidual) return 0;
        if (*std::ranges::max_element(violation) < 0) break;
        movable[smallest - violation.begin()] = 0;
    }
    return sum() < b ? -2 : -1;
}

/// The activity and the counts of steps 1 and 2 of the degeneration analyses.
struct RowDegeneration {
    bool active = false;
    int decreaseOnly = 0;
    int increaseOnly = 0;
    int lastDecrease = 0;
    int lastIncrease = 0;
};

RowDegeneration degenerationOf(const std::vector<Term>& row, double b, const OrvVectorDouble& xMin,
                               const OrvVectorDouble& xMax, const OrvVectorDouble& x) {
    RowDegeneration result;
    double g = b;
    for (const Term& t : row) g -= t.a * x[t.column];
    result.active = std::abs(g) <= activeResidual;
    for (const Term& t : row) {
        const int j = t.column;
        const bool atMin = x[j] == xMin[j];
        const bool atMax = x[j] == xMax[j];
        const bool increases = t.a >= 0 ? atMin : atMax;
        const bool decreases = !increases && (t.a >= 0 ? atMax : atMin);
        if (increases) {
            ++result.increaseOnly;
            result.lastIncrease = j;
        } else if (decreases) {
            ++result.decreaseOnly;
            result.lastDecrease = j;
        }
    }
    return result;
}

enum class Rows { equalities, inequalities };

void analyze(Rows kindOfRows, const OrvMatrixDoubleSparse& A, const OrvVectorDouble& b,
             const OrvVectorDouble& xMin, const OrvVectorDouble& xMax, const OrvVectorDouble& x,
             OrvVectorInt* state, OrvVectorInt* variables) {
    ChangeDimensions(A.numRows(), state);
    Delete(variables);
    OrvVectorInt candidates;
    for (int i = 1; i <= A.numRows(); ++i) {
        const std::vector<Term> row = rowOf(A, i);
        const RowDegeneration d = degenerationOf(row, b[i], xMin, xMax, x);
        const int n = static_cast<int>(row.size());
        const int pinned = d.decreaseOnly + d.increaseOnly;
        int& s = (*state)[i];
        if (!d.active || pinned < n) {
            s = 0;
        } else if (d.decreaseOnly == n || (kindOfRows == Rows::equalities && d.increaseOnly == n)) {
            s = 3;
            for (const Term& t : row) variables->InsertInSortedIfNew(t.column);
        } else if (d.increaseOnly == n) {
            s = 4;
        } else if (kindOfRows == Rows::equalities) {
            s = 1;
            if (d.decreaseOnly == 1 && d.increaseOnly == 1) {
                const double down = std::abs(A.GetValue(i, d.lastDecrease));
                const double up = std::abs(A.GetValue(i, d.lastIncrease));
                const int first = down >= up ? d.lastDecrease : d.lastIncrease;
                const int other = first == d.lastDecrease ? d.lastIncrease : d.lastDecrease;
                if (!candidates.InsertInSortedIfNew(first)) candidates.InsertInSortedIfNew(other);
                s = 2;
            } else if (d.decreaseOnly == 1 || d.increaseOnly == 1) {
                candidates.InsertInSortedIfNew(d.decreaseOnly == 1 ? d.lastDecrease
                                                                   : d.lastIncrease);
                s = 2;
            }
        } else {
            s = 1;
            if (d.decreaseOnly == 1 && x[d.lastDecrease] == xMax[d.lastDecrease]) {
                candidates.InsertInSortedIfNew(d.lastDecrease);
                s = 2;
            } else if (d.increaseOnly == 1 && x[d.lastIncrease] == xMin[d.lastIncrease]) {
                candidates.InsertInSortedIfNew(d.lastIncrease);
                s = 2;
            }
        }
    }
    if (variables->Size() == 0) *variables = candidates;
}

/// The rows whose state is 0 or 2, or -1 when a row is strongly degenerate.
int goodRows(const OrvMatrixDoubleSparse& Aeq, const OrvVectorDouble& beq,
             const OrvMatrixDoubleSparse& Ain, const OrvVectorDouble& bin,
             const OrvVectorDouble& xMin, const OrvVectorDouble& xMax, const OrvVectorDouble& x) {
    OrvVectorInt state;
    OrvVectorInt variables;
    int good = 0;
    AnalyzeEqualityDegeneration(Aeq, beq, xMin, xMax, x, &state, &variables);
    for (const int s : state.elements()) {
        if (s == 3) return -1;
        good += s == 0 || s == 2 ? 1 : 0;
    }
    AnalyzeInequalityDegeneration(Ain, bin, xMin, xMax, x, &state, &variables);
    for (const int s : state.elements()) {
        if (s > 2) return -1;
        good += s == 0 || s == 2 ? 1 : 0;
    }
    return good;
}

/// x(j) moved off its bound: up from xMin, else down, by a step relative to the bound's size
/// and at most half the interval, so that it stays within the bounds.
double movedOffBound(double xj, double lower, double upper) {
    const double width = upper - lower;
    if (xj == lower) return xj + std::min((std::abs(lower) + 1) * relativeStep, width / 2);
    return xj - std::min((std::abs(upper) + 1) * relativeStep, width / 2);
}

}  // namespace

void AnalyzeCompatibilities(const OrvMatrixDoubleSparse& A, const OrvVectorDouble& b,
                            const OrvVectorDouble& xMin, const OrvVectorDouble& xMax,
                            OrvVectorInt* compatibility) {
    requireSizes(A, b, xMin, xMax, nullptr, "%s AnalyzeCompatibilities");
    ChangeDimensions(A.numRows(), compatibility);
    for (int i = 1; i <= A.numRows(); ++i) {
        (*compatibility)[i] = compatibilityOf(rowOf(A, i), b[i], xMin, xMax);
    }
}

void AnalyzeEqualityDegeneration(const OrvMatrixDoubleSparse& A, const OrvVectorDouble& b,
                                 const OrvVectorDouble& xMin, const OrvVectorDouble& xMax,
                                 const OrvVectorDouble& x, OrvVectorInt* state,
                                 OrvVectorInt* variables) {
    requireSizes(A, b, xMin, xMax, &x, "%s AnalyzeEqualityDegeneration");
    analyze(Rows::equalities, A, b, xMin, xMax, x, state, variables);
}

void AnalyzeInequalityDegeneration(const OrvMatrixDoubleSparse& A, const OrvVectorDouble& b,
                                   const OrvVectorDouble& xMin, const OrvVectorDouble& xMax,
                                   const OrvVectorDouble& x, OrvVectorInt* state,
                                   OrvVectorInt* variables) {
    requireSizes(A, b, xMin, xMax, &x, "%s AnalyzeInequalityDegeneration");
    analyze(Rows::inequalities, A, b, xMin, xMax, x, state, variables);
}

char FindVariablesForDegeneration(const OrvMatrixDoubleSparse& Aeq, const OrvVectorDouble& beq,
                                  const OrvMatrixDoubleSparse& Ain, const OrvVectorDouble& bin,
                                  const OrvVectorDouble& xMin, const OrvVectorDouble& xMax,
                                  OrvVectorDouble* x, OrvVectorInt* chosen) {
    if (Aeq.numColumns() != Ain.numColumns()) {
        OrvFatalError("%s AnalyzeEqualityDegeneration", reason::dimensionCheck);
    }
    Delete(chosen);
    const int k = Aeq.numRows() + Ain.numRows();
    int best = goodRows(Aeq, beq, Ain, bin, xMin, xMax, *x);
    if (best < 0) {
        OrvWarningMessage("FindVariablesForDegeneration Constraint Strongly degener");
        return 1;
    }
    if (best == k) return 0;
    OrvVectorDouble current(*x);
    int last = 0;
    while (best < k) {
        int bestVariable = 0;
        for (int j = 1; j <= current.Size() && best < k; ++j) {
            if (chosen->LocateInSorted(j) > 0) continue;
            OrvVectorDouble trial(current);
            trial[j] = movedOffBound(trial[j], xMin[j], xMax[j]);
            const int good = goodRows(Aeq, beq, Ain, bin, xMin, xMax, trial);
            if (good > best) {
                best = good;
                bestVariable = j;
            }
        }
        // No single move frees another row: the search ends where it stands.
        if (bestVariable == 0) break;
        chosen->InsertInSortedIfNew(bestVariable);
        current[bestVariable] =
            movedOffBound(current[bestVariable], xMin[bestVariable], xMax[bestVariable]);
        last = bestVariable;
    }
    OrvPrintToFile("\n\niMax %d nMax %d kMax %d", last, best, k);
    *x = current;
    return 0;
}

}  // namespace numlib
