// Transport coefficients and diffusive fluxes.
#include "flame/diffusion.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "gas/constants.h"
#include "gas/properties.h"
#include "records/floating_point.h"
#include "transport/mixture_averaged.h"
#include "transport/multicomponent.h"

namespace flame {
namespace {

using Values = std::span<const double>;

/// result_k = sum over l of D(k, l) W_l (after_l - before_l).
void multicomponentSums(Values D, Values W, Values before, Values after, std::span<double> result) {
    const std::size_t KK = result.size();
    std::ranges::fill(result, 0.0);
    for (std::size_t l = 0; l < KK; ++l) {
        const double force = W[l] * (after[l] - before[l]);
        if (force == 0.0) continue;
        const double* column = &D[l * KK];
#pragma omp simd
        for (std::size_t k = 0; k < KK; ++k) result[k] += column[k] * force;
    }
}

/// Adds the same velocity to all species, such that the fluxes sum to zero.
void addCorrectionVelocity(Values Y, std::span<double> fluxes) {
    double sum = 0.0;
#pragma omp simd reduction(+ : sum)
    for (std::size_t k = 0; k < fluxes.size(); ++k) sum += fluxes[k];
    for (std::size_t k = 0; k < fluxes.size(); ++k) fluxes[k] -= sum * Y[k];
}

}  // namespace

Diffusion::Diffusion(Mixture& mixture, const FLAMEOPTS& options, int intervals)
    : mixture_(mixture),
      options_(options),
      WT_(gas::CKWT(mixture.gas)),
      COND_(intervals),
      DMIX_(intervals, WT_.size()),
      DMULT_(options.MULTON ? intervals : 0, WT_.size() * WT_.size()),
      DTHERM_(intervals, WT_.size()),
      massFluxes_(intervals, WT_.size()),
      termsTemperature_(options.MULTON ? 0 : intervals, std::numeric_limits<double>::quiet_NaN()),
      resistances_(options.MULTON ? 0 : intervals, mixture.transport.perPair.size()),
      gasConductivities_(options.MULTON ? 0 : intervals, mixture.transport.perGas.size()),
      YAV_(WT_.size()),
      XAV_(WT_.size()) {}

CLONED_PER_INSTRUCTION_SET
Diffusion::Midpoint Diffusion::midpoint(const Solution& state, int j) {
    const Values before = state.Y(j), after = state.Y(j + 1);
    for (std::size_t k = 0; k < YAV_.size(); ++k) YAV_[k] = 0.5 * (before[k] + after[k]);
    const double temperature = 0.5 * (state.T(j) + state.T(j + 1));
    const double molarMass = gas::CKMMWY(YAV_, mixture_.gas);
    return {temperature, molarMass, options_.PRES * molarMass / (gas::gasConstant * temperature)};
}

void Diffusion::MTRNPR(const Solution& state, int j) {
    coefficientsAt(j, midpoint(state, j));
}

void Diffusion::evaluate(const Solution& state, int j, Values XMFM, Values XMFP) {
    const Midpoint mid = midpoint(state, j);
    coefficientsAt(j, mid);
    fluxesAt(state, j, mid, XMFM, XMFP);
}

void Diffusion::coefficientsAt(int j, const Midpoint& mid) {
    gas::CKYTX(YAV_, mixture_.gas, XAV_);
    if (options_.MULTON) {
        multicomponentCoefficients(j, mid);
    } else {
        mixtureAveragedCoefficients(j, mid);
    }
}

void Diffusion::updateTemperatureTerms(int j, double T) {
    if (std::bit_cast<std::uint64_t>(T) == std::bit_cast<std::uint64_t>(termsTemperature_[j])) {
        return;
    }
    transport::binaryResistances(T, mixture_.transport, resistances_[j]);
    transport::gasConductivities(T, mixture_.transport, gasConductivities_[j]);
    termsTemperature_[j] = T;
}

void Diffusion::mixtureAveragedCoefficients(int j, const Midpoint& mid) {
    updateTemperatureTerms(j, mid.temperature);
    transport::mixtureDiffusion(options_.PRES, resistances_[j], XAV_, mixture_.transport, DMIX_[j]);
    if (options_.ENERGYON) {
        COND_[j] = transport::mixtureConductivity(gasConductivities_[j], XAV_, mixture_.transport);
    }
    if (!options_.TDIFON) return;
    transport::MCATDR(mid.temperature, XAV_, mixture_.transport, DTHERM_[j]);
    for (std::size_t k = 0; k < WT_.size(); ++k) {
        DTHERM_[j][k] *= -DMIX_[j][k] * mid.density * WT_[k] / mid.molarMass;
    }
}

void Diffusion::multicomponentCoefficients(int j, const Midpoint& mid) {
    transport::MCMDIF(options_.PRES, mid.temperature, XAV_, static_cast<int>(WT_.size()),
                      mixture_.transport, DMULT_[j]);
    if (!options_.ENERGYON && !options_.TDIFON) return;
    COND_[j] =
        transport::MCMCDT(mid.temperature, XAV_, mixture_.transport, mixture_.gas, DTHERM_[j]);
}

void Diffusion::MDIFV(const Solution& state, int j, Values XMFM, Values XMFP) {
    fluxesAt(state, j, midpoint(state, j), XMFM, XMFP);
}

CLONED_PER_INSTRUCTION_SET
void Diffusion::fluxesAt(const Solution& state, int j, const Midpoint& mid, Values XMFM,
                         Values XMFP) {
    const double perLength = mixture_.factors.DIFFAC / (state.X[j + 1] - state.X[j]);
    const std::span<double> fluxes = massFluxes_[j];
    if (options_.MULTON) {
        multicomponentSums(DMULT_[j], WT_, XMFM, XMFP, fluxes);
        const double factor = perLength * mid.density / (mid.molarMass * mid.molarMass);
        for (std::size_t k = 0; k < fluxes.size(); ++k) fluxes[k] *= factor * WT_[k];
    } else {
        const Values D = DMIX_[j];
        const double factor = perLength * mid.density / mid.molarMass;
        for (std::size_t k = 0; k < fluxes.size(); ++k) {
            fluxes[k] = factor * WT_[k] * D[k] * (XMFM[k] - XMFP[k]);
        }
    }
    if (options_.TDIFON) {
        const Values DT = DTHERM_[j];
        const double force = perLength * (state.T(j + 1) - state.T(j)) / mid.temperature;
        for (std::size_t k = 0; k < fluxes.size(); ++k) fluxes[k] -= DT[k] * force;
    }
    if (options_.VCORON) addCorrectionVelocity(YAV_, fluxes);
}

}  // namespace flame
