// One value per species at each grid point or interval.
#pragma once

#include <span>
#include <vector>

namespace flame {

class SpeciesTable {
public:
    /// Zeros: `width` values at each of `places`.
    SpeciesTable(std::size_t places, std::size_t width) : width_(width), values_(places * width) {}

    std::span<double> operator[](std::size_t j) { return {values_.data() + j * width_, width_}; }
    std::span<const double> operator[](std::size_t j) const {
        return {values_.data() + j * width_, width_};
    }

private:
    std::size_t width_;
    std::vector<double> values_;
};

}  // namespace flame
