// Rates of the surface reactions, and what they do to the gas and to the particles.
#include "soot/surface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "soot/constants.h"

namespace soot {

namespace {

// What each event adds to a particle, g/mol.
constexpr double massOfAddition = 25.024F;
constexpr double massOfOxidation = -24.02F;
constexpr double massOfReverseAbstraction = 1;

/// Radical sites per m2, of which as many close as open.
double radicalSites(const SOOTMODEL& model, const SurfaceSteps<double>& SGW, Values C) {
    const auto present = [C](int species) { return std::max(C[species], 0.0); };
    const bool onlyH =
        present(model.KSH2) + present(model.KSC2H2) + present(model.KSO2) < negligible;
    const double opening = onlyH ? SGW.abstraction : SGW.abstraction * present(model.KSH);
    const double closing = onlyH ? SGW.recombination
                                 : SGW.recombination * present(model.KSH) +
                                       SGW.reverseAbstraction * present(model.KSH2) +
                                       SGW.addition * present(model.KSC2H2) +
                                       SGW.oxidation * present(model.KSO2);
    return closing == 0 ? 0 : model.SSITES * opening / closing;
}

SurfaceSteps<double> siteEvents(const SOOTMODEL& model, const SurfaceSteps<double>& SGW, Values C) {
    const double radicals = model.SLAMBDA * radicalSites(model, SGW, C);
    return {.abstraction = SGW.abstraction * C[model.KSH] * model.SLAMBDA * model.SSITES,
            .reverseAbstraction = SGW.reverseAbstraction * C[model.KSH2] * radicals,
            .recombination = SGW.recombination * C[model.KSH] * radicals,
            .addition = SGW.addition * C[model.KSC2H2] * radicals,
            .oxidation = SGW.oxidation * C[model.KSO2] * radicals};
}

/// Collisions of OH per m2 and second.
double collisionsOfOH(double concentration, double T) {
    constexpr double twiceMassOfOH = 5.648493306425945e-26;  // kg
    return concentration * avogadro * std::sqrt(T * pi * boltzmann / twiceMassOfOH);
}

/// The particles that have a surface, per m3. Oxidation shrinks particles without removing any, so
/// the surface fades out as their mean mass falls from four carbon atoms to two.
double reactingParticles(const Moments& particles) {
    const double carbonPairs = particles.SMASS() / (2 * carbonMass);
    return std::clamp(carbonPairs - particles.amount(), 0.0, particles.amount());
}

}  // namespace

Surface::Surface(const SOOTMODEL& model, const SurfaceSteps<double>& SGW,
                 const kinetics::REACSTATE& gas, const Moments& particles,
                 const FractionalMoments& means)
    : model_(model),
      means_(means),
      areaFactor_(pi * SCON3 * SCON3 * reactingParticles(particles)),
      events_(siteEvents(model, SGW, gas.C)),
      oxidationsByOH_(model.SGAMMA * collisionsOfOH(gas.C[model.KSOH], gas.T)) {}

void Surface::addSpeciesSources(std::span<double> WDOT) const {
    const double toMoles = areaFactor_ * means_.plusTwoThirds[0] / avogadro;
    const double netAbstraction = events_.abstraction - events_.reverseAbstraction;
    WDOT[model_.KSC2H2] -= toMoles * events_.addition;
    WDOT[model_.KSH2] += toMoles * (netAbstraction + 0.5 * oxidationsByOH_);
    WDOT[model_.KSO2] -= toMoles * events_.oxidation;
    WDOT[model_.KSOH] -= toMoles * oxidationsByOH_;
    WDOT[model_.KSCO] += toMoles * (2 * events_.oxidation + oxidationsByOH_);
    WDOT[model_.KSH] += toMoles * (events_.addition - netAbstraction - events_.recombination);
}

double Surface::XS(int J) const {
    const std::array<std::pair<double, double>, 5> steps{{
        {events_.addition, massOfAddition},
        {events_.oxidation, massOfOxidation},
        {events_.abstraction, -hydrogenMass},
        {events_.reverseAbstraction, massOfReverseAbstraction},
        {oxidationsByOH_, -carbonMass},
    }};
    // For each step, the mean of m^(2/3) ((m + gain)^J - m^J).
    double change = 0;
    for (const auto& [events, gain] : steps) {
        double power = 1;
        for (int K = J - 1; K >= 0; --K) {
            power *= gain;
            change += events * IBIN(J, K) * means_.plusTwoThirds[K] * power;
        }
    }
    // A moment that is already too small for the others must not be drained below 0.
    return areaFactor_ * change * (change < 0 ? means_.realised[J] : 1);
}

}  // namespace soot
