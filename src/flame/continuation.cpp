// Adapting a solution to new keywords, and regridding it.
#include "flame/continuation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "flame/anchor.h"
#include "flame/stop.h"

namespace flame {
namespace {

constexpr double smallestExtension = 1e-4F;  ///< Of the hot end, cm.
constexpr double anchorWindow = 2.0;         ///< K

std::vector<double> valuesAt(const Solution& solution, int j) {
    return {solution.at(j).begin(), solution.at(j).end()};
}

void widen(Solution& solution, double XSTR, double XEND) {
    if (XSTR < solution.X.front()) {
        if (solution.NPTS() == NMAX) throw Stop(" ERROR...NEW XSTR NEEDS TOO MANY POINTS");
        solution.insert(0, XSTR, valuesAt(solution, 0));
    }
    if (solution.X.back() + smallestExtension < XEND) {
        if (solution.NPTS() == NMAX) throw Stop(" ERROR...NEW XEND NEEDS TOO MANY POINTS");
        solution.insert(solution.NPTS(), XEND, valuesAt(solution, solution.NPTS() - 1));
    }
}

/// The anchor moves to the last of a run of points that are nearly at its temperature.
void findAnchor(Solution& solution, double& TFIX) {
    for (int j = 1; j < solution.NPTS() - 1; ++j) {
        if (std::abs(solution.T(j) - TFIX) >= anchorWindow) continue;
        solution.JFIX = j;
        TFIX = solution.T(j);
    }
    if (!solution.JFIX) solution.JFIX = pointNearestTemperature(solution, TFIX);
}

/// The weight from the first point to each point, about 1 at the last.
std::vector<double> cumulativeWeights(const Solution& solution, double PCAD, double RGTC) {
    const std::vector<double>& X = solution.X;
    const int intervals = solution.NPTS() - 1;
    const auto slope = [&](int j) {
        return (solution.T(j + 1) - solution.T(j)) / (X[j + 1] - X[j]);
    };
    std::vector<double> rise(intervals), bend(intervals);
    for (int j = 0; j < intervals; ++j) {
        rise[j] = std::abs(solution.T(j + 1) - solution.T(j));
        if (j + 1 < intervals) bend[j] = std::abs(slope(j + 1) - slope(j));
    }

    const auto perUnit = [](double share, const std::vector<double>& parts) {
        if (share == 0.0) return 0.0;
        const double total = std::accumulate(parts.begin(), parts.end(), 0.0);
        if (total == 0.0) throw Stop(" ERROR...CANNOT REGRID ON A STRAIGHT TEMPERATURE PROFILE");
        return share / total;
    };
    const double gradientShare = PCAD * RGTC / (RGTC + 1.0);
    const double perLength = (1.0 - PCAD) / (X.back() - X.front());
    const double perRise = perUnit(gradientShare, rise);
    const double perBend = perUnit(PCAD - gradientShare, bend);

    std::vector<double> weights{0.0};
    for (int j = 0; j < intervals; ++j) {
        weights.push_back(weights.back() + perLength * (X[j + 1] - X[j]) + perRise * rise[j] +
                          perBend * bend[j]);
    }
    return weights;
}

/// The interval of an increasing table that holds a value, and how far into it the value lies.
struct Place {
    int interval;
    double share;
};

Place locate(const std::vector<double>& table, double value) {
    const auto right = std::lower_bound(table.begin() + 1, table.end() - 1, value);
    return {static_cast<int>(right - table.begin()) - 1,
            (value - right[-1]) / (right[0] - right[-1])};
}

}  // namespace

void RESTRT(Solution& solution, FLAMEOPTS& options) {
    widen(solution, options.XSTR, options.XEND);
    if (!options.ISBURNER) options.FLRT = solution.M(0);
    solution.setFlowRate(options.FLRT);
    if (!options.USTGON) options.profile = temperaturesOf(solution);
    if (!options.ISBURNER) findAnchor(solution, options.TFIX);
}

void PRREGD(Solution& solution, FLAMEOPTS& options, int ITHIRD, records::TextFile& output) {
    output.list("REGRIDDING FROM ", solution.NPTS(), " TO ", options.JJRG, " POINTS");
    const std::optional<int> anchor = pointAtTemperature(solution, options.TFIX);
    if (!options.ISBURNER && !anchor) {
        output.list(" CANNOT FIND FIXED TEMPERATURE IN REGRID...REGRID FAILS ");
        return;
    }
    Solution coarse = REGRID(solution, options.JJRG, options.PCAD, options.RGTC);
    if (!options.ISBURNER) {
        coarse.JFIX = pointAtTemperature(coarse, options.TFIX);
        if (!coarse.JFIX) anchorAt(coarse, solution.X[*anchor], valuesAt(solution, *anchor));
        coarse.T(*coarse.JFIX) = options.TFIX;
    }
    if (options.SPOS > 0.0) coarse.floorMassFractions(options.SPOS, ITHIRD);
    solution = std::move(coarse);
    options.profile = temperaturesOf(solution);
}

Solution REGRID(const Solution& solution, int points, double PCAD, double RGTC) {
    const std::vector<double>& X = solution.X;
    const std::vector<double> weights = cumulativeWeights(solution, PCAD, RGTC);
    std::vector<double> grid{X.front()};
    for (int k = 1; k < points - 1; ++k) {
        const auto [j, share] = locate(weights, weights.back() * k / (points - 1));
        grid.push_back(std::lerp(X[j], X[j + 1], share));
    }
    grid.push_back(X.back());
    return INTPL8(solution, grid);
}

Solution INTPL8(const Solution& solution, const std::vector<double>& grid) {
    Solution moved(solution.KK, grid);
    for (int k = 0; k < moved.NPTS(); ++k) {
        const auto [j, share] = locate(solution.X, grid[k]);
        for (int n = 0; n < moved.NCOMP(); ++n) {
            moved.at(k)[n] = std::lerp(solution.at(j)[n], solution.at(j + 1)[n], share);
        }
    }
    return moved;
}

}  // namespace flame
