// The bridge to the numerical library's stiff integrator and nonlinear-system solver.
#include "reactors/integrator.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "numlib/nonlinear/nonlinear_system.h"
#include "numlib/ode/bdf_dense.h"
#include "reactors/classic_integrator.h"

namespace reactors {

namespace {

using numlib::OrvVectorDouble;

OrvVectorDouble toLibrary(Values values) {
    return {static_cast<int>(values.size()), values.data()};
}

class LibraryIntegrator : public Integrator {
public:
    LibraryIntegrator(Model& model, double TIME0, StepHook hook) : unit_(model.unit) {
        const StateVector& state = model.state;
        ode_.SetClock([] { return 0.0; });  // Step sizes must not depend on the machine's speed.
        ode_.SetInitialConditions(toLibrary(state.Y), TIME0,
                                  [&model](OrvVectorDouble& y, double t, OrvVectorDouble& f) {
                                      SISDI(model, t, y.elements(), f.elements());
                                  });
        ode_.SetMinimumConstraints(OrvVectorDouble(state.NEQ()));
        ode_.SetMaximumConstraints(toLibrary(state.upperBounds));
        ode_.SetStepCallback([afterStep = std::move(hook)](OrvVectorDouble& y, double t) {
            afterStep(t, y.elements());
        });
        if (unit_.tolerancesGiven) {
            ode_.SetTollRel(unit_.parameters.RTOL);
            ode_.SetTollAbs(toLibrary(state.ATOL));
        }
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
    numlib::OrvOdeBdfDenseDouble ode_;
};

}  // namespace

std::unique_ptr<Integrator> ODE_START(Model& model, double TIME0, StepHook hook) {
    if (model.unit.run.options.IVODE != 3)
        return startClassicIntegrator(model, TIME0, std::move(hook));
    return std::make_unique<LibraryIntegrator>(model, TIME0, std::move(hook));
}

bool NLS_SOLVE(Model& model) {
    constexpr int maxEvaluations = 10000;
    constexpr double lowestMassFraction = -1e-8;

    // The solver judges conditioning and convergence by plain norms, in which a temperature would
    // drown the mass fractions. So it gets each variable, and its equation, in units of its size.
    std::vector<double> y = model.state.Y;
    std::vector<double> scales(y.size());
    std::ranges::transform(y, scales.begin(), [](double value) { return std::max(value, 1.0); });
    const auto scale = [&](std::span<double> values) {
        std::ranges::transform(values, scales, values.begin(), std::divides());
    };
    const auto unscaleIntoY = [&](const OrvVectorDouble& x) {
        std::ranges::transform(x.elements(), scales, y.begin(), std::multiplies());
    };

    scale(y);
    numlib::OrvNonLinearSystemDouble solver(toLibrary(y),
                                            [&](OrvVectorDouble& x, OrvVectorDouble& f) {
                                                unscaleIntoY(x);
                                                SISDI(model, 0, y, f.elements());
                                                scale(f.elements());
                                            });
    if (!numlib::isConverged(solver(maxEvaluations))) return false;

    OrvVectorDouble solution;
    OrvVectorDouble residuals;
    solver.GetSolution(&solution, &residuals);
    // Beyond an explosion limit the equations also have a root with negative radicals.
    if (solution.Min() < lowestMassFraction) return false;
    unscaleIntoY(solution);
    model.state.Y = y;
    return true;
}

}  // namespace reactors
