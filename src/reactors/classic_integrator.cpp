// The settings with which the reactors call DVINT, and what they make of its failures.
#include "reactors/classic_integrator.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "ode/dvint.h"
#include "reactors/chain_branching.h"

namespace reactors {

namespace {

using ode::Status;

constexpr int bdfWithDifferenceJacobian = 22;
constexpr int stepsPerCall = 5000;
/// Gives DVINT as many steps to an output point as the library's integrator has.
constexpr int callsPerOutputPoint = 100;

ode::Problem problemOf(Model& model, StepHook hook) {
    return {.RHSFUNC = [&model](double t, auto y,
                                auto f) { SISDI(model, t, y, f, kinetics::Deficits::repaid); },
            .stepHook = std::move(hook),
            // The console adds the blank that opens every line.
            .messageSink = [](int, std::string_view line) { run::ZLKR_WARNING(line.substr(1)); }};
}

class ClassicIntegrator : public Integrator {
public:
    ClassicIntegrator(Model& model, double TIME0, StepHook hook)
        : unit_(model.unit),
          dvint_(problemOf(model, std::move(hook)),
                 {.RTOL = {unit_.parameters.RTOL},
                  .ATOL = resolvingIgnition(model, TIME0, model.state.ATOL),
                  .MF = bdfWithDifferenceJacobian,
                  .MXSTEP = stepsPerCall}),
          Y_(model.state.Y),
          T_(TIME0) {}

    void ODE_RUN_TO(double TOUT, std::span<double> y) override {
        for (int calls = 1; !reaches(TOUT); ++calls) {
            if (calls == callsPerOutputPoint) unit_.fail("The integration takes too many steps");
        }
        std::ranges::copy(Y_, y.begin());
    }

    IntegratorCounts ODE_STATISTICS() const override {
        const ode::DVSTATE& state = dvint_.state();
        return {state.NSTEPS, state.NFEVALS, state.NJEVALS, state.NLUDEC};
    }

private:
    /// One call of DVINT; false if it has used up its steps and is worth calling again.
    bool reaches(double TOUT) {
        const double before = T_;
        const Status ISTATE = dvint_.state().INITDONE ? Status::running : Status::start;
        const Status status = dvint_.integrate(ISTATE, Y_, T_, {TOUT});
        switch (status) {
            case Status::start:
            case Status::running: return true;
            case Status::tooMuchWork:
                if (std::abs(T_ - before) > stepsPerCall * ode::UNITRND * std::abs(T_))
                    return false;
                unit_.fail("The integration no longer advances");
            case Status::errorTestFailed:
            case Status::correctorFailed:
                run::fail(fmt::format("Problems in equation n^ {:5}", dvint_.outputs().IMXER));
            default:
                unit_.fail(
                    fmt::format("The integration failed with state {}", static_cast<int>(status)));
        }
    }

    const Unit& unit_;
    ode::DVINT dvint_;
    std::vector<double> Y_;
    double T_;
};

}  // namespace

std::unique_ptr<Integrator> startClassicIntegrator(Model& model, double TIME0, StepHook hook) {
    return std::make_unique<ClassicIntegrator>(model, TIME0, std::move(hook));
}

}  // namespace reactors
