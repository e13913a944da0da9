// States the flame to the boundary-value solver, and serves that solver's requests.
#include "flame/pass.h"

#include <algorithm>
#include <optional>

#include "flame/equations.h"
#include "flame/jacobian.h"
#include "flame/solution_tables.h"
#include "flame/stop.h"

namespace flame {
namespace {

constexpr double smallestSignificantRange = 1e-8F;

/// One digit sets both levels, up to 2; two digits set that of messages and that of solutions.
bvp::LEVEL printLevels(int PRNT) {
    if (PRNT < 10) return {std::min(PRNT, 2), std::min(PRNT, 2)};
    return {std::max(PRNT / 10, PRNT % 10), PRNT % 10};
}

bvp::Settings settingsOf(const FLAMEOPTS& options, Grid grid) {
    return {.level = printLevels(options.PRNT),
            .ADAPT = grid == Grid::refined,
            .NPRE = options.ISTP,
            .NFAIL = options.NTIME1,
            .steady = {{options.ATOL, options.RTOL}, options.NJAC},
            .timeSteps = {.search = {{options.ATIM, options.RTIM}, options.TJAC},
                          .TSINIT = options.DTTIME1,
                          .TSMIN = options.DTMN,
                          .TSMAX = options.DTMX,
                          .TSINC = options.UFAC,
                          .TSAGE = options.IRET,
                          .TSDEC = options.DFAC},
            .refinement = {.TOLER0 = smallestSignificantRange,
                           .TOLER1 = options.GRAD,
                           .TOLER2 = options.CURV,
                           .LIMIT = options.NADP,
                           .PMAX = NMAX}};
}

/// The same temperature, mass fraction and flow rate at every point of the grid.
Solution uniform(const Solution& shape, double T, double Y, double M) {
    Solution values(shape.KK, shape.X);
    std::ranges::fill(values.S, Y);
    for (int j = 0; j < values.NPTS(); ++j) values.T(j) = T;
    values.setFlowRate(M);
    return values;
}

bvp::Problem problemOf(const Solution& solution, const FLAMEOPTS& options, int ITHIRD) {
    Solution lower = uniform(solution, lowestTemperature, options.SFLR, lowestFlowRate);
    for (int j = 0; j < lower.NPTS(); ++j) lower.Y(j)[ITHIRD] = std::min(options.SFLR, 0.0);
    std::vector<bool> active(solution.NCOMP(), true);
    active[solution.NT] = options.ENERGYON;
    active[solution.NM()] = false;
    return {.COMPS = solution.NCOMP(),
            .X = solution.X,
            .U = solution.S,
            .LOWER = lower.S,
            .UPPER = uniform(solution, highestTemperature, highestMassFraction, highestFlowRate).S,
            .ACTIVE = active,
            .MARK = {}};
}

class Pass {
public:
    Pass(Mixture& mixture, const FLAMEOPTS& options, const Solution& start, Solver& solver,
         records::TextFile& output)
        : mixture_(mixture),
          options_(options),
          exchange_(solver.bvsolv.exchange()),
          ABAND_(solver.ABAND),
          output_(output),
          problem_(problemOf(start, options, mixture.scheme.ITHIRD)),
          KK_(start.KK) {
        if (start.JFIX) XFIX_ = start.X[*start.JFIX];
        equations_.emplace(mixture, options, start);
    }

    bvp::Problem& problem() { return problem_; }

    void serve(bvp::Request request) {
        switch (request) {
            case bvp::Request::FUNCTN: return evaluateResiduals();
            case bvp::Request::JACOBN: return factorJacobian();
            case bvp::Request::SOLVE: return lu::DGBSL(ABAND_, exchange_.BUFFER);
            case bvp::Request::STORE: return storeTimeLevel();
            case bvp::Request::SHOW: return show();
            case bvp::Request::UPDATE: return adoptNewGrid();
            case bvp::Request::SAVE: return output_.flush();  // A long solve can be watched.
            case bvp::Request::finished: return;
        }
    }

    /// The unknowns `S` on the solver's grid. Refinement moves no point, so the anchor is found
    /// again by its exact position.
    Solution onGrid(const std::vector<double>& S) const {
        Solution solution(KK_, problem_.X);
        solution.S = S;
        if (XFIX_) solution.JFIX = std::ranges::find(solution.X, *XFIX_) - solution.X.begin();
        return solution;
    }

private:
    std::optional<TimeStep> timeStep() const {
        if (!exchange_.TIMDEP) return std::nullopt;
        return TimeStep{SOLD_, exchange_.TSNOW};
    }

    void evaluateResiduals() {
        equations_->moveTo(exchange_.BUFFER);
        equations_->FUN(timeStep(), exchange_.BUFFER);
    }

    void factorJacobian() {
        equations_->moveTo(exchange_.BUFFER);
        JACOB2(*equations_, timeStep(), Coefficients::held, ABAND_, jacobianWork_);
        conditionWork_.resize(ABAND_.n);
        const double reciprocalCondition = lu::DGBCO(ABAND_, conditionWork_);
        if (!(reciprocalCondition > 0.0)) throw Stop(" FATAL ERROR, SINGULAR JACOBIAN ");
        exchange_.CONDNO = 1.0 / reciprocalCondition;
    }

    void storeTimeLevel() {
        SOLD_ = onGrid(exchange_.BUFFER);
        if (options_.SPOS >= 0.0) SOLD_.floorMassFractions(options_.SPOS, mixture_.scheme.ITHIRD);
    }

    void show() { PRINT(onGrid(exchange_.BUFFER), options_, mixture_.gas, output_); }

    void adoptNewGrid() {
        Solution solution = onGrid(exchange_.BUFFER);
        if (!options_.ENERGYON) {
            for (int j = 0; j < solution.NPTS(); ++j) {
                solution.T(j) = XTEMP(options_.profile, solution.X[j]);
            }
        }
        solution.setFlowRate(solution.M(0));
        exchange_.BUFFER = solution.S;
        equations_.emplace(mixture_, options_, std::move(solution));
    }

    Mixture& mixture_;
    const FLAMEOPTS& options_;
    bvp::Exchange& exchange_;
    lu::BandMatrix& ABAND_;
    JacobianWork jacobianWork_;
    std::vector<double> conditionWork_;  ///< For the condition estimate.
    records::TextFile& output_;
    bvp::Problem problem_;
    int KK_;
    std::optional<double> XFIX_;
    std::optional<Equations> equations_;  ///< Of the current grid.
    Solution SOLD_;
};

}  // namespace

bvp::REPORT solvePass(Solver& solver, Mixture& mixture, const FLAMEOPTS& options, Grid grid,
                      Solution& solution, records::TextFile& output) {
    Pass pass(mixture, options, solution, solver, output);
    solver.bvsolv.start(pass.problem(), settingsOf(options, grid));
    for (bvp::Request request; (request = solver.bvsolv.next()) != bvp::Request::finished;) {
        pass.serve(request);
    }
    solution = pass.onGrid(pass.problem().U);
    return solver.bvsolv.report();
}

}  // namespace flame
