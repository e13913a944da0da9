// The solver of two-point boundary-value problems: Newton search, time steps when the search
// fails, and refinement of the grid once it succeeds.
#pragma once

#include <memory>

#include "bvp/exchange.h"
#include "bvp/messages.h"
#include "bvp/problem.h"
#include "bvp/work_report.h"

namespace bvp {

enum class REPORT {
    SUCCESS,
    noSolution,  ///< The search failed, and time steps failed too or did not help.
    unresolved,  ///< Solved, on a grid that wants more points than it may have.
};

/// The solver owns the strategy; its caller owns the equations and the linear algebra:
///
///     solver.start(problem, settings);
///     for (Request request; (request = solver.next()) != Request::finished;) {
///         serve(request, solver.exchange());
///     }
///
/// Bad input throws `ERROR`; failing to find a solution is an outcome.
class BVSOLV {
public:
    explicit BVSOLV(Output output, Clock clock = CPUTIM);
    ~BVSOLV();
    BVSOLV(const BVSOLV&) = delete;
    BVSOLV& operator=(const BVSOLV&) = delete;

    /// Begins a solve. The caller must leave `problem` alone until the solve has finished.
    void start(Problem& problem, const Settings& settings);

    /// Works on until the caller is needed.
    Request next();

    Exchange& exchange() { return exchange_; }

    /// The outcome of a finished solve.
    REPORT report() const;

private:
    class Solve;

    Messages messages_;
    Clock clock_;
    Exchange exchange_;
    bool FOUND_ = false;  ///< The latest activity, of this solve or an earlier one, succeeded.
    std::unique_ptr<Solve> solve_;
};

}  // namespace bvp
