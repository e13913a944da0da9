// Pseudo time stepping.
#include "bvp/time_steps.h"

#include <fmt/core.h>

#include <algorithm>

namespace bvp {
namespace {

constexpr int mostNewtonSteps = 100;
constexpr double steadyResidual = 1e-10;

}  // namespace

TIMSTP::TIMSTP(Problem& problem, Exchange& exchange, const TimeStepSettings& settings, LEVEL level,
               const Messages& messages)
    : problem_(problem),
      exchange_(exchange),
      settings_(settings),
      level_(level),
      messages_(messages.of("TIMSTP")) {
    exchange_.TSNOW = settings.TSINIT;
}

void TIMSTP::checkInput(int NDESIR) const {
    const int JAGETD = settings_.search.retirementAge;
    if (NDESIR <= 0 || settings_.TSAGE <= 0 || JAGETD <= 0) {
        messages_.fail("ERROR.  THE NUMBER OF STEPS AND THE RETIREMENT AGES MUST BE POSITIVE.",
                       {{NDESIR, "STEPS"},
                        {settings_.TSAGE, "RETIREMENT AGE OF THE STEP SIZE"},
                        {JAGETD, "RETIREMENT AGE OF THE JACOBIAN"}});
    }
    if (!(exchange_.TSNOW > 0.0 && settings_.TSMIN > 0.0)) {
        messages_.fail("ERROR.  THE TIME STEP AND ITS LOWER LIMIT MUST BE POSITIVE.");
    }
    if (!(settings_.TSMIN <= settings_.TSMAX)) {
        messages_.fail("ERROR.  THE LIMITS OF THE TIME STEP ARE NOT ORDERED.");
    }
    if (!(settings_.TSINC >= 1.0 && settings_.TSDEC > 1.0)) {
        messages_.fail(
            "ERROR.  THE FACTOR THAT INCREASES THE TIME STEP MUST BE AT\n"
            "LEAST 1, AND THE ONE THAT DECREASES IT ABOVE 1.");
    }
}

Routine<Progress> TIMSTP::integrate(int NDESIR) {
    checkInput(NDESIR);
    if (level_.messages > 0) {
        messages_.say("INTEGRATE IN TIME.");
        messages_.emptyLine();
        messages_.indented("  STEP   LOG10 SIZE   NEWTON STEPS   REMARK");
    }
    NEWTON newton(problem_, exchange_, settings_.search, level_.below(), messages_);
    Progress progress;
    for (; progress.STEPS < NDESIR; ++progress.STEPS) {
        progress.outcome = co_await step(newton);
        if (!progress.FOUND()) co_return progress;
    }
    co_await exchange_.ask(Request::FUNCTN, problem_.U);
    if (NORM(exchange_.BUFFER) <= steadyResidual) progress.outcome = OUTCOM::steadyState;
    if (level_.solutions > 0) co_await exchange_.ask(Request::SHOW, problem_.U);
    co_return progress;
}

/// One time step, shortened until it succeeds or can be shortened no more.
Routine<OUTCOM> TIMSTP::step(NEWTON& newton) {
    const double& TSNOW = exchange_.TSNOW;
    if (held_ >= settings_.TSAGE && TSNOW < settings_.TSMAX) {
        resize(std::min(TSNOW * settings_.TSINC, settings_.TSMAX), newton);
    }
    previous_ = problem_.U;
    for (;;) {
        exchange_.TIMDEP = true;
        co_await exchange_.ask(Request::STORE, previous_);
        const Progress search = co_await newton.search(mostNewtonSteps);
        exchange_.TIMDEP = false;
        if (level_.messages > 0) {
            messages_.indented(fmt::format("{:6}    {}{:15}   {}", STEPNO_ + 1, LOGSTR(TSNOW),
                                           search.STEPS, remarkOn(search.outcome)));
        }
        if (search.FOUND()) break;

        problem_.U = previous_;
        if (TSNOW <= settings_.TSMIN) co_return search.outcome;
        resize(std::max(TSNOW / settings_.TSDEC, settings_.TSMIN), newton);
    }
    ++STEPNO_;
    ++held_;
    co_return OUTCOM::success;
}

void TIMSTP::resize(double size, NEWTON& newton) {
    exchange_.TSNOW = size;
    held_ = 0;
    newton.discardJacobian();
}

}  // namespace bvp
