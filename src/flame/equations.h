// The discretised equations of the premixed flame on one grid.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "flame/diffusion.h"
#include "flame/mixture.h"
#include "flame/options.h"
#include "flame/solution.h"
#include "flame/species_table.h"
#include "kinetics/flame_rates.h"

namespace flame {

/// A backward-Euler step of `DT` seconds from `SOLD`.
struct TimeStep {
    const Solution& SOLD;
    double DT;
};

/// What the transport coefficients do when a point is perturbed.
enum class Coefficients { held, updated };

/// With the flow rate M = rho u A constant along the stream tube,
///
///     M Y_k' + (rho A Y_k V_k)' - A w_k W_k = 0,
///     M T' - (A lambda T')' / cp + (A / cp) (sum rho Y_k V_k cp_k T' + sum w_k h_k) = 0,
///
/// with the inflow's fluxes given at the first point and no gradients at the last.
///
/// The equations stand at one state, whose terms they keep point by point and interval by
/// interval. So a change at one point costs the work of one point.
class Equations {
public:
    /// On the grid of `solution`, and at that state.
    Equations(Mixture& mixture, FLAMEOPTS options, Solution solution);
    Equations(const Equations&) = delete;
    Equations& operator=(const Equations&) = delete;

    const Solution& state() const { return state_; }
    int ITHIRD() const { return mixture_.scheme.ITHIRD; }

    /// Moves to the unknowns `S`. Free of cost if the equations already stand there.
    void moveTo(std::span<const double> S);

    /// Evaluates the chemistry anew, after a change of the gas's enthalpies or with one
    /// multiplier for the rate of each reaction.
    void updateChemistry(std::span<const double> RATEMULT = {});

    /// The residuals of all points; those of the steady equations without `step`.
    void FUN(const std::optional<TimeStep>& step, std::span<double> F) const;

    /// The residuals of point `j`, which depend on it and its two neighbours.
    void residualsAt(int j, const std::optional<TimeStep>& step, std::span<double> F) const;

    /// Prepares for the temperature columns of `perturb`: evaluates together the rates of all
    /// interior points with the temperature raised by its entry of `steps` (one per point). They
    /// hold until the equations move or their chemistry is updated.
    void prepareRaisedTemperatures(std::span<const double> steps);

    /// Prepares for `perturb` at point `j`: evaluates together its rates and those of all states
    /// that raise one of its mass fractions by its entry of `steps` (one per unknown of the
    /// point), or at least keeps the rate constants of its temperature.
    void preparePerturbations(int j, std::span<const double> steps);

    /// Replaces the unknowns of point `j`. The last call for a point must put its values back.
    /// If they are those of the point with unknown `raised` raised by its step, the rates come from
    /// preparePerturbations.
    void perturb(int j, std::span<const double> unknowns, Coefficients coefficients,
                 std::optional<int> raised = std::nullopt);

private:
    /// A derivative at a point, from the differences across the intervals on its two sides.
    struct Derivative {
        double left = 0;
        double right = 0;

        double of(double before, double here, double after) const {
            return left * (here - before) + right * (after - here);
        }
    };

    /// What the grid fixes at an interior point.
    struct Stencil {
        Derivative central;
        Derivative convective;
        double perWidth = 0;  ///< 1 / the distance between the midpoints on its two sides.
        double meanArea = 0;  ///< Of those midpoints.
        double area = 0;      ///< At the point itself.
    };

    bool isInterior(int j) const { return j > 0 && j < state_.NPTS() - 1; }
    void layOutGrid();
    void evaluateTerms();
    void evaluateComposition(int j);
    void evaluateThermodynamics(int j);
    void evaluateRates(int j, std::span<const double> RATEMULT, kinetics::CacheUse cacheUse);
    void evaluateAllRates(std::span<const double> RATEMULT);
    void evaluateFluxes(int interval, Coefficients coefficients);

    void inflowRows(std::span<double> F) const;
    void speciesRows(int j, std::span<double> F) const;
    double energyRow(int j) const;
    double flowRateRow(int j) const;
    void addTimeDerivatives(int j, const TimeStep& step, std::span<double> F) const;
    void outflowRows(std::span<double> F) const;
    void closeSum(int j, std::span<double> F) const;

    Mixture& mixture_;
    FLAMEOPTS options_;
    Solution state_;
    std::span<const double> WT_;
    std::vector<double> YIN_;
    int closingSpecies_;  ///< Without the correction velocity it makes the fractions sum to 1.

    std::vector<double> midpointAreas_;
    std::vector<Stencil> stencils_;
    std::vector<double> givenTemperatures_;

    Diffusion diffusion_;
    SpeciesTable moleFractions_;
    SpeciesTable WDOT_;                    ///< Production rates before `GFAC`, mol/(cm3 s).
    SpeciesTable HK_;                      ///< Enthalpies, erg/mol.
    SpeciesTable CPK_;                     ///< Specific heats, erg/(g K).
    kinetics::CKWYPSAV rateCache_;         ///< One slot, for the point being perturbed.
    std::vector<double> meanMolarMasses_;  ///< g/mol, from the mole fractions' evaluation.

    kinetics::FlameRateLanes lanes_;
    std::vector<kinetics::RateConstants> pointConstants_;
    SpeciesTable perturbedRates_;  ///< Per mass fraction raised at the prepared point.
    std::vector<double> unperturbedRates_;
    std::optional<int> preparedPoint_;
    std::vector<std::optional<double>> raisedTemperatures_;  ///< K; per point, once prepared.
    SpeciesTable raisedTemperatureRates_;
    std::vector<kinetics::RateConstants> raisedTemperatureConstants_;  ///< Per lane.
    std::vector<double> raisedFractions_;
};

}  // namespace flame
