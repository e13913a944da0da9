// The layouts of the solver's commentary.
#include "equilibrium/elempot/monitor.h"

#include "equilibrium/elempot/mixture.h"
#include "equilibrium/elempot/residuals.h"
#include "records/output_file.h"

namespace equilibrium {
namespace {

/// Calls `writeValues(first, count)` below the names of each group of six species.
void forSpeciesInSixes(records::TextFile& out, const Work& work, auto writeValues) {
    for (int first = 0; first < work.NSPEC(); first += 6) {
        const int count = std::min(6, work.NSPEC() - first);
        out.write<"(6X,6(4X,A8))">(std::span(work.SPECIES).subspan(first, count));
        writeValues(first, count);
    }
}

}  // namespace

void Monitor::summary(std::string_view text) const {
    if (MONLEV >= Level::summary) MONUNIT->line(text);
}

void Monitor::detail(std::string_view text) const {
    if (MONLEV >= Level::detail) MONUNIT->line(text);
}

void Monitor::stateTrial(int mode, int trial, const State& state) const {
    if (MONLEV < Level::summary) return;
    MONUNIT->write<"(/,' State iteration: mode',I2,'  trial',I4,'   T, P =',1P,2E15.7)">(
        mode, trial, state.TSYS, state.PSYS);
    MONUNIT->write<"(' V, U, H, S =',1P,4E15.7)">(state.VSYS, state.USYS, state.HSYS, state.SSYS);
}

void Monitor::stateConverged(int mode) const {
    if (MONLEV >= Level::summary) MONUNIT->write<"(' Mode ',I2,' iteration converged.')">(mode);
}

void Monitor::adjustments(std::string_view label, double dT, double dP) const {
    if (MONLEV >= Level::summary) MONUNIT->write<"(A,1P,2E15.7)">(label, dT, dP);
}

void Monitor::detonationTrial(int trial, const State& state, double enthalpyMismatch,
                              double impulseMismatch) const {
    if (MONLEV < Level::summary) return;
    MONUNIT->write<"(/,' C-J detonation trial ',I4,/,' T2, P2, V2 =',1P,3E15.7)">(
        trial, state.TSYS, state.PSYS, state.VSYS);
    MONUNIT->write<"(' stagnation enthalpy mismatch =',1P,E12.4,5X,' impulse mismatch =',E12.4)">(
        enthalpyMismatch, impulseMismatch);
}

void Monitor::absentAtom(const Work& work, int atom) const {
    if (MONLEV < Level::detail) return;
    MONUNIT->write<"(/,' Eliminating species containing absent ',A,' atoms:')">(work.ATOM[atom]);
    for (int k = 0; k < work.NSPEC(); ++k) {
        if (work.NATSP(k, atom) != 0) MONUNIT->write<"(5X,A)">(work.SPECIES[k]);
    }
}

void Monitor::absentSpecies(std::string_view name) const {
    if (MONLEV >= Level::detail) MONUNIT->write<"(/,'  Absent species: ',A)">(name);
}

void Monitor::distribution(const Work& work) const {
    if (MONLEV < Level::detail) return;
    MONUNIT->line("\n Estimated distribution:");
    for (int m = 0; m < work.NPHASE(); ++m) {
        MONUNIT->write<"('   Phase ',I2,' mols =',1P,E12.5)">(m + 1, work.PMOL[m]);
    }
    forSpeciesInSixes(*MONUNIT, work, [&](int first, int count) {
        MONUNIT->write<"('   mols:',1P,6E12.5)">(std::span(work.SMOL).subspan(first, count));
        MONUNIT->write<"('      X:',6E12.5)">(std::span(work.XMOL).subspan(first, count));
    });
}

void Monitor::targets(const Work& work) const {
    if (MONLEV < Level::detail) return;
    for (int k = 0; k < work.NSPEC(); ++k) {
        if (work.KSTAT[k] != SpeciesStatus::paired) continue;
        MONUNIT->write<"(/,' Redistributing atoms seeking mol fraction =',E16.8,' for ',A)">(
            work.XMOL[k], work.SPECIES[k]);
    }
}

void Monitor::targetTooLarge(std::string_view name) const {
    if (MONLEV < Level::detail) return;
    MONUNIT->write<"(/,' Redistribution to x>1 for ',A,' not allowed; attempting solution.')">(
        name);
}

void Monitor::baseSet(const Work& work) const {
    if (MONLEV < Level::detail) return;
    MONUNIT->line("\n Independent species used as basis set:");
    for (const int k : work.KBSPEC) MONUNIT->write<"(5X,A)">(work.SPECIES[k]);
}

void Monitor::problem(const Work& work) const {
    if (MONLEV < Level::detail) return;
    MONUNIT->line("\n Equilibrium solution monitor:\n\n   Atom      mols");
    for (int i = 0; i < work.NATOM(); ++i) {
        MONUNIT->write<"(4X,A,1P,E14.4)">(work.ATOM[i], work.POP[i]);
    }
    MONUNIT->write<"(/,' Species      g/RT  ',20(1X,A2))">(work.ATOM);
    for (int k = 0; k < work.NSPEC(); ++k) {
        auto line = MONUNIT->record<"(1X,A8,F10.3,(20I3))">();
        line << work.SPECIES[k] << work.GRT[k];
        for (const double count : work.NATSP.row(k)) line << std::lround(count);
    }
}

void Monitor::pass(const Work& work, const Residuals& residuals) const {
    if (MONLEV < Level::detail) return;
    MONUNIT->write<"(/,' Equilibrium solution pass ',I3,';   dual function W =',1P,E20.12)">(
        work.NPASS, residuals.WDUAL);
    for (int m = 0; m < work.NPHASE(); ++m) {
        MONUNIT->write<"('   phase ',I2,' mols =',1P,E15.8,';  mol fraction sum Z =',E20.12)">(
            m + 1, work.PMOL[m], residuals.ZSUM[m]);
    }
    for (int b = 0; b < work.NBASE(); ++b) {
        MONUNIT->write<"('   element potential for ',A2,' =',1P,E20.12,A,E11.3)">(
            work.ATOM[work.JBATOM[b]], work.ELPOT[b], "; population error =", residuals.POPERR[b]);
    }
    MONUNIT->write<"('   maximum conditioned population relative error =',1P,E12.4)">(
        residuals.CPERR);
    forSpeciesInSixes(*MONUNIT, work, [&](int first, int count) {
        MONUNIT->write<"('    X:',6E12.5)">(std::span(work.XMOL).subspan(first, count));
    });
}

}  // namespace equilibrium
