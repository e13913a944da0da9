// The temperature argument of the gas-phase library's rate routines.
#pragma once

#include <ranges>
#include <span>

#include "records/fatal_error.h"

namespace gas {

/// The temperatures of a gas, K, as the rate routines take them: one for a gas in equilibrium
/// with itself, or several, when species such as electrons are at temperatures of their own. The
/// first is the gas temperature, which every rate expression uses unless its reaction names
/// another; the log-polynomial fits use the second. A view: it holds no values of its own.
class Temperatures {
public:
    Temperatures(const double& T) : values_(&T, 1) {}  // NOLINT(google-explicit-constructor)

    template <std::ranges::contiguous_range Range>
    requires std::same_as < std::ranges::range_value_t<Range>,
    double > Temperatures(const Range& T)  // NOLINT(google-explicit-constructor)
        : values_(std::ranges::data(T), std::ranges::size(T)) {
        if (values_.empty()) throw records::FatalError("A gas needs at least one temperature");
    }

    /// The gas temperature.
    double gas() const { return values_.front(); }

    /// Temperature number `i`, from 1.
    double operator()(int i) const { return values_[i - 1]; }

    int count() const { return static_cast<int>(values_.size()); }
    std::span<const double> values() const { return values_; }

private:
    std::span<const double> values_;
};

}  // namespace gas
