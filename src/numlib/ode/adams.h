// The integrator for non-stiff systems: implicit Adams formulas with functional iteration.
#pragma once

#include "numlib/ode/ode.h"

namespace numlib {

class OrvOdeAdamsDouble final : public OrvOdeDouble {
public:
    OrvOdeAdamsDouble() = default;
    OrvOdeAdamsDouble(const OrvVectorDouble& y0, double t0, OdeSystem system) {
        SetInitialConditions(y0, t0, std::move(system));
    }

    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system) {
        InitializeOde(y0, t0, std::move(system), SetAdamsCoefficients());
    }

private:
    bool FindCorrection() override;
};

}  // namespace numlib
