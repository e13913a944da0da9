// Cubics in ln T: their least-squares fit to a function of temperature, and their evaluation.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace transport {

/// Coefficients of the powers 0 to 3 of ln T.
using Cubic = std::array<double, 4>;

inline double evaluate(const Cubic& c, double lnT) {
    return c[0] + lnT * (c[1] + lnT * (c[2] + lnT * c[3]));
}

/// Fits cubics to values given on one set of evenly spaced temperatures.
class CubicFitter {
public:
    static constexpr int sampleCount = 50;
    using Samples = std::array<double, sampleCount>;

    /// The span, in K, must be positive and not empty.
    CubicFitter(double lowest, double highest);

    const Samples& temperatures() const { return temperatures_; }

    /// The cubic nearest to `values`, one for each temperature, by unweighted least squares.
    Cubic fit(Samples values) const;

    /// The cubic nearest to the function of temperature `f`.
    template <class Function>
    Cubic fitFunction(const Function& f) const {
        Samples values;
        for (int i = 0; i < sampleCount; ++i) values[i] = f(temperatures_[i]);
        return fit(values);
    }

private:
    Samples temperatures_{};
    // The matrix of the powers of ln T as Q R, both by columns.
    std::array<Samples, 4> q_{};
    std::array<Cubic, 4> r_{};
};

/// Many cubics, stored power by power so that all are evaluated in one vector loop.
class CubicTable {
public:
    void append(const Cubic& cubic);

    /// exp(cubic) of each.
    void exponentials(double lnT, std::span<double> values) const;

private:
    std::array<std::vector<double>, 4> coefficients_;
};

}  // namespace transport
