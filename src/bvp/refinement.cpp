// Adaptive refinement of the grid.
#include "bvp/refinement.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace bvp {
namespace {

/// An interval shorter than this share of the domain is never halved.
constexpr double shortestInterval = 1e-9;

void checkInput(const Problem& problem, const RefinementSettings& settings,
                const Messages& messages) {
    const std::vector<double>& X = problem.X;
    if (X.size() < 2) {
        messages.fail("ERROR.  THE MESH MUST HAVE AT LEAST TWO POINTS.",
                      {{problem.POINTS(), "POINTS"}});
    }
    if (std::adjacent_find(X.begin(), X.end(), std::greater_equal()) != X.end()) {
        messages.fail("ERROR.  THE MESH POINTS ARE NOT ORDERED.");
    }
    if (!(settings.TOLER0 >= 0.0 && settings.TOLER1 > 0.0 && settings.TOLER2 > 0.0)) {
        messages.fail("ERROR.  THE TOLERANCES OF THE REFINEMENT MUST BE POSITIVE.");
    }
    if (settings.LIMIT < 0) {
        messages.fail("ERROR.  THE LIMIT ON NEW POINTS MUST NOT BE NEGATIVE.",
                      {{settings.LIMIT, "LIMIT"}});
    }
}

/// The range of the values, or 0 when it is too small to matter.
double significantRange(const std::vector<double>& values, double TOLER0) {
    const auto [lowest, highest] = std::ranges::minmax(values);
    const double range = highest - lowest;
    return range > TOLER0 * std::max({1.0, std::abs(lowest), std::abs(highest)}) ? range : 0.0;
}

/// Raises the weight of each interval to the factor by which `u` exceeds the tolerances there.
void weigh(const std::vector<double>& u, const std::vector<double>& X,
           const RefinementSettings& settings, std::vector<double>& weights) {
    const double range = significantRange(u, settings.TOLER0);
    if (range == 0.0) return;
    std::vector<double> slopes(weights.size());
    for (std::size_t j = 0; j < slopes.size(); ++j) {
        slopes[j] = (u[j + 1] - u[j]) / (X[j + 1] - X[j]);
        weights[j] = std::max(weights[j], std::abs(u[j + 1] - u[j]) / (settings.TOLER1 * range));
    }
    const double slopeRange = significantRange(slopes, settings.TOLER0);
    if (slopeRange == 0.0) return;
    for (std::size_t j = 0; j + 1 < slopes.size(); ++j) {
        const double bend = std::abs(slopes[j + 1] - slopes[j]) / (settings.TOLER2 * slopeRange);
        weights[j] = std::max(weights[j], bend);
        weights[j + 1] = std::max(weights[j + 1], bend);
    }
}

/// The intervals that want a point, the heaviest first and the leftmost among equals.
std::vector<std::size_t> intervalsToHalve(const Problem& problem,
                                          const RefinementSettings& settings) {
    const std::vector<double>& X = problem.X;
    std::vector<double> weights(X.size() - 1);
    std::vector<double> u(X.size());
    for (int component = 0; component < problem.COMPS; ++component) {
        if (!problem.ACTIVE[component]) continue;
        for (std::size_t j = 0; j < u.size(); ++j) u[j] = problem.U[problem.index(j, component)];
        weigh(u, X, settings, weights);
    }
    std::vector<std::size_t> intervals;
    const double shortest = shortestInterval * (X.back() - X.front());
    for (std::size_t j = 0; j < weights.size(); ++j) {
        if (weights[j] > 1.0 && X[j + 1] - X[j] > shortest) intervals.push_back(j);
    }
    std::ranges::stable_sort(intervals, std::greater(), [&](std::size_t j) { return weights[j]; });
    return intervals;
}

/// Inserts, before the `width` values from `right` on, their means with the `width` before them.
void insertMeans(std::vector<double>& values, std::size_t right, std::size_t width) {
    values.insert(values.begin() + right, width, 0.0);
    for (std::size_t i = right; i < right + width; ++i) {
        values[i] = 0.5 * (values[i - width] + values[i + width]);
    }
}

void halve(Problem& problem, std::vector<std::size_t> intervals) {
    problem.MARK.assign(problem.X.size(), false);
    std::ranges::sort(intervals, std::greater());
    for (const std::size_t interval : intervals) {
        const std::size_t point = interval + 1;
        insertMeans(problem.X, point, 1);
        problem.MARK.insert(problem.MARK.begin() + point, true);
        for (std::vector<double>* values : {&problem.U, &problem.LOWER, &problem.UPPER}) {
            insertMeans(*values, problem.index(point, 0), problem.COMPS);
        }
    }
}

}  // namespace

Routine<Refinement> REFINE(Problem& problem, Exchange& exchange, RefinementSettings settings,
                           LEVEL level, Messages messages) {
    messages = messages.of("REFINE");
    checkInput(problem, settings, messages);
    std::vector<std::size_t> intervals = intervalsToHalve(problem, settings);
    const int wanted = static_cast<int>(intervals.size());
    const int added = std::min({wanted, settings.LIMIT, settings.PMAX - problem.POINTS()});
    if (level.messages > 0) {
        messages.say(fmt::format("{} OF {} INTERVALS WANT A POINT, AND {} GET ONE.", wanted,
                                 problem.POINTS() - 1, added));
    }
    if (wanted == 0) co_return Refinement::resolved;
    if (added == 0) co_return Refinement::noRoom;

    intervals.resize(added);
    halve(problem, intervals);
    co_await exchange.ask(Request::UPDATE, problem.U);
    std::copy(exchange.BUFFER.begin() + problem.SCALRS, exchange.BUFFER.end(),
              problem.U.begin() + problem.SCALRS);
    if (level.solutions > 0) co_await exchange.ask(Request::SHOW, problem.U);
    co_return Refinement::newGrid;
}

}  // namespace bvp
