// Steps towards the root until it is bracketed, then bisects.
#include "reactors/root_search.h"

#include <algorithm>
#include <cmath>

#include "run/console.h"

namespace reactors {

std::optional<double> OREZ(const std::function<double(double)>& function,
                           const RootSearch& search) {
    constexpr int maxEvaluations = 1000;
    const auto inRange = [&](double x) { return std::clamp(x, search.ROOTXMIN, search.ROOTXMAX); };

    // The residual is the function with the sign that makes it positive at the start.
    double near = inRange(search.ROOTX);
    const double startValue = function(near);
    int evaluations = 1;
    const auto residual = [&](double x) {
        if (++evaluations > maxEvaluations) {
            run::fail(" warning too many iterations in evaluating shock tube initial conditions");
        }
        return startValue < 0 ? -function(x) : function(x);
    };

    double nearResidual = std::abs(startValue);
    double step = search.ROOTDX;
    double far = inRange(near + step);
    double farResidual = residual(far);
    if (farResidual >= nearResidual) {
        step = -step;
        far = inRange(near + step);
        farResidual = residual(far);
    }
    while (farResidual > 0) {
        if (farResidual > nearResidual || far == near) return std::nullopt;
        near = far;
        nearResidual = farResidual;
        far = inRange(near + step);
        farResidual = residual(far);
    }

    double last = far;
    while (std::abs(far - near) > search.ROOTTOL) {
        last = (near + far) / 2;
        (residual(last) < 0 ? far : near) = last;
    }
    return last;
}

}  // namespace reactors
