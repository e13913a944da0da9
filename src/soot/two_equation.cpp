// The factors and the rates of the two-equation model.
#include "soot/two_equation.h"

#include <algorithm>
#include <cmath>

#include "records/free_format.h"
#include "run/console.h"
#include "soot/constants.h"
#include "soot/soot_file.h"

namespace soot {

namespace {

/// In the order of the factors.
enum Step {
    nucleation,
    growth,
    oxidation,
    coagulation,
    benzeneNucleation,
    reverseNucleation,
    reverseGrowth,
};

constexpr std::array preExponentials{1e4, 2397.6, 1.25e5, 1.739e-12, 6300.0, 3e9, 2e9};
constexpr std::array<double, 7> activationTemperatures{21000, 12000, 19680, 0, 21000, 41000, 32000};

// A new particle has 100 carbon atoms.
constexpr double particlesPerAcetylene = 1.205e25;  // Per kmol.
constexpr double particlesPerBenzene = 6 * 6.022e26 / 100;

/// Reverse nucleation destroys particles in proportion to the carbon, and would go on to a negative
/// number. So no particle counts as larger than about 2 micrometres.
constexpr double fewestParticles = 1e15;  // Per kmol of carbon.

/// Below a `trace` the power is a straight line to 0, and beyond that it stays 0. The infinite
/// slope of a root would enter the integrator's first Jacobian and hold the soot at 0 for good.
double power(double amount, double trace, double exponent) {
    return std::pow(std::max(amount, trace), exponent) * std::clamp(amount, 0.0, trace) / trace;
}

}  // namespace

TwoEquationModel readTwoEquationModel(std::string_view text, const kinetics::KINDATA& scheme) {
    TwoEquationModel model;
    model.ISC2H2 = IFIND(scheme, "C2H2");
    model.ISO2 = IFIND(scheme, "O2");
    model.ISH2 = IFIND(scheme, "H2");
    model.ISCO = IFIND(scheme, "CO");
    model.ISBENZ = IFIND(scheme, "BENZ");

    records::LineReader lines(text);
    if (!records::readList(lines, model.SFAC1) || !records::readList(lines, model.SFAC2)) {
        const auto isMissing = [](double factor) { return factor < negligible; };
        std::ranges::replace_if(model.SFAC1, isMissing, 1.0);
        std::ranges::replace_if(model.SFAC2, isMissing, 1.0);
    }
    model.SFAC2[coagulation] = 1;  // It has nothing to multiply.
    const auto isAbsurd = [](double factor) { return factor < 0 || factor > 1e30; };
    if (std::ranges::any_of(model.SFAC1, isAbsurd) || std::ranges::any_of(model.SFAC2, isAbsurd)) {
        run::fail("ERROR IN SOOT FILE: a factor must be from 0 to 1E30");
    }
    return model;
}

CarbonAndNumber SOOTEQ(const TwoEquationModel& model, const kinetics::REACSTATE& gas,
                       CarbonAndNumber soot, std::span<double> WDOT) {
    const auto k = [&model, &gas](Step step) {
        return model.SFAC1[step] * preExponentials[step] *
               std::exp(-model.SFAC2[step] * activationTemperatures[step] / gas.T);
    };
    const auto [Y1, Y2] = soot;
    const double rootT = std::sqrt(gas.T);
    const double acetylene = gas.C[model.ISC2H2];
    const double surface =
        power(Y1, traceOfSoot.carbon, twoThirds) * power(Y2, traceOfSoot.number, oneThird);
    const double rootOfSurface =
        power(Y1, traceOfSoot.carbon, oneThird) * power(Y2, traceOfSoot.number, oneSixth);

    const double RA = k(nucleation) * acetylene - k(reverseNucleation) * Y1;
    const double RB = (k(growth) * acetylene - k(reverseGrowth) * Y1) * rootOfSurface;
    const double RD = 0.0133 * k(oxidation) * rootT * gas.C[model.ISO2] * surface;
    const double RE = k(coagulation) * rootT * power(Y1, traceOfSoot.carbon, oneSixth) *
                      power(Y2, traceOfSoot.number, 11.0F / 6);
    const double RF = k(benzeneNucleation) * gas.C[model.ISBENZ];

    WDOT[model.ISC2H2] = -(RA + RB);
    WDOT[model.ISO2] = -0.5 * RD;
    WDOT[model.ISCO] = RD;
    WDOT[model.ISH2] = RA + RB + 3 * RF;
    WDOT[model.ISBENZ] = -RF;
    const double nucleated =
        k(nucleation) * acetylene - k(reverseNucleation) * std::min(Y1, Y2 / fewestParticles);
    return {.carbon = 2 * (RA + RB) - RD + 6 * RF,
            .number = particlesPerAcetylene * nucleated - RE + particlesPerBenzene * RF};
}

}  // namespace soot
