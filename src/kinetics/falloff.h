// The pressure dependence of all fall-off reactions of a scheme, evaluated together.
#pragma once

#include <span>
#include <vector>

#include "kinetics/kernels.h"
#include "kinetics/reacstate.h"

namespace kinetics {

/// Every form is a limiting rate constant times a factor
///
///     Pr / (1 + Pr) * Fcent ^ (1 / (1 + y^2)),    Pr = M K0 / KINF,
///
/// where y is log10 Pr, shifted and scaled in the Troe form. A chemically activated reaction has
/// 1 in place of the numerator Pr, and like a Lindemann reaction it has Fcent = 1.
class FalloffTable {
public:
    /// Appends a reaction and returns the rate constant that its factor multiplies.
    scheme_file::Arrhenius add(const scheme_file::Falloff& falloff,
                               const scheme_file::Arrhenius& lowPressureLimit);

    /// The number of fall-off reactions, whose factors lead the third-body concentrations.
    std::size_t size() const { return isTroe_.size(); }

    /// Sets `limitRatio` and `lnCentre`.
    void setTemperature(double T, RateConstants& constants, RateWorkspace& work) const;

    /// Replaces the third-body concentration of each reaction by its factor.
    void toFactors(std::span<double> values, const RateConstants& constants,
                   RateWorkspace& work) const;

private:
    void addCentre(const scheme_file::Falloff& falloff);

    ExponentialTerms limitRatios_;
    // Fcent is a + b T plus three exponential terms.
    std::vector<double> centreConstant_, centreSlope_;
    ExponentialTerms centreTerms_;
    // Flags as 0 or 1, so that one branch-free loop serves every form.
    std::vector<double> isTroe_, isActivated_;
};

}  // namespace kinetics
