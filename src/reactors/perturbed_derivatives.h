// The derivatives of a reactor at the perturbed states of a Jacobian by differences, together.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "kinetics/rate_lanes.h"
#include "numlib/ode/bdf_dense.h"
#include "reactors/model.h"

namespace reactors {

/// SISDI at y + d(j) e(j) for every j, bit for bit, but with the rates of the states that share a
/// temperature evaluated side by side. A model with soot evaluates state by state.
class PerturbedDerivatives {
public:
    PerturbedDerivatives(Model& model, kinetics::Deficits deficits);

    void operator()(std::span<const double> y, double t, std::span<const double> d,
                    const numlib::OdeColumnSink& sink);

private:
    /// Evaluates the rates of the loaded columns and hands over their derivatives.
    void flush(double t, std::span<const double> y, std::span<const double> d,
               const numlib::OdeColumnSink& sink, bool last);

    /// Moves y_ to column j's state and refreshes the model there, species properties included.
    void moveTo(double t, std::span<const double> y, int j, double dj);

    Model& model_;
    const kinetics::Deficits deficits_;
    std::optional<kinetics::RateLanes> lanes_;
    std::vector<int> columns_;  ///< Of the lanes loaded.
    std::vector<double> y_, f_;
};

}  // namespace reactors
