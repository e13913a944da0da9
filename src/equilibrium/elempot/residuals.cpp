// Mol fractions, phase sums and atom balances of one pass.
#include "equilibrium/elempot/residuals.h"

#include <utility>

namespace equilibrium {
namespace {

/// One atom balance, summed phase by phase.
class Balance {
public:
    explicit Balance(double population) { error_.add(-population); }

    void addSpecies(double atomsPerPhaseMol) { phase_.add(atomsPerPhaseMol); }

    /// Returns the atoms per mol of the phase whose species were just added.
    double closePhase(double mols) {
        error_.sum += phase_.sum * mols;
        SJUMAX(phase_.largestTerm * mols, error_.largestTerm);
        return std::exchange(phase_, {}).value();
    }

    double error() const { return error_.sum; }
    double relativeError() const {
        return error_.largestTerm == 0 ? 0.0 : error_.sum / error_.largestTerm;
    }

private:
    CancellingSum phase_;
    CancellingSum error_;
};

}  // namespace

void Residuals::evaluate(Work& work) {
    sumMolFractions(work);
    POPERR.resize(work.NBASE());
    CPOPERR.resize(work.NBASE());
    SUMPH.reset(work.NPHASE(), work.NBASE());
    CSUMPH.reset(work.NPHASE(), work.NBASE());
    HMAT.reset(work.NBASE(), work.NBASE());
    PERR = CPERR = 0;
    for (int b = 0; b < work.NBASE(); ++b) sumBalance(work, b);
}

void Residuals::sumMolFractions(Work& work) {
    ZSUM.assign(work.NPHASE(), 0.0);
    for (int k = 0; k < work.NSPEC(); ++k) {
        if (work.KSTAT[k] == SpeciesStatus::excluded) continue;
        work.XMOL[k] = SJUEXP(work.logMolFraction(k));
        ZSUM[work.IPHSP[k]] += work.XMOL[k];
    }
    ZERR = 0;
    for (int m = 0; m < work.NPHASE(); ++m) {
        if (work.IPRES(m) || ZSUM[m] > 1) SJUMAX(ZSUM[m] - 1, ZERR);
    }
    WDUAL = dot(work.PMOL, ZSUM);
    for (int b = 0; b < work.NBASE(); ++b) WDUAL -= work.ELPOT[b] * work.POP[work.JBATOM[b]];
}

void Residuals::sumBalance(const Work& work, int b) {
    Balance plain(work.POP[work.JBATOM[b]]);
    Balance conditioned(work.CPOP[b]);
    for (int m = 0, k = 0; m < work.NPHASE(); ++m) {
        for (; k < work.NSPEC() && work.IPHSP[k] == m; ++k) {
            if (work.XMOL[k] == 0) continue;
            plain.addSpecies(work.baseAtoms(k, b) * work.XMOL[k]);
            const double term = work.conditioned(k, b) * work.XMOL[k];
            if (term == 0) continue;
            conditioned.addSpecies(term);
            addScaled(HMAT.row(b), term * work.PMOL[m], work.baseAtoms.row(k));
        }
        SUMPH(m, b) = plain.closePhase(work.PMOL[m]);
        CSUMPH(m, b) = conditioned.closePhase(work.PMOL[m]);
    }
    POPERR[b] = plain.error();
    CPOPERR[b] = conditioned.error();
    SJUMAX(plain.relativeError(), PERR);
    SJUMAX(conditioned.relativeError(), CPERR);
}

void SJECKA(Work& work) {
    for (int b = 0; b < work.NBASE(); ++b) {
        const std::span<double> row = work.linear.AMAT.row(b);
        if (largestMagnitude(row) != 0) continue;
        std::ranges::copy(work.baseAtoms.row(work.KBSPEC[b]), row.begin());
        work.linear.RHS[b] = 0;
    }
}

}  // namespace equilibrium
