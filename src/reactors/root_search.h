// The root of a monotonic function of one variable.
#pragma once

#include <functional>
#include <limits>
#include <optional>

namespace reactors {

struct RootSearch {
    double ROOTX;     ///< Where to start.
    double ROOTDX;    ///< The step taken until the function changes sign.
    double ROOTTOL;   ///< The width of the bracket at which bisection ends.
    double ROOTXMIN;  ///< The function is evaluated only from here
    double ROOTXMAX = std::numeric_limits<double>::max();  ///< to here.
};

/// Returns the last argument tried, or nothing when the function moves away from zero or a bound
/// is reached. Ends the run after 1000 evaluations.
std::optional<double> OREZ(const std::function<double(double)>& function, const RootSearch& search);

}  // namespace reactors
