// A flame on its grid: temperature, mass fractions and mass flow rate at every point.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace flame {

/// The most points that a grid, and the most pairs that a temperature profile, may have.
inline constexpr int NMAX = 300;

/// The solver's bounds on the temperature, K, on the mass flow rate, g/(cm2 s), and on a fraction.
inline constexpr double lowestTemperature = 50.0;
inline constexpr double highestTemperature = 6000.0;
inline constexpr double lowestFlowRate = 1e-10;
inline constexpr double highestFlowRate = 1e4;
inline constexpr double highestMassFraction = 10.0;

/// The order of the unknowns of one grid point, and of its equations.
struct FLAMESLOTS {
    static constexpr int NT = 0;  ///< Temperature, K.
    static constexpr int NY = 1;  ///< The first of the mass fractions, in the scheme's order.
    int KK = 0;                   ///< Number of species, THIRD included.

    /// Mass flow rate through the stream tube, g/(cm2 s): the mass flux where its area is 1.
    int NM() const { return NY + KK; }
    int NCOMP() const { return KK + 2; }
};

struct Solution : FLAMESLOTS {
    std::vector<double> X;    ///< Positions, cm, increasing.
    std::vector<double> S;    ///< `NCOMP()` unknowns per point.
    std::optional<int> JFIX;  ///< The interior point at which a free flame is anchored.

    Solution() = default;

    /// All zeros on the given grid.
    Solution(int speciesCount, std::vector<double> grid);

    int NPTS() const { return static_cast<int>(X.size()); }

    std::span<double> at(int j) { return std::span(S).subspan(j * NCOMP(), NCOMP()); }
    std::span<const double> at(int j) const { return std::span(S).subspan(j * NCOMP(), NCOMP()); }
    double& T(int j) { return at(j)[NT]; }
    double T(int j) const { return at(j)[NT]; }
    std::span<double> Y(int j) { return at(j).subspan(NY, KK); }
    std::span<const double> Y(int j) const { return at(j).subspan(NY, KK); }
    double& M(int j) { return at(j)[NM()]; }
    double M(int j) const { return at(j)[NM()]; }

    /// Adds a point, which becomes point `j`. The anchor stays with the point that it was at.
    void insert(int j, double position, std::vector<double> values);

    void setFlowRate(double flowRate);

    /// Raises the mass fractions that lie below `floor` to it; THIRD's slot stays empty.
    void floorMassFractions(double floor, int ITHIRD);
};

}  // namespace flame
