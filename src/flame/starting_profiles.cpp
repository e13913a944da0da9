// The first guess of a flame.
#include "flame/starting_profiles.h"

#include <algorithm>
#include <cmath>

#include "flame/anchor.h"
#include "flame/stop.h"
#include "gas/properties.h"

namespace flame {
namespace {

/// What is left of an intermediate's peak at the edges of the mixing zone.
constexpr double shareAtEdges = 0.15F;

std::vector<double> startingGrid(const FLAMEOPTS& options) {
    if (!options.grid.empty()) return options.grid;
    const double spacing = (options.XEND - options.XSTR) / (options.NPTS - 1);
    std::vector<double> grid(options.NPTS);
    for (int j = 0; j < options.NPTS; ++j) grid[j] = options.XSTR + j * spacing;
    return grid;
}

double firstPositionOf(double temperature, const TemperatureProfile& profile) {
    const auto& [TEMPX, TEMPT] = profile;
    const auto reached = std::ranges::find_if(TEMPT, [&](double T) { return T >= temperature; });
    if (reached == TEMPT.end()) stopWithoutAnchor();
    const auto n = reached - TEMPT.begin();
    if (TEMPT[n] == temperature) return TEMPX[n];
    if (n == 0) stopWithoutAnchor();
    return TEMPX[n - 1] +
           (temperature - TEMPT[n - 1]) * (TEMPX[n] - TEMPX[n - 1]) / (TEMPT[n] - TEMPT[n - 1]);
}

/// The guessed fractions at x, in the basis of the input.
void guessComposition(const FLAMEOPTS& options, double x, std::span<double> fractions) {
    const double distance = (x - options.XCEN) / (options.WMIX / 2.0);
    const double bell = std::exp(std::log(shareAtEdges) * distance * distance);
    double rest = 1.0;
    for (const int k : options.intermediates.species) {
        fractions[k] = options.intermediates.values[k] * bell;
        rest -= fractions[k];
    }
    const double burnt = LINWMX(options.WMIX, options.XCEN, x);
    for (const Fractions* list : {&options.reactants, &options.products}) {
        for (const int k : list->species) {
            fractions[k] = rest * ((1.0 - burnt) * options.reactants.values[k] +
                                   burnt * options.products.values[k]);
        }
    }
}

}  // namespace

Solution START(const FLAMEOPTS& options, const gas::WorkArrays& gas) {
    Solution guess(static_cast<int>(gas::CKWT(gas).size()), startingGrid(options));
    if (!options.ISBURNER) {
        anchorAt(guess, firstPositionOf(options.TFIX, options.profile),
                 std::vector<double>(guess.NCOMP()));
    }
    for (int j = 0; j < guess.NPTS(); ++j) {
        guessComposition(options, guess.X[j], guess.Y(j));
        if (options.ISMOLE) gas::CKXTY(guess.Y(j), gas, guess.Y(j));
        guess.T(j) = j == guess.JFIX ? options.TFIX : XTEMP(options.profile, guess.X[j]);
        if (guess.T(j) <= 0.0)
            throw Stop(" ERROR...THE GRID REACHES BEYOND THE GIVEN TEMPERATURES");
    }
    guess.setFlowRate(options.FLRT);
    return guess;
}

double LINWMX(double WMIX, double XCEN, double x) {
    return std::clamp((x - XCEN) / WMIX + 0.5, 0.0, 1.0);
}

std::vector<double> inletMassFractions(const FLAMEOPTS& options, const gas::WorkArrays& gas) {
    std::vector<double> YIN = options.reactants.values;
    if (options.ISMOLE) gas::CKXTY(YIN, gas, YIN);
    return YIN;
}

}  // namespace flame
