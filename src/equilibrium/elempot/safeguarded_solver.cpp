// Minimises W by relaxation and Newton's method on the logarithms of the conditioned balances,
// inside one bracketing search per phase.
#include "equilibrium/elempot/safeguarded_solver.h"

#include <numeric>
#include <utility>

#include "equilibrium/elempot/atom_distribution.h"
#include "equilibrium/elempot/initialiser.h"

namespace equilibrium {
namespace {

constexpr int iterationLimit = 200;
constexpr double balanceTolerance = 1e-11;
constexpr double phaseTolerance = 1e-10;

/// The mols that stand for an absent phase.
const double logNoPhase = -std::log(HUGE);

/// Added to every population, so that a balance that nothing can offset ends with its species
/// here and not at minus infinity.
constexpr double leastPopulation = 1e-250;

/// A sum of positive terms given by their logarithms, with the derivatives of its own logarithm.
class LogSum {
public:
    void reset(double constant, int derivatives) {
        logScale_ = constant > 0 ? std::log(constant) : -HUGE;
        sum_ = constant > 0 ? 1 : 0;
        weightedSlopes_.assign(derivatives, 0.0);
    }

    /// Adds factor exp(exponent), the exponent having these slopes.
    void add(double factor, double exponent, std::span<const double> slopes) {
        if (exponent > logScale_) {
            const double shrink = SJUEXP(logScale_ - exponent);
            sum_ *= shrink;
            for (double& slope : weightedSlopes_) slope *= shrink;
            logScale_ = exponent;
        }
        const double term = factor * SJUEXP(exponent - logScale_);
        sum_ += term;
        addScaled(weightedSlopes_, term, slopes);
    }

    double log() const { return sum_ > 0 ? logScale_ + std::log(sum_) : -HUGE; }
    double slope(int i) const { return weightedSlopes_[i] / sum_; }

private:
    double logScale_ = 0;
    double sum_ = 0;
    std::vector<double> weightedSlopes_;
};

class SafeguardedSolver {
public:
    explicit SafeguardedSolver(Work& work) : work_(work), logMols_(work.NSPEC()) {
        for (int k = 0; k < work.NSPEC(); ++k) {
            if (work.KSTAT[k] != SpeciesStatus::excluded) active_.push_back(k);
        }
        for (const double mols : work.PMOL) {
            logPhaseMols_.push_back(std::log(std::max(mols, 1 / HUGE)));
        }
        logAtoms_ = std::log(std::accumulate(work.POP.begin(), work.POP.end(), 0.0));
    }

    bool solve() {
        if (!settlePhase(work_.NPHASE() - 1)) return false;
        for (int m = 0; m < work_.NPHASE(); ++m) {
            work_.PMOL[m] = logPhaseMols_[m] > logNoPhase ? std::exp(logPhaseMols_[m]) : 0.0;
        }
        for (const int k : active_) work_.XMOL[k] = SJUEXP(work_.logMolFraction(k));
        return true;
    }

private:
    /// Finds the mols of phase m with everything before it settled. The logarithm of its mol
    /// fraction sum falls with that of its mols, at a slope between 0 and -1: the secant is
    /// followed as long as it stays in the bracket and halves the excess.
    bool settlePhase(int m) {
        if (m < 0) return balanceAtoms();
        double& logMols = logPhaseMols_[m];
        double tooFew = -HUGE;
        double tooMany = logAtoms_ + 1;
        double step = 0;
        double lastExcess = HUGE;
        for (int trial = 0; trial < iterationLimit; ++trial) {
            if (!settlePhase(m - 1)) return false;
            const double excess = logMolFractionSum(m);
            if (excess < phaseTolerance && (excess > -phaseTolerance || logMols <= logNoPhase)) {
                return true;
            }
            (excess > 0 ? tooFew : tooMany) = logMols;
            const double slope = step == 0 ? 1 : (lastExcess - excess) / step;
            double next = logMols + excess / std::clamp(slope, 1 / HUGE, 1.0);
            const bool slow = std::abs(excess) > std::abs(lastExcess) / 2 && tooFew > -HUGE;
            if (slow || next <= tooFew || next >= tooMany) next = (tooFew + tooMany) / 2;
            next = std::max(next, logNoPhase);
            step = next - std::exchange(logMols, next);
            lastExcess = excess;
        }
        return false;
    }

    double logMolFractionSum(int m) {
        gains_.reset(0, 0);
        for (const int k : active_) {
            if (work_.IPHSP[k] == m) gains_.add(1, logMols_[k] - logPhaseMols_[m], {});
        }
        return gains_.log();
    }

    /// Finds the potentials for the current phase mols.
    bool balanceAtoms() {
        constexpr double newtonRange = 0.3;
        for (int iteration = 0; iteration < iterationLimit; ++iteration) {
            ++work_.NPASS;
            for (const int k : active_) {
                logMols_[k] = logPhaseMols_[work_.IPHSP[k]] + work_.logMolFraction(k);
            }
            if (!rebaseOnMostAbundant()) return false;
            const double error = loadNewtonSystem();
            if (error < balanceTolerance) return true;
            if (error < newtonRange && SJULES(work_.linear)) {
                for (int b = 0; b < work_.NBASE(); ++b) shift(b, work_.linear.RHS[b]);
            } else {
                for (int b = 0; b < work_.NBASE(); ++b) relax(b);
            }
        }
        return false;
    }

    /// Exchanges base species until no species outweighs one that it is made of.
    bool rebaseOnMostAbundant() {
        for (;;) {
            if (SJICPC(work_) != Status::ok) return false;
            int entering = none;
            int row = none;
            double bestGain = 1;
            for (const int k : active_) {
                for (int b = 0; b < work_.NBASE(); ++b) {
                    const double gain = logMols_[k] - logMols_[work_.KBSPEC[b]];
                    if (gain <= bestGain || work_.conditioned(k, b) == 0) continue;
                    bestGain = gain;
                    entering = k;
                    row = b;
                }
            }
            if (entering == none) return true;
            work_.replaceBaseSpecies(row, entering);
        }
    }

    /// ln of the ratio of the two sides of balance b, were its base species e^`change` times as
    /// abundant. The sides are left in `gains_` and `losses_`.
    double imbalance(int b, double change) {
        gains_.reset(-work_.CPOP[b], work_.NBASE());
        losses_.reset(std::max(work_.CPOP[b], leastPopulation), work_.NBASE());
        for (const int k : active_) {
            const double coefficient = work_.conditioned(k, b);
            if (coefficient == 0) continue;
            LogSum& side = coefficient > 0 ? gains_ : losses_;
            side.add(std::abs(coefficient), logMols_[k] + coefficient * change,
                     work_.conditioned.row(k));
        }
        return gains_.log() - losses_.log();
    }

    /// Of the last `imbalance`, by the logarithm of base species c.
    double imbalanceSlope(int c) const { return gains_.slope(c) - losses_.slope(c); }

    /// Returns the largest imbalance.
    double loadNewtonSystem() {
        work_.linear.reset(work_.NBASE());
        for (int b = 0; b < work_.NBASE(); ++b) {
            work_.linear.RHS[b] = -imbalance(b, 0);
            for (int c = 0; c < work_.NBASE(); ++c) work_.linear.AMAT(b, c) = imbalanceSlope(c);
        }
        return largestMagnitude(work_.linear.RHS);
    }

    /// Newton's step on balance b alone, halved until it is an improvement.
    void relax(int b) {
        constexpr double longestStep = 100;
        const double error = imbalance(b, 0);
        double change = -error / std::max(imbalanceSlope(b), std::abs(error) / longestStep + TOLEQ);
        while (std::abs(change) > TOLEQ && std::abs(imbalance(b, change)) > std::abs(error)) {
            change /= 2;
        }
        shift(b, change);
    }

    /// Multiplies base species b by e^`change` and leaves the other base species as they are.
    void shift(int b, double change) {
        addScaled(work_.ELPOT, change, work_.CBASE.row(b));
        for (const int k : active_) logMols_[k] += change * work_.conditioned(k, b);
    }

    Work& work_;
    std::vector<int> active_;  ///< The species that are not excluded.
    std::vector<double> logMols_;
    std::vector<double> logPhaseMols_;
    double logAtoms_ = 0;  ///< No phase has more mols than there are atoms.
    LogSum gains_;
    LogSum losses_;
};

}  // namespace

Status solveSafeguarded(Work& work, bool fromScratch) {
    work.NPASS = 0;
    if (fromScratch) {
        work.monitor.detail("\n Starting again with the safeguarded method.");
        excludeSpeciesOfAbsentAtoms(work);
        if (const Status status = SJISMP(work, Costs::gibbs); status != Status::ok) return status;
        SJIPMX(work);
    }
    return SafeguardedSolver(work).solve() ? Status::ok : Status::iterationLimit;
}

}  // namespace equilibrium
