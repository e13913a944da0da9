// Production rates of several states of one temperature, evaluated side by side.
#pragma once

#include <cstddef>
#include <vector>

#include "kinetics/kernels.h"
#include "kinetics/rates.h"

namespace kinetics {

/// Up to stateLanes states, one per lane, that share their rate constants: the perturbed states of
/// a Jacobian by differences, for one. Each lane's rates come out bit for bit as VELREZ without
/// multipliers gives them for its state alone, at a fraction of the cost, for the lanes share the
/// walk through the scheme.
class RateLanes {
public:
    static constexpr std::size_t width = stateLanes;

    explicit RateLanes(const KINDATA& scheme);

    /// Whether the scheme's rates can be evaluated so; those with templates cannot.
    static bool accepts(const KINDATA& scheme);

    std::size_t loaded() const { return loaded_; }
    bool full() const { return loaded_ == width; }

    /// Takes `state` into the next lane, and does to it what VELREZ does before its reactions.
    void load(const KINDATA& scheme, REACSTATE& state, const RateConstants& constants,
              Deficits deficits);

    /// The rates of the states loaded, which must share `constants`; then the lanes are free to
    /// load again, and the results stay until the next evaluation.
    void evaluate(const KINDATA& scheme, const RateConstants& constants, Deficits deficits);

    /// Leaves in `state`, refreshed again to the state of `lane`, what VELREZ would leave there:
    /// the concentrations set to at least 0 and `WDOT`, and also `RR` if `withRates`.
    void unload(std::size_t lane, REACSTATE& state, bool withRates) const;

private:
    std::size_t factorCount_ = 0;
    std::size_t loaded_ = 0;
    std::vector<double> FINIB_;    // Per lane.
    std::vector<double> factors_;  // Per factor, lane by lane; likewise the next two.
    std::vector<double> RR_;
    std::vector<double> WDOT_;
};

}  // namespace kinetics
