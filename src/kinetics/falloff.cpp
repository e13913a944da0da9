// The pressure dependence of all fall-off reactions of a scheme, evaluated together.
#include "kinetics/falloff.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "records/floating_point.h"
#include "records/vector_math.h"

namespace kinetics {

using scheme_file::Arrhenius;
using scheme_file::Falloff;
using scheme_file::FalloffType;

namespace {

/// Floor of the arguments of logarithms.
constexpr double tiny = 1e-300;

/// K0 / KINF; where KINF is 0, a ratio that puts the reaction at its high-pressure limit.
Arrhenius ratioOf(const Arrhenius& low, const Arrhenius& high) {
    constexpr double unbounded = 1e200;
    if (std::abs(high.A) <= std::abs(low.A) / unbounded) return {unbounded, 0, 0};
    return {low.A / high.A, low.n - high.n, low.E - high.E};
}

}  // namespace

Arrhenius FalloffTable::add(const Falloff& falloff, const Arrhenius& lowPressureLimit) {
    limitRatios_.add(ratioOf(lowPressureLimit, falloff.high));
    addCentre(falloff);
    isTroe_.push_back(falloff.type == FalloffType::troe);
    isActivated_.push_back(falloff.type == FalloffType::chemicallyActivated);

    if (falloff.type == FalloffType::chemicallyActivated) return lowPressureLimit;
    Arrhenius limit = falloff.high;
    if (falloff.type == FalloffType::sri) {  // Its d T^e does not depend on the pressure.
        limit.A *= falloff.FPAR[3];
        limit.n += falloff.FPAR[4];
    }
    return limit;
}

void FalloffTable::addCentre(const Falloff& falloff) {
    // weight exp(-T / scale), which vanishes with its scale.
    const auto addDecay = [&](double weight, double scale) {
        const bool vanishes = std::abs(scale) < 1e-100;
        centreTerms_.add(vanishes ? 0 : weight, vanishes ? 0 : -1 / scale, 0);
    };
    const auto [a, b, c, d, e] = falloff.FPAR;
    double constant = 0;
    double slope = 0;
    if (falloff.type == FalloffType::troe) {
        addDecay(1 - a, b);
        addDecay(a, c);
        centreTerms_.add(d != 0 ? 1 : 0, 0, d);
    } else if (falloff.type == FalloffType::sri) {
        addDecay(1, c);
        addDecay(0, 0);
        centreTerms_.add(a, 0, b);
    } else {
        for (int term = 0; term < 3; ++term) addDecay(0, 0);
        constant = falloff.type == FalloffType::linearCentre ? a : 1;
        slope = falloff.type == FalloffType::linearCentre ? b : 0;
    }
    centreConstant_.push_back(constant);
    centreSlope_.push_back(slope);
}

void FalloffTable::setTemperature(double T, RateConstants& constants, RateWorkspace& work) const {
    constants.limitRatio.resize(limitRatios_.size());
    limitRatios_.evaluate(std::log(T), T, constants.limitRatio);

    auto& terms = work.centreTerms;
    terms.resize(centreTerms_.size());
    centreTerms_.evaluate(T, T, terms);
    constants.lnCentre.assign(limitRatios_.size(), 1.0);
    for (std::size_t i = 0; i < centreConstant_.size(); ++i) {
        const double centre = centreConstant_[i] + centreSlope_[i] * T + terms[3 * i] +
                              terms[3 * i + 1] + terms[3 * i + 2];
        constants.lnCentre[i] = std::max(centre, tiny);
    }
    records::takeLogarithms(constants.lnCentre);
}

CLONED_PER_INSTRUCTION_SET
void FalloffTable::toFactors(std::span<double> values, const RateConstants& constants,
                             RateWorkspace& work) const {
    const std::size_t count = isTroe_.size();
    work.broadening.assign(limitRatios_.size(), 1.0);
    const std::span<double> F = work.broadening;

#pragma omp simd
    for (std::size_t i = 0; i < count; ++i) {
        const double product = constants.limitRatio[i] * values[i];
        const double Pr = product > 0 ? product : 0;
        values[i] = (isActivated_[i] + (1 - isActivated_[i]) * Pr) / (1 + Pr);
        F[i] = Pr + tiny;
    }
    records::takeLogarithms(F);
#pragma omp simd
    for (std::size_t i = 0; i < count; ++i) {
        const double log10Centre = constants.lnCentre[i] * std::numbers::log10e;
        const double x = F[i] * std::numbers::log10e - isTroe_[i] * (0.4 + 0.67 * log10Centre);
        const double scale = 1 - isTroe_[i] * (0.25 + 1.27 * log10Centre + 0.14 * x);
        F[i] = constants.lnCentre[i] * scale * scale / (scale * scale + x * x + tiny);
    }
    records::exponentiate(F);
#pragma omp simd
    for (std::size_t i = 0; i < count; ++i) values[i] *= F[i];
}

}  // namespace kinetics
