// The settings with which the reactors call DVINT, and what they make of its failures.
#include "reactors/classic_integrator.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "ode/dvint.h"
#include "reactors/chain_branching.h"
#include "reactors/perturbed_derivatives.h"

namespace reactors {

namespace {

using ode::Status;

constexpr int bdfWithDifferenceJacobian = 22;
constexpr int stepsPerCall = 5000;
/// Gives DVINT as many steps to an output point as the library's integrator has.
constexpr int callsPerOutputPoint = 100;
/// Sound runs need up to some hundred.
constexpr int restartsPerOutputPoint = 5000;

ode::Problem problemOf(Model& model, PerturbedDerivatives& perturbed, StepHook hook) {
    return {.RHSFUNC = [&model](double t, auto y,
                                auto f) { SISDI(model, t, y, f, kinetics::Deficits::repaid); },
            .perturbedRHS = [&perturbed](double t, ode::Values y, ode::Values d,
                                         const ode::ColumnSink& sink) { perturbed(y, t, d, sink); },
            .stepHook = std::move(hook),
            // The console adds the blank that opens every line.
            .messageSink = [](int, std::string_view line) { run::ZLKR_WARNING(line.substr(1)); }};
}

/// DVINT keeps no bounds, and below 0 a branching chain grows as it does above. So once a species
/// is negative by more than its tolerance, DVINT starts afresh with all deficits lifted to 0.
/// Lifting alone is not enough: the old step size and Jacobian lead straight back.
class ClassicIntegrator : public Integrator {
public:
    ClassicIntegrator(Model& model, double TIME0, StepHook hook)
        : model_(model),
          perturbed_(model, kinetics::Deficits::repaid),
          dvint_(problemOf(model, perturbed_, std::move(hook)),
                 {.RTOL = {model.unit.parameters.RTOL},
                  .ATOL = resolvingIgnition(model, TIME0, model.state.ATOL),
                  .MF = bdfWithDifferenceJacobian,
                  .MXSTEP = stepsPerCall}),
          Y_(model.state.Y),
          T_(TIME0),
          lifted_(model.unit.run.scheme.NSP()) {}

    void ODE_RUN_TO(double TOUT, std::span<double> y) override {
        for (int calls = 1, restarts = 0; T_ != TOUT;) {
            if (!call(TOUT)) {
                ++calls;
            } else if (T_ != TOUT) {
                restart();
                ++restarts;
            }
            if (calls > callsPerOutputPoint || restarts > restartsPerOutputPoint)
                model_.unit.fail("The integration takes too many steps");
        }
        refuseRunaway();
        std::ranges::copy(Y_, y.begin());
    }

    IntegratorCounts ODE_STATISTICS() const override {
        const ode::DVSTATE& state = dvint_.state();
        return {earlier_.steps + state.NSTEPS, earlier_.evaluations + state.NFEVALS,
                earlier_.jacobians + state.NJEVALS, earlier_.factorizations + state.NLUDEC};
    }

private:
    /// One call of DVINT, up to `TOUT` or a deficit; false if it has failed but can go on.
    bool call(double TOUT) {
        const double before = T_;
        const ode::Goal goal{.TOUT = TOUT, .stopsAt = [this](Values y) { return hasDeficit(y); }};
        const Status status =
            dvint_.integrate(std::exchange(ISTATE_, Status::running), Y_, T_, goal);
        switch (status) {
            case Status::running: return true;
            case Status::tooMuchWork:
                if (std::abs(T_ - before) > stepsPerCall * ode::UNITRND * std::abs(T_))
                    return false;
                model_.unit.fail("The integration no longer advances");
            case Status::errorTestFailed:
                // An aged Jacobian can let a fast species stray from its quasi-steady value. Only
                // a step as short as its lifetime passes then, which can take more than 7 cuts.
                if (dvint_.state().NSTEPS > dvint_.state().NSTSTART) return false;
                [[fallthrough]];
            case Status::correctorFailed:
                run::fail(fmt::format("Problems in equation n^ {:5}", dvint_.outputs().IMXER));
            default:
                model_.unit.fail(
                    fmt::format("The integration failed with state {}", static_cast<int>(status)));
        }
    }

    bool hasDeficit(Values y) const {
        for (std::size_t k = 0; k < lifted_.size(); ++k) {
            if (y[k] < -dvint_.inputs.ATOL[k]) return true;
        }
        return false;
    }

    void restart() {
        refuseRunaway();
        for (std::size_t k = 0; k < lifted_.size(); ++k) {
            if (Y_[k] < 0) lifted_[k] -= std::exchange(Y_[k], 0);
        }
        earlier_ = ODE_STATISTICS();
        ISTATE_ = Status::start;
    }

    /// Lifting creates matter, which must stay a trace.
    void refuseRunaway() const {
        const Unit& unit = model_.unit;
        if (unit.isSteadyTank()) return;  // Only its root counts, and NLS_SOLVE judges that.
        const double tolerance = std::ranges::max(Values(model_.state.ATOL).first(lifted_.size()));
        for (std::size_t k = 0; k < lifted_.size(); ++k) {
            if (lifted_[k] - std::min(Y_[k], 0.0) <= std::max(1000 * tolerance, 1e-5)) continue;
            unit.fail(
                fmt::format("The mass fraction of {} has run negative: lower TOLM, TOLR and RTOL",
                            unit.run.scheme.NAMES[k]));
        }
    }

    const Model& model_;
    PerturbedDerivatives perturbed_;  ///< The columns of DVINT's difference Jacobians.
    ode::DVINT dvint_;
    Status ISTATE_ = Status::start;
    std::vector<double> Y_;
    double T_;
    std::vector<double> lifted_;  ///< What the restarts have added to each species.
    IntegratorCounts earlier_;    ///< The work before the last restart.
};

}  // namespace

std::unique_ptr<Integrator> startClassicIntegrator(Model& model, double TIME0, StepHook hook) {
    return std::make_unique<ClassicIntegrator>(model, TIME0, std::move(hook));
}

}  // namespace reactors
