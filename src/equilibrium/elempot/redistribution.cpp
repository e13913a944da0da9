// Redistribution of the atoms. The variable of a paired species is its shortfall d = x N - n from
// its target, N being the mols of its phase; that of any other entry is its mols. The mols of the
// paired species are linear in these variables, and their sum is maximised.
#include "equilibrium/elempot/redistribution.h"

#include "equilibrium/elempot/simplex.h"

namespace equilibrium {
namespace {

/// A species that takes part, and whether its variable is basic.
struct Entry {
    int species = none;
    bool basic = false;
};

/// The paired species first, then the base species, then the paired ones that were set aside.
struct EntryList {
    std::vector<Entry> entries;
    int paired = 0;
};

class Attempt {
public:
    Attempt(const Work& work, const EntryList& list)
        : work_(work),
          list_(list),
          count_(static_cast<int>(list.entries.size())),
          mols_(list.entries.size()) {}

    bool solve() {
        if (!expressPairedMols()) return false;
        setUpProgram();
        if (simplex_.balances() != work_.NBASE() || !maximise()) return false;
        for (int m = 0; m < count_; ++m) {
            list_.entries[m].basic = !simplex_.mayEnter[m];
            mols_[m] = m < list_.paired ? cancellingDot(pairedMols_.row(m), simplex_.values)
                                        : simplex_.values[m];
        }
        return true;
    }

    /// The entries with the paired species of empty phases moved to the end.
    EntryList withEmptyPhasesSetAside() const {
        EntryList next;
        std::vector<Entry> aside;
        for (int m = 0; m < count_; ++m) {
            const bool isPaired = m < list_.paired;
            const bool setAside = isPaired && phaseIsEmpty(phaseOf(m));
            (setAside ? aside : next.entries).push_back(list_.entries[m]);
            if (isPaired && !setAside) ++next.paired;
        }
        next.entries.insert(next.entries.end(), aside.begin(), aside.end());
        return next;
    }

    void store(Work& work) const {
        std::ranges::fill(work.SMOL, 0.0);
        std::ranges::fill(work.PMOL, 0.0);
        work.KBSPEC.clear();
        for (int m = 0; m < count_; ++m) {
            const auto [species, basic] = list_.entries[m];
            work.SMOL[species] = mols_[m];
            work.PMOL[phaseOf(m)] += mols_[m];
            work.KSTAT[species] = basic ? SpeciesStatus::base : SpeciesStatus::free;
            if (basic) work.KBSPEC.push_back(species);
        }
    }

private:
    int speciesOf(int entry) const { return list_.entries[entry].species; }
    int phaseOf(int entry) const { return work_.IPHSP[speciesOf(entry)]; }

    bool phaseIsEmpty(int phase) const {
        for (int m = 0; m < count_; ++m) {
            if (phaseOf(m) == phase && mols_[m] != 0) return false;
        }
        return true;
    }

    /// What one mol of entry m adds to the target x N of paired entry i.
    double share(int i, int m) const {
        return phaseOf(i) == phaseOf(m) ? work_.XMOL[speciesOf(i)] : 0.0;
    }

    /// Solves D n = d + E m for the paired mols n, with D = share - 1 and E = -share.
    bool expressPairedMols() {
        const int paired = list_.paired;
        Matrix D(paired, paired);
        for (int i = 0; i < paired; ++i) {
            for (int l = 0; l < paired; ++l) D(i, l) = share(i, l) - (i == l ? 1.0 : 0.0);
        }
        Matrix inverse;
        if (!invert(D, inverse, simplex_.linear)) return false;
        pairedMols_.reset(paired, count_);
        for (int i = 0; i < paired; ++i) {
            for (int q = 0; q < paired; ++q) {
                pairedMols_(i, q) = inverse(i, q);
                for (int m = paired; m < count_; ++m) {
                    pairedMols_(i, m) -= inverse(i, q) * share(q, m);
                }
            }
        }
        return true;
    }

    void setUpProgram() {
        simplex_.coefficients.reset(count_, work_.NBASE());
        simplex_.costs.resize(count_);
        simplex_.values.resize(count_);
        for (int m = 0; m < count_; ++m) {
            const std::span<double> RDCOEF = simplex_.coefficients.row(m);
            for (int i = 0; i < list_.paired; ++i) {
                simplex_.costs[m] -= pairedMols_(i, m);
                addScaled(RDCOEF, pairedMols_(i, m), work_.conditioned.row(speciesOf(i)));
            }
            const int species = speciesOf(m);
            if (m < list_.paired) {
                simplex_.values[m] = work_.XMOL[species] * work_.phaseMolsOf(species);
            } else {
                addScaled(RDCOEF, 1.0, work_.conditioned.row(species));
            }
            simplex_.mayEnter.push_back(!list_.entries[m].basic);
            if (list_.entries[m].basic) simplex_.basic.push_back(m);
        }
        for (int b = 0; b < work_.NBASE(); ++b) simplex_.values[list_.paired + b] = work_.CPOP[b];
    }

    bool maximise() {
        for (int pass = 0; pass < 2 * count_; ++pass) {
            if (!simplex_.solveMultipliers()) return false;
            const int entering = simplex_.price();
            if (entering == none) return true;
            if (!simplex_.solveRates(entering)) return false;
            const Simplex::Leaving leaving = simplex_.ratioTest(count_);
            if (leaving.row == none) return true;
            simplex_.exchange(leaving, entering);
            if (!solveBasicValues()) return false;
            repairResiduals(leaving.row);
        }
        work_.monitor.summary("\n Too many passes in SJISRD");
        return false;
    }

    /// A value that would change its sign stops at zero.
    bool solveBasicValues() {
        simplex_.loadBalances();
        simplex_.linear.RHS = work_.CPOP;
        if (!SJULES(simplex_.linear)) return false;
        for (int r = 0; r < simplex_.balances(); ++r) {
            double& value = simplex_.values[simplex_.basic[r]];
            const double solved = simplex_.linear.RHS[r];
            value = value >= 0 ? std::max(solved, 0.0) : std::min(solved, 0.0);
        }
        return true;
    }

    double relativeResidual(int balance) const {
        CancellingSum residual;
        residual.add(work_.CPOP[balance]);
        for (const int m : simplex_.basic) {
            residual.add(-simplex_.coefficients(m, balance) * simplex_.values[m]);
        }
        return residual.largestTerm == 0 ? 0.0 : std::abs(residual.sum) / residual.largestTerm;
    }

    /// When a balance is off, gives up the best-kept one that can be spared and solves the others.
    void repairResiduals(int enteredRow) {
        std::vector<double> RDVEC(simplex_.balances());
        for (int c = 0; c < simplex_.balances(); ++c) RDVEC[c] = relativeResidual(c);
        if (largestMagnitude(RDVEC) <= 10 * TOLEQ) return;
        for (auto best = std::ranges::min_element(RDVEC); *best < HUGE;
             best = std::ranges::min_element(RDVEC)) {
            if (solveWithout(static_cast<int>(best - RDVEC.begin()), enteredRow)) return;
            *best = HUGE;
        }
    }

    /// Solves the balances with `dropped` replaced by: the entered variable keeps its value.
    bool solveWithout(int dropped, int enteredRow) {
        LinearSystem& system = simplex_.linear;
        simplex_.loadBalances();
        system.RHS = work_.CPOP;
        std::ranges::fill(system.AMAT.row(dropped), 0.0);
        system.AMAT(dropped, enteredRow) = 1;
        system.RHS[dropped] = simplex_.values[simplex_.basic[enteredRow]];
        if (!SJULES(system)) return false;
        for (int r = 0; r < simplex_.balances(); ++r) {
            simplex_.values[simplex_.basic[r]] = system.RHS[r];
        }
        return true;
    }

    const Work& work_;
    EntryList list_;
    int count_;
    Matrix pairedMols_;  ///< Mols of each paired species per unit of each variable.
    Simplex simplex_;
    std::vector<double> mols_;
};

EntryList listEntries(const Work& work) {
    EntryList list;
    for (int k = 0; k < work.NSPEC(); ++k) {
        if (work.KSTAT[k] == SpeciesStatus::paired) list.entries.push_back({k, true});
    }
    list.paired = static_cast<int>(list.entries.size());
    for (const int k : work.KBSPEC) {
        list.entries.push_back({k, work.KSTAT[k] == SpeciesStatus::base});
    }
    return list;
}

}  // namespace

Status SJISRD(Work& work) {
    const EntryList list = listEntries(work);
    Attempt first(work, list);
    if (!first.solve()) return Status::stalled;

    const EntryList reduced = first.withEmptyPhasesSetAside();
    if (reduced.paired == list.paired || reduced.paired == 0) {
        first.store(work);
        return Status::ok;
    }
    Attempt second(work, reduced);
    if (!second.solve()) return Status::stalled;
    second.store(work);
    return Status::ok;
}

}  // namespace equilibrium
