// Element potentials from the mol fractions of the base species and from their competitors.
#include "equilibrium/elempot/potential_estimate.h"

namespace equilibrium {
namespace {

/// The species that weigh most in the conditioned balance of one base element.
struct Competitors {
    int JNEG = none;      ///< The strongest with a negative coefficient.
    int JALT = none;      ///< The strongest in a phase with mols, if it beats the base species.
    double DALT = -HUGE;  ///< ln of the advantage of that one over the base species.
};

Competitors SJIJBZ(const Work& work, int b) {
    const int base = work.KBSPEC[b];
    const double baseMols = work.phaseMolsOf(base);
    Competitors found;
    double strongestNegative = -HUGE;
    double strongest = -HUGE;
    for (int j = 0; j < work.NSPEC(); ++j) {
        const double coefficient = work.conditioned(j, b);
        const bool competes =
            work.KSTAT[j] == SpeciesStatus::free || work.KSTAT[j] == SpeciesStatus::paired;
        if (!competes || coefficient == 0) continue;
        const double mols = work.phaseMolsOf(j);
        const double phaseRatio = mols > 0 && baseMols > 0 ? mols / baseMols : 1.0;
        const double weight = std::log(std::abs(coefficient) * phaseRatio) + work.logMolFraction(j);
        if (coefficient < 0 && weight > strongestNegative) {
            strongestNegative = weight;
            found.JNEG = j;
        }
        if (mols > 0 && weight > strongest) {
            strongest = weight;
            found.JALT = j;
        }
    }
    if (found.JALT != none) found.DALT = SJURND(strongest - work.logMolFraction(base), 1.0);
    if (found.DALT <= 0) found.JALT = none;
    return found;
}

/// Chooses the partner of every base species, or `none`; false when a base species is absent.
bool choosePairs(Work& work, std::vector<int>& KBCAND, Candidate& candidate) {
    candidate = {};
    bool allPresent = true;
    for (int b = 0; b < work.NBASE(); ++b) {
        const auto [JNEG, JALT, DALT] = SJIJBZ(work, b);
        const bool holdsNothing = work.CPOP[b] == 0;
        KBCAND[b] = holdsNothing || JALT == JNEG ? JNEG : none;
        if (holdsNothing && JNEG == none) {
            work.KSTAT[work.KBSPEC[b]] = SpeciesStatus::excluded;
            work.monitor.absentSpecies(work.SPECIES[work.KBSPEC[b]]);
            allPresent = false;
        }
        if (JALT != JNEG && DALT > candidate.figure) candidate = {JALT, DALT};
    }
    return allPresent;
}

/// A partner in a phase without mols takes the place of its base species; true when one did.
bool promotePartnerOfEmptyPhase(Work& work, const std::vector<int>& KBCAND) {
    for (int b = 0; b < work.NBASE(); ++b) {
        const int partner = KBCAND[b];
        if (partner == none || work.phaseMolsOf(partner) > 0) continue;
        if (work.phaseMolsOf(work.KBSPEC[b]) <= 0) continue;
        work.replaceBaseSpecies(b, partner);
        return true;
    }
    return false;
}

/// Row b alone: g/RT + ln x of the base species is the sum of the potentials of its atoms.
void setPlainRows(Work& work) {
    work.linear.reset(work.NBASE());
    for (int b = 0; b < work.NBASE(); ++b) {
        const int base = work.KBSPEC[b];
        std::ranges::copy(work.baseAtoms.row(base), work.linear.AMAT.row(b).begin());
        work.linear.RHS[b] = work.GRT[base];
        if (work.XMOL[base] > 0) work.linear.RHS[b] += std::log(work.XMOL[base]);
    }
}

/// Row b with a partner: the two cancel each other in the conditioned balance.
void setPairedRow(Work& work, int b, int partner) {
    const int base = work.KBSPEC[b];
    const bool samePhase = work.IPHSP[partner] == work.IPHSP[base];
    if (samePhase || work.phaseMolsOf(base) > 0) {
        const double phaseRatio =
            samePhase ? 1.0 : work.phaseMolsOf(partner) / work.phaseMolsOf(base);
        addScaled(work.linear.AMAT.row(b), -1.0, work.baseAtoms.row(partner));
        work.linear.RHS[b] = work.GRT[base] - work.GRT[partner] +
                             std::log(-work.conditioned(partner, b) * phaseRatio);
    }
    if (work.KSTAT[partner] != SpeciesStatus::paired) {
        work.KSTAT[partner] = SpeciesStatus::paired;
        work.KSTAT[base] = SpeciesStatus::displaced;
    }
}

Status solveRows(Work& work) {
    if (!SJULES(work.linear)) return Status::stalled;
    work.ELPOT = work.linear.RHS;
    return Status::ok;
}

}  // namespace

Status SJIESL(Work& work) {
    setPlainRows(work);
    return solveRows(work);
}

Status SJIESL(Work& work, Candidate& candidate) {
    std::vector<int> KBCAND(work.NBASE());
    std::vector<int> previous;
    for (int iteration = 1;; ++iteration) {
        if (!choosePairs(work, KBCAND, candidate)) return Status::noEstimate;
        if (KBCAND == previous || iteration > work.NBASE()) return Status::ok;
        previous = KBCAND;

        work.dissolvePairs();
        if (promotePartnerOfEmptyPhase(work, KBCAND)) {
            const Status status = SJICPC(work);
            return status == Status::ok ? SJIESL(work, candidate) : status;
        }
        setPlainRows(work);
        for (int b = 0; b < work.NBASE(); ++b) {
            if (KBCAND[b] != none) setPairedRow(work, b, KBCAND[b]);
        }
        if (const Status status = solveRows(work); status != Status::ok) return status;
    }
}

}  // namespace equilibrium
