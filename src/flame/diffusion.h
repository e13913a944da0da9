// Transport coefficients and diffusive fluxes at the midpoints of the grid's intervals.
// Interval j lies between points j and j + 1; its state is the mean of theirs.
#pragma once

#include <span>
#include <vector>

#include "flame/mixture.h"
#include "flame/options.h"
#include "flame/solution.h"
#include "flame/species_table.h"

namespace flame {

class Diffusion {
public:
    Diffusion(Mixture& mixture, const FLAMEOPTS& options, int intervals);

    /// Evaluates the coefficients of interval `j`; only those that the options need.
    void MTRNPR(const Solution& state, int j);

    /// Evaluates the fluxes of interval `j`, given the mole fractions at its ends. They follow
    /// `state`, but use the coefficients that MTRNPR last left.
    void MDIFV(const Solution& state, int j, std::span<const double> XMFM,
               std::span<const double> XMFP);

    /// MTRNPR and then MDIFV, which share the mean state of the interval.
    void evaluate(const Solution& state, int j, std::span<const double> XMFM,
                  std::span<const double> XMFP);

    /// rho Y V of every species, g/(cm2 s).
    std::span<const double> massFluxes(int j) const { return massFluxes_[j]; }

    /// erg/(cm s K)
    double conductivity(int j) const { return COND_[j]; }

private:
    struct Midpoint {
        double temperature;
        double molarMass;
        double density;
    };

    /// Also leaves the mass fractions in `YAV_`.
    Midpoint midpoint(const Solution& state, int j);
    /// Needs the mass fractions of `mid` in `YAV_`, and leaves its mole fractions in `XAV_`.
    void coefficientsAt(int j, const Midpoint& mid);
    void fluxesAt(const Solution& state, int j, const Midpoint& mid, std::span<const double> XMFM,
                  std::span<const double> XMFP);
    void mixtureAveragedCoefficients(int j, const Midpoint& mid);
    /// Evaluates the terms of interval `j` that depend on temperature alone, unless they stand
    /// at `T` already.
    void updateTemperatureTerms(int j, double T);
    void multicomponentCoefficients(int j, const Midpoint& mid);

    Mixture& mixture_;
    const FLAMEOPTS& options_;
    std::span<const double> WT_;
    std::vector<double> COND_;
    SpeciesTable DMIX_;    ///< cm2/s
    SpeciesTable DMULT_;   ///< cm2/s; a matrix per interval, by columns.
    SpeciesTable DTHERM_;  ///< g/(cm s)
    SpeciesTable massFluxes_;
    // The mixture-averaged terms of each interval that depend on its temperature alone (not on the
    // pressure), and that temperature: a perturbation of a mass fraction leaves them as they are.
    std::vector<double> termsTemperature_;  ///< K; NaN until they are first evaluated.
    SpeciesTable resistances_;              ///< 1 / D_ij at one atmosphere, per pair of gases.
    SpeciesTable gasConductivities_;        ///< Per gas, erg/(cm s K).
    std::vector<double> YAV_;
    std::vector<double> XAV_;
};

}  // namespace flame
