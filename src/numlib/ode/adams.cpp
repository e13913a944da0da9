// The Adams corrector.
#include "numlib/ode/adams.h"

#include "numlib/ode/vector_kernels.h"

namespace numlib {

bool OrvOdeAdamsDouble::FindCorrection() {
    const std::span<double> e = correction_.elements();
    const std::span<double> delta = delta_.elements();
    const auto iterate = [&] {
        combine(1, nordsieckPredicted_[0], leadingCoefficient(), e, yWork_.elements());
        evaluateSystem(yWork_, step_.t, f_);
        findCorrectorResidual();
        combine(1, e, 1, delta, e);
    };
    correction_ = 0.0;
    iterate();
    return iterateCorrector(iterate);
}

}  // namespace numlib
