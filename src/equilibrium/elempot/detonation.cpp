// Newton's method on the temperature and volume of the products, until stagnation enthalpy and
// impulse are the same on both sides of the front.
#include "equilibrium/elempot/detonation.h"

#include "equilibrium/elempot/state_iteration.h"

namespace equilibrium {
namespace {

double densityRise(const State& from, const State& to) {
    return 1 / to.VSYS - 1 / from.VSYS;
}

/// (d rho / dP) at constant entropy, from central differences in temperature and in pressure.
double compressibilityOfGas(Mixture& mixture, double T, double P) {
    const double dT = 0.001F * T;
    const double dP = 0.001F * P;
    const State warmer = mixture.SJTP(T + dT, P, Start::restart);
    const State cooler = mixture.SJTP(T - dT, P, Start::restart);
    const State denser = mixture.SJTP(T, P + dP, Start::restart);
    const State thinner = mixture.SJTP(T, P - dP, Start::restart);
    if (warmer.SSYS == cooler.SSYS) throw Failure{};
    const double warming = -(denser.SSYS - thinner.SSYS) / (warmer.SSYS - cooler.SSYS);
    return (densityRise(thinner, denser) + warming * densityRise(cooler, warmer)) / (2 * dP);
}

/// The same from two points of the isentrope, since a phase may come or go along it.
double compressibilityOfPhases(Mixture& mixture, const State& state) {
    const double dP = 0.01F * state.PSYS;
    State given = state;
    given.PSYS = state.PSYS + dP;
    const State denser = SJROPX(mixture, ProblemType::PS, given);
    given.PSYS = state.PSYS - dP;
    given.TSYS = 2 * state.TSYS - denser.TSYS;
    return densityRise(SJROPX(mixture, ProblemType::PS, given), denser) / (2 * dP);
}

/// A trial state of the products, and by how much it misses the conservation laws.
struct Trial {
    State products;
    double soundSpeed = 0;        ///< m/s.
    double frontSpeed = 0;        ///< m/s, from the conservation of mass.
    double enthalpyMismatch = 0;  ///< J/kg.
    double impulseMismatch = 0;   ///< Pa.
};

/// The products at the temperature and volume of `guess`.
Trial SJRCJX(Mixture& mixture, const State& unburned, const State& guess) {
    const State products = SJROPX(mixture, ProblemType::TV, guess);
    const double a = SJRC(mixture, products);
    const double u = a * unburned.VSYS / products.VSYS;
    return {products, a, u, (a * a / 2 + products.HSYS) - (u * u / 2 + unburned.HSYS),
            (a * a / products.VSYS + products.PSYS) - (u * u / unburned.VSYS + unburned.PSYS)};
}

struct Guess {
    State products;
    bool settled = false;  ///< Newton's step to it was negligible even before any limit cut it.
};

/// The next guess: Newton's step from two more trials, 2 % away, within limits.
Guess newtonStep(Mixture& mixture, const State& unburned, const Trial& at) {
    constexpr double tolerance = 1.0e-4F;
    constexpr double difference = 0.02F;
    constexpr double largestChange = 0.2F;
    const State& now = at.products;
    State guess = now;
    guess.TSYS += difference * now.TSYS;
    const Trial warmer = SJRCJX(mixture, unburned, guess);
    guess = now;
    guess.VSYS += difference * now.VSYS;
    const Trial wider = SJRCJX(mixture, unburned, guess);

    // The unknowns are the multiples of these two differences that remove both mismatches.
    const double E = at.enthalpyMismatch;
    const double I = at.impulseMismatch;
    const double ET = warmer.enthalpyMismatch - E;
    const double IT = warmer.impulseMismatch - I;
    const double EV = wider.enthalpyMismatch - E;
    const double IV = wider.impulseMismatch - I;
    const double determinant = ET * IV - IT * EV;
    if (determinant == 0) throw Failure{Status::stalled};
    const double inT = (I * EV - E * IV) / determinant;
    const double inV = (IT * E - ET * I) / determinant;

    const double dP =
        inT * (warmer.products.PSYS - now.PSYS) + inV * (wider.products.PSYS - now.PSYS);
    const double dV = inV * difference * now.VSYS;
    const double room = unburned.VSYS - now.VSYS;
    guess.TSYS = now.TSYS + now.TSYS * limited(inT * difference, largestChange);
    guess.VSYS = now.VSYS + limited(dV, dV < room ? largestChange * now.VSYS : std::abs(room) / 2);
    guess.PSYS = now.PSYS + limitedPressureStep(dP, wider.products.PSYS);
    return {guess, std::max(std::abs(inT), std::abs(inV)) * difference < tolerance};
}

}  // namespace

double SJRC(Mixture& mixture, const State& state) {
    const std::vector<double> SMOLRC = mixture.work.SMOL;
    const auto phases = std::ranges::count_if(mixture.work.PMOL, [](double n) { return n > 0; });
    const double compressibility = phases == 1
                                       ? compressibilityOfGas(mixture, state.TSYS, state.PSYS)
                                       : compressibilityOfPhases(mixture, state);
    if (!(compressibility > 0)) throw Failure{};
    mixture.work.SMOL = SMOLRC;
    mixture.SJTP(state.TSYS, state.PSYS, Start::frozen);
    return std::sqrt(1 / compressibility);
}

Solution SJRCJ(Mixture& mixture, const State& unburned, double TSTART) {
    constexpr int trialLimit = 21;
    const Monitor monitor = mixture.work.monitor;
    if (monitor.MONLEV == Monitor::Level::summary) {
        monitor.summary(" Beginning lengthy detonation calculation.");
        mixture.work.monitor.MONLEV = Monitor::Level::silent;
    }
    Guess guess{
        {.TSYS = TSTART, .PSYS = unburned.PSYS * TSTART / 300, .VSYS = unburned.VSYS / 1.8F}};
    for (int count = 1; count <= trialLimit; ++count) {
        const Trial trial = SJRCJX(mixture, unburned, guess.products);
        monitor.detonationTrial(count, trial.products, trial.enthalpyMismatch,
                                trial.impulseMismatch);
        if (guess.settled) return {Status::ok, trial.products, trial.soundSpeed, trial.frontSpeed};
        guess = newtonStep(mixture, unburned, trial);
    }
    throw Failure{Status::iterationLimit};
}

}  // namespace equilibrium
