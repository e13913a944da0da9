// What the caller of the boundary-value solver states: the unknowns, the grid and the settings.
#pragma once

#include <cstddef>
#include <vector>

namespace bvp {

/// The unknowns of F(U) = 0: `SCALRS` scalars, then `COMPS` components at each grid point.
/// The solver improves `U` in place; refining the grid lengthens every vector but `ACTIVE`.
struct Problem {
    int SCALRS = 0;
    int COMPS = 0;
    std::vector<double> X;      ///< Positions of the grid points, increasing.
    std::vector<double> U;      ///< The first guess, in the end the solution.
    std::vector<double> LOWER;  ///< Lower bound of every unknown.
    std::vector<double> UPPER;  ///< Upper bound of every unknown.
    std::vector<bool> ACTIVE;   ///< Per component: the refinement examines it.
    std::vector<bool> MARK;     ///< Set by the solver: the points that the last refinement added.

    int POINTS() const { return static_cast<int>(X.size()); }

    /// Where a component of a grid point lies in `U`.
    std::size_t index(std::size_t point, std::size_t component) const {
        return SCALRS + point * COMPS + component;
    }
};

/// How much a routine prints. The solver's routines run one level below the solver.
struct LEVEL {
    int messages = 0;   ///< 1: one log line per activity; 2 and more: messages.
    int solutions = 0;  ///< 1: the first guess and the final solution; 2 and more: every solution.

    LEVEL below() const { return {messages - 1, solutions - 1}; }
};

/// A correction s is small when |s| <= max(absolute, relative |U|) in every unknown.
struct Tolerance {
    double absolute = 1e-9;
    double relative = 1e-4;
};

struct SearchSettings {
    Tolerance tolerance;
    int retirementAge = 20;  ///< Newton steps after which a Jacobian is replaced.
};

struct TimeStepSettings {
    SearchSettings search;  ///< For the Newton iteration within a time step.
    double TSINIT = 1e-6;   ///< The first step on every grid.
    double TSMIN = 1e-10;
    double TSMAX = 1e-4;
    double TSINC = 2.0;  ///< The step grows by this factor...
    int TSAGE = 50;      ///< ...after this many steps of one size,
    double TSDEC = 2.2;  ///< and shrinks by this factor when it fails.
};

struct RefinementSettings {
    double TOLER0 = 1e-8;  ///< A component whose range is below this is ignored.
    double TOLER1 = 0.1;   ///< Largest change across an interval, as a share of the range.
    double TOLER2 = 0.5;   ///< Largest change of slope at a point, as a share of its range.
    int LIMIT = 300;       ///< Most points added at once.
    int PMAX = 300;        ///< Most points of a grid.
};

struct Settings {
    LEVEL level;
    bool ADAPT = true;  ///< Refine the grid until the solution is resolved.
    int PASSES = 1;     ///< Successful searches on a grid before it is refined.
    int NPRE = 0;       ///< Time steps before the first search; negative: integrate only.
    int NFAIL = 100;    ///< Time steps after a failed search; not positive: give up instead.
    SearchSettings steady;
    TimeStepSettings timeSteps;
    RefinementSettings refinement;
};

}  // namespace bvp
