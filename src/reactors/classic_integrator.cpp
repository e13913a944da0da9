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

/// DVINT keeps no bounds, and a sound integration leaves deficits of up to a few hundred absolute
/// tolerances. A deeper one means that a long step has carried a branching chain to the negative
/// side, where it grows as it would on the positive one.
void refuseRunaway(const Model& model, Values y) {
    const Unit& unit = model.unit;
    if (unit.isSteadyTank()) return;  // Only its root counts, and NLS_SOLVE judges that.
    const auto species = y.first(unit.run.scheme.NSP());
    const double tolerance = std::ranges::max(Values(model.state.ATOL).first(species.size()));
    const auto lowest = std::ranges::min_element(species);
    if (*lowest >= -std::max(1000 * tolerance, 1e-5)) return;
    unit.fail(fmt::format("The mass fraction of {} has run negative: lower TOLM, TOLR and RTOL",
                          unit.run.scheme.NAMES[lowest - species.begin()]));
}

ode::Problem problemOf(Model& model, StepHook hook) {
    return {.RHSFUNC = [&model](double t, auto y,
                                auto f) { SISDI(model, t, y, f, kinetics::Deficits::repaid); },
            .stepHook =
                [&model, afterStep = std::move(hook)](double t, std::span<double> y) {
                    if (t <= model.TEND) refuseRunaway(model, y);
                    afterStep(t, y);
                },
            // The console adds the blank that opens every line.
            .messageSink = [](int, std::string_view line) { run::ZLKR_WARNING(line.substr(1)); },
            .weighsRows = !model.soot->variables().empty()};
}

class ClassicIntegrator : public Integrator {
public:
    ClassicIntegrator(Model& model, double TIME0, StepHook hook)
        : model_(model),
          dvint_(problemOf(model, std::move(hook)),
                 {.RTOL = {model.unit.parameters.RTOL},
                  .ATOL = resolvingIgnition(model, TIME0, model.state.ATOL),
                  .MF = bdfWithDifferenceJacobian,
                  .MXSTEP = stepsPerCall}),
          Y_(model.state.Y),
          T_(TIME0) {}

    void ODE_RUN_TO(double TOUT, std::span<double> y) override {
        for (int calls = 1; !reaches(TOUT); ++calls) {
            if (calls == callsPerOutputPoint)
                model_.unit.fail("The integration takes too many steps");
        }
        refuseRunaway(model_, Y_);
        std::ranges::copy(Y_, y.begin());
    }

    IntegratorCounts ODE_STATISTICS() const override {
        const ode::DVSTATE& state = dvint_.state();
        return {state.NSTEPS, state.NFEVALS, state.NJEVALS, state.NLUDEC};
    }

private:
    /// One call of DVINT; false if it has stopped short and is worth calling again.
    bool reaches(double TOUT) {
        const double before = T_;
        const int stepsBefore = dvint_.state().NSTEPS;
        const Status ISTATE = dvint_.state().INITDONE ? Status::running : Status::start;
        const Status status = dvint_.integrate(ISTATE, Y_, T_, {TOUT});
        switch (status) {
            case Status::start:
            case Status::running: return true;
            case Status::tooMuchWork:
                if (std::abs(T_ - before) > stepsPerCall * ode::UNITRND * std::abs(T_))
                    return false;
                model_.unit.fail("The integration no longer advances");
            case Status::errorTestFailed:
                // An aged Jacobian can let a fast species stray from its quasi-steady value. Only
                // a step as short as its lifetime passes then, which can take more than 7 cuts.
                if (dvint_.state().NSTEPS > stepsBefore) return false;
                [[fallthrough]];
            case Status::correctorFailed:
                run::fail(fmt::format("Problems in equation n^ {:5}", dvint_.outputs().IMXER));
            default:
                model_.unit.fail(
                    fmt::format("The integration failed with state {}", static_cast<int>(status)));
        }
    }

    const Model& model_;
    ode::DVINT dvint_;
    std::vector<double> Y_;
    double T_;
};

}  // namespace

std::unique_ptr<Integrator> startClassicIntegrator(Model& model, double TIME0, StepHook hook) {
    return std::make_unique<ClassicIntegrator>(model, TIME0, std::move(hook));
}

}  // namespace reactors
