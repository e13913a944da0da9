// The strategy of the boundary-value solver, and its log.
#include "bvp/solver.h"

#include <fmt/core.h>

#include <algorithm>
#include <optional>

#include "bvp/newton.h"
#include "bvp/refinement.h"
#include "bvp/time_steps.h"
#include "records/floating_point.h"
#include "records/record.h"

namespace bvp {
namespace {

// Search and time steps can alternate for ever, typically with an unknown pinned at a bound.
constexpr int mostEvolutionsPerGrid = 100;

void checkInput(const Problem& problem, const Settings& settings, const Messages& messages) {
    const LEVEL level = settings.level;
    if (level.messages < level.solutions) {
        messages.fail("ERROR.  THE PRINTING LEVELS ARE NOT ORDERED.",
                      {{level.messages, "LEVEL(1) FOR MESSAGES"},
                       {level.solutions, "LEVEL(2) FOR THE SOLUTION"}});
    }
    if (settings.PASSES <= 0) {
        messages.fail("ERROR.  THE NUMBER OF PASSES MUST BE POSITIVE.",
                      {{settings.PASSES, "PASSES"}});
    }
    const int SCALRS = problem.SCALRS;
    const int COMPS = problem.COMPS;
    const int POINTS = problem.POINTS();
    const int PMAX = settings.refinement.PMAX;
    const std::size_t N = SCALRS + COMPS * POINTS;
    const bool lengthsAgree = problem.U.size() == N && problem.LOWER.size() == N &&
                              problem.UPPER.size() == N && std::ssize(problem.ACTIVE) == COMPS;
    if ((POINTS > 0) != (COMPS > 0) || SCALRS < 0 || POINTS > PMAX || !lengthsAgree) {
        messages.fail("ERROR.  THE NUMBERS OF VARIABLES ARE INCONSISTENT.",
                      {{SCALRS, "SCALARS"},
                       {COMPS, "COMPONENTS"},
                       {POINTS, "POINTS"},
                       {PMAX, "LIMITING NUMBER OF POINTS"}});
    }
    if (COMPS == 0) {
        messages.fail(
            "ERROR.  THE ARRAY DIMENSIONS ARE MUST BE POSITIVE.",
            {{COMPS, "COMPS"}, {PMAX, "PMAX"}, {SCALRS + COMPS * PMAX, "SCALRS + COMPS * PMAX"}});
    }
}

Slot slotOf(Request request) {
    switch (request) {
        case Request::FUNCTN: return Slot::FUNCTN;
        case Request::JACOBN: return Slot::JACOBN;
        case Request::SOLVE: return Slot::SOLVE;
        default: return Slot::OTHER;
    }
}

/// What the solver says about one of its three activities.
struct Activity {
    Slot slot;
    std::string_view name;
    std::string_view purpose;
    std::string_view success;
    std::string_view failure;
};

constexpr Activity searching{Slot::NEWTON, "NEWTON", "SOLVE THE STEADY-STATE PROBLEM",
                             "SOLVED THE STEADY-STATE PROBLEM",
                             "DID NOT SOLVE THE STEADY-STATE PROBLEM"};
constexpr Activity evolving{Slot::TIMSTP, "TIMSTP", "PERFORM A TIME INTEGRATION",
                            "COMPLETED THE TIME INTEGRATION",
                            "DID NOT COMPLETE THE TIME INTEGRATION"};
constexpr Activity refining{Slot::REFINE, "REFINE", "ADAPT THE MESH", "PRODUCED A NEW MESH",
                            "DID NOT PRODUCE A NEW MESH"};

/// One line of the activity log. What an activity does not have stays blank.
struct LogLine {
    std::string_view activity;
    std::string condition{};
    std::string points{};
    std::string steps{};
    std::string jacobians{};
    std::string_view REMARK = " ";
};

std::string count(int number) {
    return records::formatted<"(I4)">(number);
}

}  // namespace

/// One solve, from the first guess to the completion message.
class BVSOLV::Solve {
public:
    Solve(BVSOLV& solver, Problem& problem, const Settings& settings)
        : problem_(problem),
          settings_(settings),
          level_(settings.level),
          exchange_(solver.exchange_),
          messages_(solver.messages_),
          FOUND_(solver.FOUND_),
          work_(solver.clock_, problem.POINTS()),
          routine_(run()) {
        problem_.MARK.assign(problem_.X.size(), false);
        exchange_.TIMDEP = false;
        exchange_.begin(routine_.handle());
        beginGrid();
    }

    Request next() {
        if (pending_ == Request::JACOBN) {
            ++NJACOB_;
            CONDMX_ = std::max(CONDMX_, exchange_.CONDNO);
        }
        if (pending_ != Request::finished) work_.stop(slotOf(pending_));
        pending_ = exchange_.resume();
        if (pending_ != Request::finished) {
            work_.start(slotOf(pending_));
        } else {
            report_ = routine_.result();
        }
        return pending_;
    }

    REPORT report() const { return report_; }
    std::string_view activity() const { return activity_; }

private:
    Routine<REPORT> run() {
        co_await exchange_.ask(Request::SAVE, problem_.U);
        co_await introduce();
        const REPORT report = co_await solveAndRefine();
        work_.stopGrid();
        if (level_.solutions == 1) {
            messages_.say("FINAL SOLUTION:");
            co_await exchange_.ask(Request::SHOW, problem_.U);
        }
        if (level_.messages > 0) {
            work_.print(messages_);
            messages_.announce(completionMessage(report));
        }
        co_return report;
    }

    Routine<REPORT> solveAndRefine() {
        if (settings_.NPRE != 0) {
            co_await evolve(std::abs(settings_.NPRE));
            if (!FOUND_) co_return REPORT::noSolution;
            if (settings_.NPRE < 0) co_return REPORT::SUCCESS;
        }
        for (;;) {
            co_await solveOnGrid();
            if (!FOUND_) co_return REPORT::noSolution;
            if (!settings_.ADAPT) co_return REPORT::SUCCESS;
            const Refinement refinement = co_await refine();
            if (refinement == Refinement::resolved) co_return REPORT::SUCCESS;
            if (refinement == Refinement::noRoom) co_return REPORT::unresolved;
        }
    }

    Routine<void> solveOnGrid() {
        for (int PASS = 1; PASS <= settings_.PASSES;) {
            co_await search();
            if (FOUND_) {
                ++PASS;
                continue;
            }
            if (settings_.NFAIL <= 0 || evolutions_ >= mostEvolutionsPerGrid) co_return;
            co_await evolve(settings_.NFAIL);
            if (!FOUND_) co_return;
        }
    }

    /// A failed search leaves the solution as it was.
    Routine<void> search() {
        begin(searching);
        const std::vector<double> before = problem_.U;
        NEWTON newton(problem_, exchange_, settings_.steady, level_.below(), messages_);
        const Progress progress = co_await newton.search(NEWTON::noStepLimit);
        if (!progress.FOUND()) problem_.U = before;
        co_await conclude(searching, progress.FOUND(), logLine(searching, progress));
    }

    Routine<void> evolve(int NDESIR) {
        begin(evolving);
        ++evolutions_;
        const Progress progress = co_await timeSteps_->integrate(NDESIR);
        co_await conclude(evolving, progress.FOUND(), logLine(evolving, progress));
    }

    Routine<Refinement> refine() {
        begin(refining);
        const Refinement refinement =
            co_await REFINE(problem_, exchange_, settings_.refinement, level_.below(), messages_);
        const bool newGrid = refinement == Refinement::newGrid;
        if (newGrid) {
            work_.stopGrid();
            work_.startGrid(problem_.POINTS());
            beginGrid();
        }
        const LogLine line{.activity = refining.name,
                           .points = count(problem_.POINTS()),
                           .REMARK = newGrid ? " NEW MESH" : "         "};
        co_await conclude(refining, newGrid, line);
        co_return refinement;
    }

    void beginGrid() {
        timeSteps_.emplace(problem_, exchange_, settings_.timeSteps, level_.below(), messages_);
        evolutions_ = 0;
    }

    void begin(const Activity& activity) {
        work_.start(activity.slot);
        activity_ = activity.name;
        NJACOB_ = 0;
        CONDMX_ = 0.0;
        if (level_.messages >= 2) {
            messages_.announce(fmt::format("CALLING {} TO {}.", activity.name, activity.purpose));
        }
    }

    Routine<void> conclude(const Activity& activity, bool found, const LogLine& line) {
        FOUND_ = found;
        if (found) co_await exchange_.ask(Request::SAVE, problem_.U);
        work_.stop(activity.slot);
        if (level_.messages == 1) co_await log(line);
        if (level_.messages >= 2) {
            messages_.announce(
                fmt::format("{} {}.", activity.name, found ? activity.success : activity.failure));
        }
    }

    Routine<void> introduce() {
        if (level_.messages > 0) {
            messages_.say(fmt::format(
                "TWO-POINT BOUNDARY VALUE PROBLEM SOLVER,\nVERSION 1.0,\nDOUBLE PRECISION\n{}",
                settings_.ADAPT ? "PERMIT MESH REFINEMENT" : "DO NOT REFINE THE MESH"));
        }
        if (level_.solutions > 0) {
            messages_.say("INITIAL GUESS:");
            co_await exchange_.ask(Request::SHOW, problem_.U);
        }
        if (level_.messages != 1) co_return;
        messages_.say("LOG OF THE BOUNDARY VALUE PROBLEM SOLVER.");
        messages_.emptyLine();
        messages_.indented("                LOG10   LOG10 MAX   POINTS                    ");
        messages_.indented("             MAX NORM   CONDITION       STEPS                 ");
        messages_.indented(" ACTIVITY    RESIDUAL      NUMBER        JACOBIANS   REMARK   ");
        const LogLine line{.activity = "START", .points = count(problem_.POINTS())};
        co_await log(line);
    }

    LogLine logLine(const Activity& activity, Progress progress) const {
        LogLine line{.activity = activity.name,
                     .condition = CONDMX_ != 0.0 ? LOGSTR(CONDMX_) : "",
                     .steps = count(progress.STEPS),
                     .jacobians = count(NJACOB_)};
        if (progress.outcome != OUTCOM::success) line.REMARK = remarkOn(progress.outcome);
        return line;
    }

    /// After a success the line shows the steady residual, which costs one request.
    Routine<void> log(const LogLine& line) {
        std::string residual;
        if (FOUND_) {
            co_await exchange_.ask(Request::FUNCTN, problem_.U);
            residual = LOGSTR(NORM(exchange_.BUFFER));
        }
        if (line.activity == refining.name) messages_.emptyLine();
        messages_.indented(fmt::format("{:>9}   {:9}   {:9}   {:4} {:4} {:4}   {}", line.activity,
                                       residual, line.condition, line.points, line.steps,
                                       line.jacobians, line.REMARK));
    }

    std::string_view completionMessage(REPORT report) const {
        if (report == REPORT::SUCCESS) return "SUCCESS.  BOUNDARY VALUE PROBLEM SOLVED.";
        if (report == REPORT::unresolved) {
            return "FAILURE.  THE SOLUTION IS NOT RESOLVED TO THE EXTENT\n"
                   "DESIRED BECAUSE THERE IS NO SPACE FOR MORE POINTS.";
        }
        if (work_.GRIDNO() == 1) {
            return "FAILURE.  NO SOLUTION WAS FOUND, NOT EVEN ON THE\nFIRST GRID.";
        }
        return "FAILURE.  A SOLUTION WAS FOUND FOR SOME GRIDS, BUT\nNOT THE LAST.";
    }

    Problem& problem_;
    const Settings settings_;
    const LEVEL level_;
    Exchange& exchange_;
    const Messages& messages_;
    bool& FOUND_;
    WorkReport work_;
    std::optional<TIMSTP> timeSteps_;
    std::string_view activity_;
    int evolutions_ = 0;   ///< On the current grid.
    int NJACOB_ = 0;       ///< Jacobians of the current activity...
    double CONDMX_ = 0.0;  ///< ...and the largest of their condition numbers.
    Request pending_ = Request::finished;
    REPORT report_ = REPORT::noSolution;
    Routine<REPORT> routine_;
};

BVSOLV::BVSOLV(Output output, Clock clock)
    : messages_(output, "BVSOLV"), clock_(std::move(clock)) {}

BVSOLV::~BVSOLV() = default;

void BVSOLV::start(Problem& problem, const Settings& settings) {
    checkInput(problem, settings, messages_);
    solve_ = std::make_unique<Solve>(*this, problem, settings);
}

Request BVSOLV::next() {
    // A wild trial must be rejected, not end the run.
    const records::MaskedFloatingPointFaults masked;
    try {
        return solve_->next();
    } catch (const ERROR&) {
        messages_.say(fmt::format("ERROR.  {} ERRS.", solve_->activity()));
        throw;
    }
}

REPORT BVSOLV::report() const {
    return solve_->report();
}

}  // namespace bvp
