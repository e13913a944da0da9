// Upkeep of the solver's state: phase amounts and the conditioning of the atom balances.
#include "equilibrium/elempot/work.h"

#include <utility>

namespace equilibrium {

Work::Work(ChemicalSystem system, Monitor reports)
    : ChemicalSystem(std::move(system)),
      POP(NATOM()),
      GRT(NSPEC()),
      XMOL(NSPEC()),
      PMOL(NPHASE()),
      monitor(reports) {
    KSTAT.resize(NSPEC(), SpeciesStatus::free);
    SMOL = feed;
    for (int k = 0; k < NSPEC(); ++k) addScaled(POP, feed[k], NATSP.row(k));
}

void Work::setBaseElements(std::vector<int> atoms) {
    JBATOM = std::move(atoms);
    KBSPLD.clear();
    baseAtoms = NATSP.withColumns(JBATOM);
}

void Work::replaceBaseSpecies(int b, int species) {
    KSTAT[species] = SpeciesStatus::base;
    KSTAT[std::exchange(KBSPEC[b], species)] = SpeciesStatus::free;
}

void Work::dissolvePairs() {
    std::ranges::replace(KSTAT, SpeciesStatus::paired, SpeciesStatus::free);
    std::ranges::replace(KSTAT, SpeciesStatus::displaced, SpeciesStatus::base);
}

void SJIPMX(Work& work) {
    std::ranges::fill(work.PMOL, 0.0);
    for (int k = 0; k < work.NSPEC(); ++k) work.PMOL[work.IPHSP[k]] += work.SMOL[k];
    for (int k = 0; k < work.NSPEC(); ++k) {
        const double phaseMols = work.phaseMolsOf(k);
        work.XMOL[k] = phaseMols == 0 ? 0.0 : work.SMOL[k] / phaseMols;
    }
    work.monitor.distribution(work);
}

Status SJICPC(Work& work) {
    if (work.KBSPLD == work.KBSPEC) return Status::ok;
    work.KBSPLD.clear();

    const int order = work.NBASE();
    Matrix atomsOfBase(order, order);
    for (int l = 0; l < order; ++l) {
        for (int b = 0; b < order; ++b) atomsOfBase(l, b) = work.baseAtoms(work.KBSPEC[b], l);
    }
    if (!invert(atomsOfBase, work.CBASE, work.linear)) return Status::stalled;

    work.CPOP.resize(order);
    work.conditioned.reset(work.NSPEC(), order);
    for (int b = 0; b < order; ++b) {
        for (int k = 0; k < work.NSPEC(); ++k) {
            work.conditioned(k, b) = cancellingDot(work.CBASE.row(b), work.baseAtoms.row(k));
        }
        for (int c = 0; c < order; ++c) work.conditioned(work.KBSPEC[c], b) = b == c ? 1.0 : 0.0;

        // Summed over the feed, where a trace is still apart from the major species; in `POP` it
        // may already have been rounded away.
        CancellingSum population;
        for (int k = 0; k < work.NSPEC(); ++k)
            population.add(work.conditioned(k, b) * work.feed[k]);
        work.CPOP[b] = population.value();
    }
    work.KBSPLD = work.KBSPEC;
    return Status::ok;
}

}  // namespace equilibrium
