// The sensitivity equations. The reactor equations are linear in the production rates and those
// in each multiplier, so one rate evaluation gives the derivatives by all multipliers.
#include "reactors/sensitivity.h"

#include <algorithm>
#include <cmath>

#include "lu/blas.h"
#include "lu/dense.h"
#include "lu/machine.h"
#include "records/floating_point.h"
#include "run/sensitivity_header.h"

namespace reactors {

namespace {

std::span<double> column(std::vector<double>& matrix, std::size_t rows, std::size_t j) {
    return std::span(matrix).subspan(j * rows, rows);
}

/// The highest order of the formula, as that of the integrators' own. Past steps take memory
/// only up to a budget, which the largest schemes would exceed.
constexpr std::size_t highestOrder = 5;
constexpr std::size_t historyBudget = 1 << 24;  // Values of S.
/// The formulas of order above 1 through unequal steps stay stable where neighbouring steps
/// differ less than this; the integrators' steps mostly grow or shrink more gently.
constexpr double largestStepRatio = 3;

void beginRawFile(run::Run& run, const StateVector& state) {
    std::vector<std::string> labels;
    for (const int k : run.options.IRECOR) labels.push_back(run.scheme.NAMES[k]);
    labels.insert(labels.end(), state.VARLAB.begin(), state.VARLAB.end());
    run::SENSHDR(run.scheme, labels, run.files.SNY.emplace(run.files.outputName(".SNY")));
}

}  // namespace

Sensitivities::Sensitivities(Model& model, double start)
    : model_(model),
      run_(model.unit.run),
      n_(model.state.NEQ()),
      IVAR_(run_.options.IRECOR),
      SMAT_(n_ * run_.scheme.reactions.size()),
      rightHandSides_(SMAT_.size()),
      byProduction_(n_ * run_.scheme.species.size()),
      factors_(n_ * model.state.Y.size()),
      pivots_(n_),
      sizes_(n_),
      F0_(n_) {
    for (int i = run_.scheme.NSP(); i < n_; ++i) IVAR_.push_back(i);
    past_.capacity = std::clamp<std::size_t>(historyBudget / std::max<std::size_t>(SMAT_.size(), 1),
                                             1, highestOrder);
    past_.keep(start, SMAT_);
    record_.resize(IVAR_.size() * (1 + run_.scheme.NR()));
    beginRawFile(run_, model.state);
}

void Sensitivities::PFRSENS(double TIND, std::span<double> y) {
    if (TIND <= past_.times.front()) return;  // A step that failed.
    past_.weigh(TIND);
    advance(TIND, y);
    past_.keep(TIND, SMAT_);
    write(model_.point(TIND, y).TIMEP, y);
}

void Sensitivities::CSTRSENS(double stamp) {
    run::ZLKR_WARNING("Performing sensitivity analysys...");
    run::ZLKR_WARNING("");
    past_.weights.clear();
    advance(0, model_.state.Y);
    write(stamp, model_.state.Y);
}

void Sensitivities::History::weigh(double t) {
    // The derivative at t of the polynomial through the new value and the `order` latest ones.
    std::size_t order = 1;
    while (order < times.size()) {
        const double newer = (order == 1 ? t : times[order - 2]) - times[order - 1];
        const double older = times[order - 1] - times[order];
        if (newer > largestStepRatio * older || older > largestStepRatio * newer) break;
        ++order;
    }
    weights.assign(order + 1, 0.0);
    for (std::size_t m = 1; m <= order; ++m) weights[0] += 1 / (t - times[m - 1]);
    for (std::size_t i = 1; i <= order; ++i) {
        double weight = 1 / (times[i - 1] - t);
        for (std::size_t m = 1; m <= order; ++m) {
            if (m != i) weight *= (t - times[m - 1]) / (times[i - 1] - times[m - 1]);
        }
        weights[i] = weight;
    }
}

void Sensitivities::History::keep(double t, const std::vector<double>& S) {
    if (values.size() < capacity) {
        values.emplace_back();
        times.push_back(0);
    }
    std::rotate(values.begin(), values.end() - 1, values.end());
    std::rotate(times.begin(), times.end() - 1, times.end());
    values.front() = S;
    times.front() = t;
}

void Sensitivities::advance(double t, std::span<double> y) {
    // (w0 I - J) S = FA - sum of wi Si
    SISDI(model_, t, y, F0_);
    kinetics::listContributions(run_.scheme, run_.state, contributions_);
    differentiateByProduction(t, y);
    formRightHandSides();
    invertIterationMatrix(t, y);
    model_.refresh(t, y);

    // With many more reactions than variables, one product is much faster than a solve for each.
    const records::MaskedFloatingPointFaults masked;
    const int reactions = run_.scheme.NR();
    const double one = 1;
    const double zero = 0;
    const int stride = transposedInverse_.paddedRows();
    dgemm_("T", "N", &n_, &reactions, &n_, &one, transposedInverse_.column(0), &stride,
           rightHandSides_.data(), &n_, &zero, SMAT_.data(), &n_);
}

void Sensitivities::differentiateByProduction(double t, Values y) {
    std::vector<double>& WDOT = run_.state.WDOT;
    const std::span<double> withoutReactions = column(factors_, n_, 0);  // Free until later.
    std::ranges::fill(WDOT, 0.0);
    model_.balance(t, y, withoutReactions);
    for (std::size_t k = 0; k < WDOT.size(); ++k) {
        const std::span<double> derivative = column(byProduction_, n_, k);
        std::ranges::fill(WDOT, 0.0);
        WDOT[k] = 1;
        model_.balance(t, y, derivative);
        for (int i = 0; i < n_; ++i) derivative[i] -= withoutReactions[i];
    }
}

CLONED_PER_INSTRUCTION_SET
void Sensitivities::formRightHandSides() {
    if (past_.weights.empty()) std::ranges::fill(rightHandSides_, 0.0);
    for (std::size_t k = 1; k < past_.weights.size(); ++k) {
        const double weight = -past_.weights[k];
        const std::vector<double>& S = past_.values[k - 1];
        if (k == 1) {
            for (std::size_t i = 0; i < S.size(); ++i) rightHandSides_[i] = weight * S[i];
        } else {
            for (std::size_t i = 0; i < S.size(); ++i) rightHandSides_[i] += weight * S[i];
        }
    }
    for (const auto& [reaction, species, rate] : contributions_) {
        const std::span<double> sum = column(rightHandSides_, n_, reaction);
        const Values derivative = column(byProduction_, n_, species);
        for (int i = 0; i < n_; ++i) sum[i] += rate * derivative[i];
    }
}

void Sensitivities::measureVariables(Values y) {
    for (int j = 0; j < n_; ++j) sizes_[j] = y[j] + 1;
    // Soot variables lie anywhere from 1E-15 to 1E70.
    constexpr double leastSize = 1e4;  // In absolute tolerances.
    const int first = model_.soot->NEQ0();
    for (int j = first; j < first + std::ssize(model_.soot->variables()); ++j) {
        sizes_[j] = std::abs(y[j]) + leastSize * model_.state.ATOL[j];
    }
}

void Sensitivities::invertIterationMatrix(double t, std::span<double> y) {
    const double ownWeight = past_.weights.empty() ? 0 : past_.weights[0];
    measureVariables(y);
    const double relativeStep = std::sqrt(lu::D1MACH());
    for (int j = 0; j < n_; ++j) {
        const std::span<double> slope = column(factors_, n_, j);
        const double saved = y[j];
        const double step = sizes_[j] * relativeStep;
        y[j] += step;
        SISDI(model_, t, y, slope);
        y[j] = saved;
        for (int i = 0; i < n_; ++i) slope[i] = (F0_[i] - slope[i]) / step;
        slope[j] += ownWeight;
        for (int i = 0; i < n_; ++i) slope[i] /= sizes_[i];  // For the sake of the pivots.
    }
    if (lu::DGEFA(factors_, n_, n_, pivots_) != 0) run::fail("Error in factoring the jacobian!");

    transposedInverse_.reset(n_, n_);
    for (int j = 0; j < n_; ++j) transposedInverse_(j, j) = 1 / sizes_[j];
    lu::solveRows(factors_, n_, n_, pivots_, transposedInverse_);
}

void Sensitivities::write(double time, Values y) {
    // A variable written without its value gets normalised sensitivities of 0.
    const bool lastHasValue = model_.unit.parameters.TYPE != ReactorType::isothermalPlugFlow &&
                              model_.unit.parameters.TYPE != ReactorType::isothermalTank;
    auto next = record_.begin();
    for (const int i : IVAR_) {
        const bool hasValue =
            i < run_.scheme.NSP() || i == model_.state.temperature || (i == n_ - 1 && lastHasValue);
        *next++ = hasValue ? y[i] : 0;
    }
    for (int j = 0; j < run_.scheme.NR(); ++j) {
        const Values ofReaction = column(SMAT_, n_, j);
        for (const int i : IVAR_) *next++ = ofReaction[i];
    }
    run_.files.SNY->write(time, record_);
}

}  // namespace reactors
