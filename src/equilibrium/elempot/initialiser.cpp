// The initialiser: distributes the atoms, then alternates between improving the base set and
// redistributing the atoms until the estimate repeats itself.
#include "equilibrium/elempot/initialiser.h"

#include "equilibrium/elempot/atom_distribution.h"
#include "equilibrium/elempot/potential_estimate.h"
#include "equilibrium/elempot/redistribution.h"

namespace equilibrium {
namespace {

constexpr std::string_view convergedNote = "\n Initializer distribution converged.";

/// Takes up a new `Distribution`.
Status refresh(Work& work) {
    const Status status = SJICPC(work);
    if (status == Status::ok) SJIPMX(work);
    return status;
}

Status restore(Work& work, const Distribution& saved) {
    work.distribution() = saved;
    return refresh(work);
}

/// Lets candidates into the base set while that helps, and ends on the best estimate seen.
Status improveBaseSet(Work& work, int& rounds) {
    Distribution best;
    double bestFigure = HUGE;
    for (rounds = 1;; ++rounds) {
        Candidate candidate;
        if (const Status status = refresh(work); status != Status::ok) return status;
        const Status estimated = SJIESL(work, candidate);
        if (estimated != Status::ok || candidate.species == none) return estimated;
        if (rounds == 1 || candidate.figure < bestFigure) {
            best = work.distribution();
            bestFigure = candidate.figure;
        }
        if (rounds > work.NBASE()) return restore(work, best);

        const Status inserted = insertIntoBase(work, candidate.species);
        if (inserted != Status::ok) return inserted;
        const bool backAtBest = rounds > 1 && std::ranges::is_permutation(work.KBSPEC, best.KBSPEC);
        if (backAtBest) return restore(work, best);
    }
}

/// Gives the paired species the mol fractions that the potentials ask for; false when there is
/// nothing to redistribute, or no way to.
bool setTargets(Work& work) {
    bool anyPaired = false;
    for (int k = 0; k < work.NSPEC(); ++k) {
        if (work.KSTAT[k] != SpeciesStatus::paired) continue;
        anyPaired = true;
        work.XMOL[k] = SJUEXP(work.logMolFraction(k));
        if (work.XMOL[k] >= 1) {
            work.monitor.targetTooLarge(work.SPECIES[k]);
            return false;
        }
    }
    if (!anyPaired) work.monitor.detail(convergedNote);
    return anyPaired;
}

/// True when the same species take part as before, and the targets are within 20 % of those.
bool SJICKR(const Work& work, const std::vector<SpeciesStatus>& KSTATSV,
            const std::vector<double>& XMOLSV) {
    const auto takesPart = [](SpeciesStatus status) {
        return status != SpeciesStatus::free && status != SpeciesStatus::excluded;
    };
    for (int k = 0; k < work.NSPEC(); ++k) {
        if (takesPart(work.KSTAT[k]) != takesPart(KSTATSV[k])) return false;
        if (work.KSTAT[k] != SpeciesStatus::paired) continue;
        if (work.XMOL[k] == 0) return false;
        const double ratio = std::abs(XMOLSV[k] / work.XMOL[k]);
        if (ratio < 0.8F || ratio > 1.2F) return false;
    }
    return true;
}

/// Takes the distribution of the linear program as far as the redistribution gets.
Status refineDistribution(Work& work) {
    Distribution previous;
    std::vector<SpeciesStatus> KSTATSV;
    std::vector<double> XMOLSV;
    for (int pass = 0; pass <= work.NBASE() * work.NPHASE(); ++pass) {
        int rounds = 0;
        const Status status = improveBaseSet(work, rounds);
        if (status != Status::ok || !setTargets(work)) return status;
        if (pass > 0 && SJICKR(work, KSTATSV, XMOLSV)) {
            work.monitor.detail(convergedNote);
            return rounds == 1 ? Status::ok : restore(work, previous);
        }
        KSTATSV = work.KSTAT;
        XMOLSV = work.XMOL;
        work.monitor.targets(work);
        if (SJISRD(work) != Status::ok) {
            work.monitor.detail("\n Unable to redistribute; attempting solution.");
            return Status::ok;
        }
        previous = work.distribution();
    }
    work.monitor.detail("\n Excessive iterations in initializer; attempting solution.");
    return SJICPC(work);
}

}  // namespace

void excludeSpeciesOfAbsentAtoms(Work& work) {
    std::ranges::fill(work.XMOL, 0.0);
    std::ranges::fill(work.KSTAT, SpeciesStatus::free);
    for (int i = 0; i < work.NATOM(); ++i) {
        // A neutral mixture has no net electrons, but it may well hold ions.
        if (work.POP[i] != 0 || work.ATOM[i] == "E-") continue;
        for (int k = 0; k < work.NSPEC(); ++k) {
            if (work.NATSP(k, i) != 0) work.KSTAT[k] = SpeciesStatus::excluded;
        }
        work.monitor.absentAtom(work, i);
    }
}

Status SJINIT(Work& work) {
    work.monitor.detail("\n Initialization:");
    excludeSpeciesOfAbsentAtoms(work);
    Status status = Status::noEstimate;
    while (status == Status::noEstimate) {  // Each turn has one more species excluded.
        status = SJISMP(work, Costs::gibbs);
        if (status == Status::ok) status = refineDistribution(work);
    }
    if (status != Status::ok) return status;
    work.dissolvePairs();
    work.monitor.baseSet(work);
    return Status::ok;
}

}  // namespace equilibrium
