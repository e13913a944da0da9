// The linear systems of multicomponent transport, after Dixon-Lewis, for one state at a time.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "lu/lapack.h"
#include "lu/padded_matrix.h"
#include "transport/fits.h"

namespace transport {

/// The equations, and the names L00 to L22, are set out in docs/transport.md.
///
/// Only the gases that are present enter the matrices. Those at the trace fraction change nothing
/// for the others, and their own coefficients are the limits for a vanishing fraction. Most of a
/// large scheme is absent from most mixtures, and the cost goes with the cube of the rest.
class MulticomponentSystem {
public:
    /// Fits the ratios of collision integrals of every pair.
    explicit MulticomponentSystem(const Fits& fits);

    /// Takes the temperature and the positive mole fraction of each gas; free if they are
    /// unchanged.
    void setState(double T, std::span<const double> x);

    /// Writes D(k, l), cm2/s, for all species at the pressure P.
    void diffusionCoefficients(double P, lu::MatrixView D);

    /// Writes DT, g/(cm s), for all species and returns the conductivity, erg/(cm s K), given the
    /// specific heats of all species, erg/(g K). `cp` and `DT` may be the same array.
    double thermalCoefficients(std::span<const double> cp, std::span<double> DT);

private:
    /// For each power of ln T, the coefficients of ln(T / (p D)), A*, B* and C*.
    using PairFit = std::array<std::array<double, 4>, 4>;

    void orderGases();
    void evaluatePairs();
    void invertDiffusionBlock();
    void extendInverseToAbsentGases();
    void evaluateInternalEnergies(std::span<const double> cp);
    void assembleThermalColumn(int j);
    void assembleThermalBlocks();
    void solveForHeatFlux();

    const Gas& gasAt(int i) const { return gases_[order_[i]]; }

    int speciesCount_;
    std::vector<Gas> gases_;
    std::vector<double> inverseMolarMass_;  ///< Per species; 0 if it is no gas.
    std::vector<PairFit> pairFits_;

    double T_ = 0;
    std::vector<double> fractions_;  ///< As given. Everything below follows `order_`.
    std::vector<int> order_;         ///< The gases present, then the absent ones.
    std::vector<int> slots_;         ///< Their indices among all species.
    int present_ = 0;
    std::vector<double> x_;
    std::vector<double> W_;
    double meanMolarMass_ = 0;

    lu::PaddedMatrix resistance_;  ///< T / (p D_ij) of the gases present.
    lu::PaddedMatrix aStar_, bStar_, cStar_;
    lu::PaddedMatrix inverse_;  ///< Of -(25/16) L00, in its symmetric form.

    lu::PaddedMatrix absentResistance_;      ///< X_j T / (p D_ij) of absent i and present j.
    lu::PaddedMatrix absentInverse_;         ///< Those rows of the inverse.
    std::vector<double> mobility_;           ///< 1 / the sum of a row of `absentResistance_`.
    std::vector<double> relativeMass_;       ///< W / mean W of the absent gases.
    std::vector<double> mobilityBySpecies_;  ///< 0 for all but the absent gases.

    std::vector<double> internalHeat_;  ///< c_int / R
    std::vector<double> relaxation_;    ///< c_rot / (R Zrot)
    std::vector<double> exchange_;      ///< c_rot / (c_int Zrot)
    lu::PaddedMatrix l10_, l11_, l12_;
    lu::PaddedMatrix partnerSums_;
    std::vector<double> minusInverseL22_;  ///< 0 for an atom.
    lu::PaddedMatrix reducedL10_;          ///< L10 (-L00)^-1
    lu::PaddedMatrix reducedL12_;          ///< L12 (-L22)^-1
    std::vector<double> a1_;
    lu::LapackSolver lapack_;
};

}  // namespace transport
