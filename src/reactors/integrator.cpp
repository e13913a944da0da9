// The bridge to the numerical library's stiff integrator and nonlinear-system solver.
#include "reactors/integrator.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "numlib/nonlinear/nonlinear_system.h"
#include "numlib/ode/bdf_dense.h"
#include "reactors/chain_branching.h"
#include "reactors/classic_integrator.h"
#include "reactors/perturbed_derivatives.h"

namespace reactors {

namespace {

using numlib::OrvVectorDouble;

OrvVectorDouble toLibrary(Values values) {
    return {static_cast<int>(values.size()), values.data()};
}

class LibraryIntegrator : public Integrator {
public:
    LibraryIntegrator(Model& model, double TIME0, StepHook hook)
        : unit_(model.unit), perturbed_(model, kinetics::Deficits::ignored) {
        const StateVector& state = model.state;
        ode_.SetClock([] { return 0.0; });  // Step sizes must not depend on the machine's speed.
        ode_.SetInitialConditions(toLibrary(state.Y), TIME0,
                                  [&model](OrvVectorDouble& y, double t, OrvVectorDouble& f) {
                                      SISDI(model, t, y.elements(), f.elements());
                                  });
        ode_.SetPerturbedSystem(
            [this](std::span<const double> y, double t, std::span<const double> d,
                   const numlib::OdeColumnSink& sink) { perturbed_(y, t, d, sink); });
        ode_.SetMinimumConstraints(OrvVectorDouble(state.NEQ()));
        ode_.SetMaximumConstraints(toLibrary(state.upperBounds));
        ode_.SetStepCallback([afterStep = std::move(hook)](OrvVectorDouble& y, double t) {
            afterStep(t, y.elements());
        });
        if (unit_.tolerancesGiven) {
            ode_.SetTollRel(unit_.parameters.RTOL);
            ode_.SetTollAbs(toLibrary(state.ATOL));
        } else {
            OrvVectorDouble ATOL = ode_.GetTollAbs();  // The library's own would not suit the soot.
            std::ranges::copy(model.soot->partOf(model.state.ATOL),
                              model.soot->partOf(ATOL.elements()).begin());
            ode_.SetTollAbs(ATOL);
        }
        ode_.SetTollAbs(toLibrary(resolvingIgnition(model, TIME0, ode_.GetTollAbs().elements())));
    }

    void ODE_RUN_TO(double TOUT, std::span<double> y) override {
        const OrvVectorDouble solution = ode_(TOUT);
        if (const auto state = ode_.GetCalculationState(); state < numlib::OdeState::noProblem) {
            unit_.fail(
                fmt::format("The integration failed with state {}", static_cast<int>(state)));
        }
        std::ranges::copy(solution.elements(), y.begin());
    }

    IntegratorCounts ODE_STATISTICS() const override {
        return {static_cast<int>(ode_.GetNumSteps()),
                static_cast<int>(ode_.GetNumSystemEvaluations()),
                static_cast<int>(ode_.GetNumNumericalJacobians()),
                static_cast<int>(ode_.GetNumFactorizations())};
    }

private:
    const Unit& unit_;
    PerturbedDerivatives perturbed_;
    numlib::OrvOdeBdfDenseDouble ode_;
};

/// A tank's equations as the nonlinear solver sees them. It judges conditioning and convergence by
/// plain norms, in which a temperature or a number of particles would drown the mass fractions. So
/// it gets each variable, and its equation, in units of its size.
class SteadyEquations {
public:
    explicit SteadyEquations(Model& model)
        : model_(model),
          y_(model.state.Y),
          f_(y_.size()),
          units_(y_.size() - model.soot->heldInSteadySolve()) {
        // Soot answers to traces of radicals, so beside it those need units of their own too.
        const bool solvesForSoot = std::ssize(units_) > model.soot->NEQ0();
        for (std::size_t i = 0; i < units_.size(); ++i) {
            units_[i] = std::max(y_[i], solvesForSoot ? model.state.ATOL[i] : 1);
        }
    }

    OrvVectorDouble start() const {
        OrvVectorDouble x(static_cast<int>(units_.size()));
        express(y_, x);
        return x;
    }

    const std::vector<double>& stateOf(const OrvVectorDouble& x) {
        std::ranges::transform(x.elements(), units_, y_.begin(), std::multiplies());
        return y_;
    }

    void evaluate(const OrvVectorDouble& x, OrvVectorDouble& residuals) {
        stateOf(x);
        SISDI(model_, 0, y_, f_);
        express(f_, residuals);
    }

private:
    void express(Values values, OrvVectorDouble& inUnits) const {
        std::ranges::transform(values, units_, inUnits.elements().begin(), std::divides());
    }

    Model& model_;
    std::vector<double> y_;
    std::vector<double> f_;
    std::vector<double> units_;  ///< One per unknown; any further variables are held fixed.
};

bool hasNegativeAmounts(const Model& model, Values y) {
    constexpr double lowestMassFraction = -1e-8;
    for (int i = 0; i < model.state.NEQ(); ++i) {
        if (y[i] < (i < model.soot->NEQ0() ? lowestMassFraction : -model.state.ATOL[i]))
            return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<Integrator> ODE_START(Model& model, double TIME0, StepHook hook) {
    if (model.unit.run.options.IVODE != 3)
        return startClassicIntegrator(model, TIME0, std::move(hook));
    return std::make_unique<LibraryIntegrator>(model, TIME0, std::move(hook));
}

bool NLS_SOLVE(Model& model) {
    constexpr int maxEvaluations = 10000;
    SteadyEquations equations(model);
    numlib::OrvNonLinearSystemDouble solver(
        equations.start(),
        [&equations](OrvVectorDouble& x, OrvVectorDouble& f) { equations.evaluate(x, f); });
    if (!numlib::isConverged(solver(maxEvaluations))) return false;

    OrvVectorDouble solution;
    OrvVectorDouble residuals;
    solver.GetSolution(&solution, &residuals);
    // Beyond an explosion limit the equations also have a root with negative radicals.
    const std::vector<double>& y = equations.stateOf(solution);
    if (hasNegativeAmounts(model, y)) return false;
    model.state.Y = y;
    return true;
}

}  // namespace reactors
