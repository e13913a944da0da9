// The derivatives of a reactor at the perturbed states of a Jacobian by differences, together.
#include "reactors/perturbed_derivatives.h"

#include <algorithm>
#include <typeinfo>

#include "kinetics/thermodynamics.h"

namespace reactors {

PerturbedDerivatives::PerturbedDerivatives(Model& model, kinetics::Deficits deficits)
    : model_(model), deficits_(deficits), y_(model.state.Y.size()), f_(y_.size()) {
    const kinetics::KINDATA& scheme = model.unit.run.scheme;
    // Soot reads the gas state after each evaluation, and changes its concentrations.
    const CarriedSoot& soot = *model.soot;
    if (typeid(soot) == typeid(CarriedSoot) && kinetics::RateLanes::accepts(scheme)) {
        lanes_.emplace(scheme);
        columns_.reserve(kinetics::RateLanes::width);
    }
}

void PerturbedDerivatives::moveTo(double t, std::span<const double> y, int j, double dj) {
    run::Run& run = model_.unit.run;
    y_[j] = y[j] + dj;
    model_.refresh(t, y_);
    kinetics::CALC(run.scheme, run.state);
}

void PerturbedDerivatives::operator()(std::span<const double> y, double t,
                                      std::span<const double> d,
                                      const numlib::OdeColumnSink& sink) {
    run::Run& run = model_.unit.run;
    kinetics::REACSTATE& gas = run.state;
    const int n = static_cast<int>(y.size());
    std::ranges::copy(y, y_.begin());
    // A refresh clamps the temperature in y_, as it does in the integrator's vector. Each column
    // puts its component back, and the others hold a temperature clamped before.
    for (int j = 0; j < n; ++j) {
        if (!lanes_) {
            y_[j] = y[j] + d[j];
            SISDI(model_, t, y_, f_, deficits_);
            y_[j] = y[j];
            sink(j, f_);
            continue;
        }
        moveTo(t, y, j, d[j]);
        if (!columns_.empty() && gas.T != gas.constants.T) {
            y_[j] = y[j];
            flush(t, y, d, sink, false);
            moveTo(t, y, j, d[j]);
        }
        model_.soot->SOOTEQ();
        kinetics::COSVEL(run.scheme, gas);
        lanes_->load(run.scheme, gas, gas.constants, deficits_);
        y_[j] = y[j];
        columns_.push_back(j);
        if (lanes_->full()) flush(t, y, d, sink, j == n - 1);
    }
    if (!columns_.empty()) flush(t, y, d, sink, true);
}

void PerturbedDerivatives::flush(double t, std::span<const double> y, std::span<const double> d,
                                 const numlib::OdeColumnSink& sink, bool last) {
    run::Run& run = model_.unit.run;
    lanes_->evaluate(run.scheme, run.state.constants, deficits_);
    for (std::size_t lane = 0; lane < columns_.size(); ++lane) {
        const int j = columns_[lane];
        moveTo(t, y, j, d[j]);
        // The reacting state ends as after the last column's own evaluation.
        lanes_->unload(lane, run.state, last && lane + 1 == columns_.size());
        model_.balance(t, y_, f_);
        y_[j] = y[j];
        sink(j, f_);
    }
    columns_.clear();
}

}  // namespace reactors
