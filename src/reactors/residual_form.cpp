// The residual of the reactor equations.
#include "reactors/residual_form.h"

#include <algorithm>
#include <functional>

namespace reactors {

void RES(Model& model, double T, std::span<double> Y, Values YPRIME, std::span<double> DELTA) {
    SISDI(model, T, Y, DELTA);
    std::ranges::transform(YPRIME, DELTA, DELTA.begin(), std::minus());
}

}  // namespace reactors
