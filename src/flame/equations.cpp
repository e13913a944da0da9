// The residuals of the premixed flame.
#include "flame/equations.h"

#include <algorithm>
#include <numeric>

#include "flame/starting_profiles.h"
#include "gas/constants.h"
#include "gas/properties.h"
#include "records/floating_point.h"

namespace flame {
namespace {

using Values = std::span<const double>;
constexpr int NT = FLAMESLOTS::NT;
constexpr int NY = FLAMESLOTS::NY;

}  // namespace

// The last species of a scheme is THIRD or a radical, and no solve converges when the errors
// of all the others pile up in either. So the most abundant reactant closes the sum.
Equations::Equations(Mixture& mixture, FLAMEOPTS options, Solution solution)
    : mixture_(mixture),
      options_(std::move(options)),
      state_(std::move(solution)),
      WT_(gas::CKWT(mixture.gas)),
      YIN_(inletMassFractions(options_, mixture.gas)),
      closingSpecies_(static_cast<int>(std::ranges::max_element(YIN_) - YIN_.begin())),
      diffusion_(mixture, options_, state_.NPTS() - 1),
      moleFractions_(state_.NPTS(), state_.KK),
      WDOT_(state_.NPTS(), state_.KK),
      HK_(state_.NPTS(), state_.KK),
      CPK_(state_.NPTS(), state_.KK),
      meanMolarMasses_(state_.NPTS()),
      lanes_(mixture.scheme),
      pointConstants_(state_.NPTS()),
      perturbedRates_(state_.KK, state_.KK),
      unperturbedRates_(state_.KK),
      raisedTemperatures_(state_.NPTS()),
      raisedTemperatureRates_(state_.NPTS(), state_.KK),
      raisedTemperatureConstants_(kinetics::FlameRateLanes::mostLanes) {
    layOutGrid();
    evaluateTerms();
}

void Equations::layOutGrid() {
    const std::vector<double>& X = state_.X;
    for (const double x : X) givenTemperatures_.push_back(XTEMP(options_.profile, x));
    for (std::size_t j = 0; j + 1 < X.size(); ++j) {
        midpointAreas_.push_back(AREA(0.5 * (X[j] + X[j + 1])));
    }
    stencils_.resize(X.size());
    for (int j = 1; isInterior(j); ++j) {
        const double left = X[j] - X[j - 1], right = X[j + 1] - X[j], both = X[j + 1] - X[j - 1];
        const Derivative central{right / (left * both), left / (right * both)};
        const Derivative windward{1.0 / left, 0.0};
        stencils_[j] = {.central = central,
                        .convective = options_.WNDFAC == 1.0 ? windward : central,
                        .perWidth = 2.0 / both,
                        .meanArea = 0.5 * (midpointAreas_[j - 1] + midpointAreas_[j]),
                        .area = AREA(X[j])};
    }
}

void Equations::moveTo(Values S) {
    if (std::ranges::equal(S, state_.S)) return;
    std::ranges::copy(S, state_.S.begin());
    evaluateTerms();
}

void Equations::evaluateTerms() {
    for (int j = 0; j < state_.NPTS(); ++j) evaluateComposition(j);
    for (int j = 0; j + 1 < state_.NPTS(); ++j) evaluateFluxes(j, Coefficients::updated);
    updateChemistry();
}

void Equations::updateChemistry(Values RATEMULT) {
    std::ranges::fill(raisedTemperatures_, std::nullopt);
    for (int j = 1; isInterior(j); ++j) evaluateThermodynamics(j);
    if (lanes_.usable()) return evaluateAllRates(RATEMULT);
    for (int j = 1; isInterior(j); ++j) evaluateRates(j, RATEMULT, {});
}

/// The interior points, as many at a time as the lanes hold. The mixture's state is left as the
/// evaluation of the last point alone would leave it.
void Equations::evaluateAllRates(Values RATEMULT) {
    kinetics::REACSTATE& gas = mixture_.state;
    const int last = state_.NPTS() - 1;
    for (int first = 1; first < last;) {
        const int count = std::min<int>(last - first, kinetics::FlameRateLanes::mostLanes);
        for (int l = 0; l < count; ++l) {
            const int j = first + l;
            lanes_.load(l, gas, options_.PRES, state_.T(j), state_.Y(j), pointConstants_[j]);
        }
        lanes_.evaluate(count, RATEMULT);
        for (int l = 0; l < count; ++l) lanes_.rates(l, WDOT_[first + l]);
        first += count;
    }
    for (double& C : gas.C) C = std::max(C, 0.0);
}

void Equations::evaluateComposition(int j) {
    meanMolarMasses_[j] = gas::CKYTX(state_.Y(j), mixture_.gas, moleFractions_[j]);
}

void Equations::evaluateThermodynamics(int j) {
    if (!options_.ENERGYON) return;
    gas::enthalpiesAndHeatCapacities(state_.T(j), mixture_.gas, HK_[j], CPK_[j]);
}

void Equations::evaluateRates(int j, Values RATEMULT, kinetics::CacheUse cacheUse) {
    kinetics::CKWYP2(mixture_.scheme, mixture_.state, options_.PRES, state_.T(j), state_.Y(j),
                     WDOT_[j], RATEMULT, cacheUse);
}

void Equations::evaluateFluxes(int interval, Coefficients coefficients) {
    const Values XMFM = moleFractions_[interval], XMFP = moleFractions_[interval + 1];
    if (coefficients == Coefficients::updated) {
        diffusion_.evaluate(state_, interval, XMFM, XMFP);
    } else {
        diffusion_.MDIFV(state_, interval, XMFM, XMFP);
    }
}

void Equations::prepareRaisedTemperatures(Values steps) {
    if (!lanes_.usable()) return;
    const int last = state_.NPTS() - 1;
    for (int first = 1; first < last;) {
        const int count = std::min<int>(last - first, kinetics::FlameRateLanes::mostLanes);
        for (int l = 0; l < count; ++l) {
            const int j = first + l;
            raisedTemperatures_[j] = state_.T(j) + steps[j];
            lanes_.load(l, mixture_.state, options_.PRES, *raisedTemperatures_[j], state_.Y(j),
                        raisedTemperatureConstants_[l]);
        }
        lanes_.evaluate(count);
        for (int l = 0; l < count; ++l) lanes_.rates(l, raisedTemperatureRates_[first + l]);
        first += count;
    }
}

void Equations::preparePerturbations(int j, Values steps) {
    preparedPoint_.reset();
    if (!isInterior(j)) return;
    if (!lanes_.usable()) {
        evaluateRates(j, {}, {&rateCache_, kinetics::CacheUse::Mode::save});
        return;
    }
    // Lane 0 holds the point as it stands, for the perturbations that leave its rates alone.
    kinetics::RateConstants& constants = pointConstants_[j];
    const Values Y = state_.Y(j);
    raisedFractions_.assign(Y.begin(), Y.end());
    const int KK = state_.KK;
    for (int first = 0; first <= KK;) {
        const int count = std::min<int>(KK + 1 - first, kinetics::FlameRateLanes::mostLanes);
        for (int l = 0; l < count; ++l) {
            const int k = first + l - 1;
            if (k >= 0) raisedFractions_[k] = Y[k] + steps[NY + k];
            lanes_.load(l, mixture_.state, options_.PRES, state_.T(j), raisedFractions_, constants);
            if (k >= 0) raisedFractions_[k] = Y[k];
        }
        lanes_.evaluate(count);
        for (int l = 0; l < count; ++l) {
            const int k = first + l - 1;
            lanes_.rates(l, k >= 0 ? perturbedRates_[k] : std::span(unperturbedRates_));
        }
        first += count;
    }
    preparedPoint_ = j;
}

void Equations::perturb(int j, Values unknowns, Coefficients coefficients,
                        std::optional<int> raised) {
    const bool newTemperature = unknowns[NT] != state_.T(j);
    std::ranges::copy(unknowns, state_.at(j).begin());
    evaluateComposition(j);
    if (j > 0) evaluateFluxes(j - 1, coefficients);
    if (j < state_.NPTS() - 1) evaluateFluxes(j, coefficients);
    if (!isInterior(j)) return;
    if (newTemperature) evaluateThermodynamics(j);
    if (preparedPoint_ != j) {
        evaluateRates(j, {}, {&rateCache_, kinetics::CacheUse::Mode::reuse});
    } else if (unknowns[NT] != pointConstants_[j].T) {
        if (raised == NT && unknowns[NT] == raisedTemperatures_[j]) {
            std::ranges::copy(raisedTemperatureRates_[j], WDOT_[j].begin());
        } else {
            evaluateRates(j, {}, {});
        }
    } else if (raised && *raised >= NY && *raised < NY + state_.KK) {
        std::ranges::copy(perturbedRates_[*raised - NY], WDOT_[j].begin());
    } else {
        std::ranges::copy(unperturbedRates_, WDOT_[j].begin());
    }
}

void Equations::FUN(const std::optional<TimeStep>& step, std::span<double> F) const {
    const int NCOMP = state_.NCOMP();
    for (int j = 0; j < state_.NPTS(); ++j) residualsAt(j, step, F.subspan(j * NCOMP, NCOMP));
}

CLONED_PER_INSTRUCTION_SET
void Equations::residualsAt(int j, const std::optional<TimeStep>& step, std::span<double> F) const {
    if (j == 0) {
        inflowRows(F);
    } else if (isInterior(j)) {
        speciesRows(j, F);
        F[NT] = options_.ENERGYON ? energyRow(j) : state_.T(j) - givenTemperatures_[j];
        if (step) addTimeDerivatives(j, *step, F);
    } else {
        outflowRows(F);
    }
    F[state_.NM()] = flowRateRow(j);
    F[NY + ITHIRD()] = state_.Y(j)[ITHIRD()];
    if (!options_.VCORON) closeSum(j, F);
}

void Equations::inflowRows(std::span<double> F) const {
    const Values Y = state_.Y(0), fluxes = diffusion_.massFluxes(0);
    const double perFlux = midpointAreas_[0] / state_.M(0);
    for (int k = 0; k < state_.KK; ++k) F[NY + k] = YIN_[k] - Y[k] - perFlux * fluxes[k];
    F[NT] = state_.T(0) - options_.profile.TEMPT.front();
}

void Equations::speciesRows(int j, std::span<double> F) const {
    const Stencil& stencil = stencils_[j];
    const Derivative derivative = stencil.convective;
    const Values before = state_.Y(j - 1), Y = state_.Y(j), after = state_.Y(j + 1);
    const Values fluxIn = diffusion_.massFluxes(j - 1), fluxOut = diffusion_.massFluxes(j);
    const Values WDOT = WDOT_[j];
    const double M = state_.M(j);
    const double in = midpointAreas_[j - 1] * stencil.perWidth;
    const double out = midpointAreas_[j] * stencil.perWidth;
    const double volume = stencil.meanArea * options_.GFAC;
#pragma omp simd
    for (std::size_t k = 0; k < Y.size(); ++k) {
        F[NY + k] = M * derivative.of(before[k], Y[k], after[k]) +
                    (out * fluxOut[k] - in * fluxIn[k]) - volume * WDOT[k] * WT_[k];
    }
}

double Equations::energyRow(int j) const {
    const Values Y = state_.Y(j), CPK = CPK_[j], HK = HK_[j], WDOT = WDOT_[j];
    const Values fluxIn = diffusion_.massFluxes(j - 1), fluxOut = diffusion_.massFluxes(j);
    double cp = 0.0, heatCapacityFlux = 0.0, heatOfReaction = 0.0;
#pragma omp simd reduction(+ : cp, heatCapacityFlux, heatOfReaction)
    for (std::size_t k = 0; k < Y.size(); ++k) {
        cp += Y[k] * CPK[k];
        heatCapacityFlux += 0.5 * (fluxIn[k] + fluxOut[k]) * CPK[k];
        heatOfReaction += WDOT[k] * HK[k];
    }

    const auto conducted = [&](int i) {
        return midpointAreas_[i] * diffusion_.conductivity(i) * (state_.T(i + 1) - state_.T(i)) /
               (state_.X[i + 1] - state_.X[i]);
    };
    const Stencil& stencil = stencils_[j];
    const double before = state_.T(j - 1), T = state_.T(j), after = state_.T(j + 1);
    const double sinks =
        heatCapacityFlux * stencil.central.of(before, T, after) + options_.GFAC * heatOfReaction;
    const double heating =
        (conducted(j) - conducted(j - 1)) * stencil.perWidth - stencil.meanArea * sinks;
    return state_.M(j) * stencil.convective.of(before, T, after) - heating / cp;
}

/// The flow rate is handed along the grid from where it is fixed: from the burner, or from the
/// anchor, where its row holds the temperature instead.
double Equations::flowRateRow(int j) const {
    if (options_.ISBURNER) return state_.M(j) - (j == 0 ? options_.FLRT : state_.M(j - 1));
    if (j == state_.JFIX) return state_.T(j) - options_.TFIX;
    return j < state_.JFIX ? state_.M(j + 1) - state_.M(j) : state_.M(j) - state_.M(j - 1);
}

void Equations::addTimeDerivatives(int j, const TimeStep& step, std::span<double> F) const {
    // As CKRHOY gives it.
    const double density = options_.PRES * meanMolarMasses_[j] / (gas::gasConstant * state_.T(j));
    const double factor = density * stencils_[j].area / step.DT;
    const Values now = state_.at(j), old = step.SOLD.at(j);
    for (int n = options_.ENERGYON ? NT : NY; n < state_.NM(); ++n) {
        F[n] += factor * (now[n] - old[n]);
    }
}

void Equations::outflowRows(std::span<double> F) const {
    const int last = state_.NPTS() - 1;
    const Values here = state_.at(last), before = state_.at(last - 1);
    for (int n = 0; n < state_.NM(); ++n) F[n] = here[n] - before[n];
    if (!options_.ENERGYON) F[NT] = here[NT] - givenTemperatures_[last];
}

void Equations::closeSum(int j, std::span<double> F) const {
    const Values Y = state_.Y(j);
    F[NY + closingSpecies_] = 1.0 - (std::reduce(Y.begin(), Y.end()) - Y[ITHIRD()]);
}

}  // namespace flame
