// The two-phase simplex on the atom balances. Its first phase starts from one artificial species
// per atom, numbered after the real ones, and drives them out.
#include "equilibrium/elempot/atom_distribution.h"

#include <utility>

#include "equilibrium/elempot/simplex.h"

namespace equilibrium {
namespace {

std::vector<double> speciesCosts(const Work& work, Costs kind) {
    std::vector<double> costs = work.GRT;
    if (kind == Costs::gibbs) return costs;
    double smallestPhase = HUGE;
    for (const double mols : work.PMOL) {
        if (mols > 0) smallestPhase = std::min(smallestPhase, mols);
    }
    for (int k = 0; k < work.NSPEC(); ++k) {
        costs[k] -= std::log(std::max(work.phaseMolsOf(k), smallestPhase));
    }
    return costs;
}

class AtomProgram {
public:
    explicit AtomProgram(Work& work) : work_(work), firstArtificial_(work.NSPEC()) {
        for (const SpeciesStatus status : work.KSTAT) {
            simplex_.mayEnter.push_back(status == SpeciesStatus::free);
        }
        simplex_.values.resize(work.NSPEC());
    }

    Status solve(Costs costs) {
        startFromArtificialSpecies();
        if (const Status status = minimise(); status != Status::ok) return status;
        if (const Status status = dropArtificialSpecies(); status != Status::ok) return status;
        simplex_.costs = speciesCosts(work_, costs);
        if (const Status status = minimise(); status != Status::ok) return status;

        work_.setBaseElements(std::move(baseElements_));
        storeDistribution();
        if (costs == Costs::gibbs) work_.ELPOT = simplex_.multipliers;
        return Status::ok;
    }

    Status insert(int species) {
        simplex_.coefficients = work_.baseAtoms;
        simplex_.costs = work_.GRT;
        simplex_.basic = work_.KBSPEC;
        for (int b = 0; b < work_.NBASE(); ++b) simplex_.values[work_.KBSPEC[b]] = work_.CPOP[b];
        if (!simplex_.solveRates(species)) return Status::stalled;
        if (!pivot(species)) {
            if (!simplex_.solveMultipliers()) return Status::stalled;
            work_.ELPOT = simplex_.multipliers;
        }
        storeDistribution();
        return Status::ok;
    }

private:
    bool isArtificial(int species) const { return species >= firstArtificial_; }

    void startFromArtificialSpecies() {
        const int count = work_.NSPEC() + work_.NATOM();
        simplex_.coefficients.reset(count, work_.NATOM());
        simplex_.costs.resize(count);
        simplex_.mayEnter.resize(count, false);
        for (int k = 0; k < work_.NSPEC(); ++k) {
            std::ranges::copy(work_.NATSP.row(k), simplex_.coefficients.row(k).begin());
            if (work_.KSTAT[k] != SpeciesStatus::excluded) simplex_.mayEnter[k] = true;
        }
        for (int i = 0; i < work_.NATOM(); ++i) {
            simplex_.coefficients(firstArtificial_ + i, i) = 1;
            simplex_.values.push_back(work_.POP[i]);
            simplex_.basic.push_back(firstArtificial_ + i);
        }
    }

    /// One phase. While artificial species exist, the cost is the magnitude of their mols.
    Status minimise() {
        const int passLimit = 2 * (work_.NATOM() + work_.NSPEC());
        for (int pass = 0; pass < passLimit; ++pass) {
            for (int j = firstArtificial_; j < simplex_.coefficients.rows(); ++j) {
                simplex_.costs[j] = simplex_.values[j] < 0 ? -1.0 : 1.0;
            }
            if (!simplex_.solveMultipliers()) return Status::stalled;
            const int entering = simplex_.price();
            if (entering == none) return Status::ok;
            if (!simplex_.solveRates(entering)) return Status::stalled;
            if (!pivot(entering)) return Status::ok;
        }
        work_.monitor.summary("\n Too many passes in SJISMP");
        return Status::stalled;
    }

    /// False when no basic species gives way to the entering one.
    bool pivot(int entering) {
        const Simplex::Leaving leaving = simplex_.ratioTest(firstArtificial_);
        if (leaving.row == none) return false;
        for (int r = 0; r < simplex_.balances(); ++r) {
            double& mols = simplex_.values[simplex_.basic[r]];
            mols = SJURND(mols + leaving.ratio * simplex_.rates[r], std::abs(mols));
        }
        simplex_.exchange(leaving, entering);
        return true;
    }

    /// An artificial species that is basic without mols does not prove its atom dependent: any
    /// species with an entry in its row can take its place, and then the balance is needed.
    bool replaceEmptyArtificial(int row) {
        std::ranges::fill(simplex_.costs, 0.0);
        simplex_.costs[simplex_.basic[row]] = 1;
        if (!simplex_.solveMultipliers()) return false;
        for (int k = 0; k < firstArtificial_; ++k) {
            if (simplex_.mayEnter[k] &&
                cancellingDot(simplex_.coefficients.row(k), simplex_.multipliers) != 0) {
                simplex_.exchange({row, 0.0}, k);
                break;
            }
        }
        return true;
    }

    /// Leaves the program with the real species and the balances of the base elements.
    Status dropArtificialSpecies() {
        for (int r = 0; r < simplex_.balances(); ++r) {
            const int species = simplex_.basic[r];
            if (!isArtificial(species)) continue;
            const double population = std::abs(work_.POP[species - firstArtificial_]);
            if (SJURND(simplex_.values[species], population) != 0) return Status::infeasible;
            if (!replaceEmptyArtificial(r)) return Status::stalled;
        }
        for (int i = 0; i < work_.NATOM(); ++i) {
            if (std::erase(simplex_.basic, firstArtificial_ + i) == 0) baseElements_.push_back(i);
        }
        if (baseElements_.empty()) return Status::infeasible;
        simplex_.coefficients = work_.NATSP.withColumns(baseElements_);
        return Status::ok;
    }

    void storeDistribution() {
        work_.KBSPEC = simplex_.basic;
        for (int k = 0; k < work_.NSPEC(); ++k) {
            work_.SMOL[k] = simplex_.values[k];
            if (work_.KSTAT[k] == SpeciesStatus::excluded) continue;
            work_.KSTAT[k] = simplex_.mayEnter[k] ? SpeciesStatus::free : SpeciesStatus::base;
        }
    }

    Work& work_;
    int firstArtificial_;
    Simplex simplex_;
    std::vector<int> baseElements_;
};

}  // namespace

Status SJISMP(Work& work, Costs costs) {
    return AtomProgram(work).solve(costs);
}

Status insertIntoBase(Work& work, int species) {
    work.dissolvePairs();
    return AtomProgram(work).insert(species);
}

Status SJERB(Work& work) {
    const Distribution before = work.distribution();
    const std::vector<int> JBATSV = work.JBATOM;
    for (int k = 0; k < work.NSPEC(); ++k) {
        if (!work.IPRES(work.IPHSP[k])) work.KSTAT[k] = SpeciesStatus::excluded;
    }
    Status status = SJISMP(work, Costs::gibbsPerPhaseMol);
    if (status == Status::ok && work.JBATOM.size() != JBATSV.size()) status = Status::stalled;

    // The element potentials belong to the old base elements, which serve any base set of the
    // same size.
    work.setBaseElements(JBATSV);
    if (status == Status::ok) {
        for (int k = 0; k < work.NSPEC(); ++k) {
            const bool onlyNow =
                work.KSTAT[k] == SpeciesStatus::excluded && before.KSTAT[k] != work.KSTAT[k];
            if (onlyNow) work.KSTAT[k] = SpeciesStatus::free;
        }
        status = SJICPC(work);
    }
    if (status == Status::ok) return status;
    work.distribution() = before;
    return SJICPC(work) == Status::ok ? status : Status::stalled;
}

}  // namespace equilibrium
