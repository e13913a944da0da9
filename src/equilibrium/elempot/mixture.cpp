// Gibbs functions of the species, the solve at one temperature and pressure, and the mixture's
// properties per unit mass.
#include "equilibrium/elempot/mixture.h"

#include <numeric>
#include <utility>

#include "equilibrium/elempot/safeguarded_solver.h"
#include "equilibrium/elempot/solver.h"

namespace equilibrium {
namespace {

constexpr double CALJ = 4.184F;     // J/cal
constexpr double PATM = 101325.0;   // Pa/atm
constexpr double RCAL = 1.987165F;  // cal/(mol K)

void requirePositive(double value) {
    if (!std::isnormal(value) || value < 0) throw Failure{};
}

}  // namespace

Mixture::Mixture(ChemicalSystem system, std::vector<SpeciesConstants> species, ThermoTable table,
                 Monitor monitor)
    : work(std::move(system), monitor),
      species_(std::move(species)),
      table_(std::move(table)),
      TPHASE(work.NPHASE()),
      entries_(work.NSPEC()),
      pure_(work.NSPEC()) {}

State Mixture::SJTP(double T, double P, Start start) {
    for (int m = 0; m < work.NPHASE(); ++m) setPhaseTemperature(m, T);
    SJTPRP(P);
    if (frozen || start == Start::frozen) {
        SJIPMX(work);
    } else {
        const bool near = std::abs(T - last_.TSYS) <= 50 && std::abs(P - last_.PSYS) <= 0.5 * P;
        const bool wanted = start == Start::restart || (start == Start::restartIfNear && near);
        // A base species that has underflowed says nothing about its potential.
        const auto isLost = [this](int k) { return work.XMOL[k] == 0; };
        equilibrate(!wanted || last_.TSYS == 0 || std::ranges::any_of(work.KBSPEC, isLost));
    }
    last_ = properties(T, P);
    return last_;
}

State Mixture::SJTP(std::span<const double> phaseTemperatures, double P) {
    for (int m = 0; m < work.NPHASE(); ++m) setPhaseTemperature(m, phaseTemperatures[m]);
    SJTPRP(P);
    SJIPMX(work);
    return properties(HUGE, P);
}

std::vector<double> Mixture::YMASS() const {
    std::vector<double> masses = work.SMOL;
    for (int k = 0; k < work.NSPEC(); ++k) masses[k] *= species_[k].WMOLS;
    const double total = std::accumulate(masses.begin(), masses.end(), 0.0);
    for (double& mass : masses) mass /= total;
    return masses;
}

void Mixture::setPhaseTemperature(int phase, double T) {
    requirePositive(T);
    if (std::exchange(TPHASE[phase], T) == T) return;
    for (int k = 0; k < work.NSPEC(); ++k) {
        if (work.IPHSP[k] == phase) entries_[k] = table_(k, T);
    }
}

void Mixture::SJTPRP(double P) {
    requirePositive(P);
    const double pressureEntropy = RCAL * std::log(P / PATM);
    for (int k = 0; k < work.NSPEC(); ++k) {
        const double T = TPHASE[work.IPHSP[k]];
        const auto [H298, WMOLS, DENSP] = species_[k];
        const auto [DHSP, S0SP] = entries_[k];
        PureProperties& pure = pure_[k];
        if (DENSP == 0) {
            pure = {H298 + DHSP, S0SP - pressureEntropy, RCAL * CALJ * T / P};
        } else {
            const double compression = (P - PATM) * 1.0e-9F * WMOLS / (DENSP * CALJ);
            pure = {H298 + DHSP + compression, S0SP, WMOLS * 1.0e-6F / DENSP};
        }
        work.GRT[k] = (1000 * pure.enthalpy - pure.entropy * T) / (RCAL * T);
        if (!std::isfinite(work.GRT[k])) throw Failure{};
    }
}

/// A mixture that has once needed the safeguarded method stays with it, since the states of one
/// run are alike.
void Mixture::equilibrate(bool fromScratch) {
    Status status = Status::ok;
    const auto succeeds = [&](Status outcome) {
        NPASSTOT += work.NPASS;
        status = outcome;
        return status == Status::ok;
    };
    if (safeguarded_) {
        if (succeeds(solveSafeguarded(work, false))) return;
    } else if ((!fromScratch && succeeds(SJEQLB(work, false))) || succeeds(SJEQLB(work, true))) {
        return;
    }
    safeguarded_ = true;
    if (!succeeds(solveSafeguarded(work, true))) throw Failure{status};
}

State Mixture::properties(double T, double P) {
    double mass = 0;
    PureProperties total;
    for (int k = 0; k < work.NSPEC(); ++k) {
        const double x = work.XMOL[k];
        const double mols = work.SMOL[k] = x * work.phaseMolsOf(k);
        const double mixing = x > 1 / HUGE ? -RCAL * std::log(x) : 0.0;
        mass += mols * species_[k].WMOLS;
        total.enthalpy += mols * pure_[k].enthalpy;
        total.entropy += mols * (pure_[k].entropy + mixing);
        total.volume += mols * pure_[k].volume;
    }
    const double mols = std::accumulate(work.PMOL.begin(), work.PMOL.end(), 0.0);
    if (!(mass > 0 && mols > 0)) throw Failure{};

    State state{.TSYS = T, .PSYS = P};
    state.VSYS = total.volume * 1000 / mass;
    state.HSYS = total.enthalpy * CALJ * 1.0e6 / mass;
    state.USYS = state.HSYS - P * state.VSYS;
    state.SSYS = total.entropy * CALJ * 1000 / mass;
    state.WSYS = mass / mols;
    return state;
}

}  // namespace equilibrium
