// Large stiff systems with a structured Jacobian, for the tests and the benchmarks of the
// integrators.
#pragma once

#include <cmath>
#include <numbers>

#include "numlib/containers/real_vector.h"

namespace support {

/// The Brusselator reacting and diffusing on `points` interior points of [0, 1], with u = 1 and
/// v = 3 at both ends: u' = 1 + u^2 v - 4 u + a u_xx, v' = 3 u - u^2 v + a v_xx, a = 1/50. The
/// unknowns are interleaved (u1, v1, u2, v2, ...), so the Jacobian has two bands on each side of
/// the diagonal, or three diagonals of 2 x 2 blocks.
struct Brusselator {
    int points;

    int size() const { return 2 * points; }
    double diffusion() const { return 0.02 * (points + 1) * (points + 1); }

    numlib::OrvVectorDouble start() const {
        numlib::OrvVectorDouble y(size());
        for (int i = 1; i <= points; ++i) {
            y[2 * i - 1] = 1 + std::sin(2 * std::numbers::pi * i / (points + 1));
            y[2 * i] = 3;
        }
        return y;
    }

    void operator()(numlib::OrvVectorDouble& y, double, numlib::OrvVectorDouble& f) const {
        const double a = diffusion();
        for (int i = 1; i <= points; ++i) {
            const double u = y[2 * i - 1];
            const double v = y[2 * i];
            const double uLeft = i > 1 ? y[2 * i - 3] : 1;
            const double vLeft = i > 1 ? y[2 * i - 2] : 3;
            const double uRight = i < points ? y[2 * i + 1] : 1;
            const double vRight = i < points ? y[2 * i + 2] : 3;
            f[2 * i - 1] = 1 + u * u * v - 4 * u + a * (uLeft - 2 * u + uRight);
            f[2 * i] = 3 * u - u * u * v + a * (vLeft - 2 * v + vRight);
        }
    }
};

/// `count` Robertson systems, each coupled weakly and linearly to its neighbours through its first
/// species: y1' of system k gains c (y1 of k - 1 + y1 of k + 1 - 2 y1 of k). The block-diagonal
/// part is Robertson's kinetics alone.
struct CoupledRobertson {
    int count;
    double coupling = 1e-3;

    int size() const { return 3 * count; }

    numlib::OrvVectorDouble start() const {
        numlib::OrvVectorDouble y(size());
        for (int k = 0; k < count; ++k) y[3 * k + 1] = 1 - 0.5 * k / count;
        return y;
    }

    void kinetics(numlib::OrvVectorDouble& y, double, numlib::OrvVectorDouble& f) const {
        for (int k = 0; k < count; ++k) {
            const int i = 3 * k;
            f[i + 1] = -0.04 * y[i + 1] + 1e4 * y[i + 2] * y[i + 3];
            f[i + 3] = 3e7 * y[i + 2] * y[i + 2];
            f[i + 2] = -f[i + 1] - f[i + 3];
        }
    }

    /// The coefficient of y1 of system `other` in y1' of system `k`, from 1.
    double couplingOf(int k, int other) const {
        if (other == k) return -(k > 1 ? coupling : 0) - (k < count ? coupling : 0);
        return std::abs(other - k) == 1 ? coupling : 0;
    }

    void operator()(numlib::OrvVectorDouble& y, double t, numlib::OrvVectorDouble& f) const {
        kinetics(y, t, f);
        for (int k = 1; k <= count; ++k) {
            double sum = 0;
            for (int other = std::max(1, k - 1); other <= std::min(count, k + 1); ++other) {
                sum += couplingOf(k, other) * y[3 * other - 2];
            }
            f[3 * k - 2] += sum;
        }
    }
};

}  // namespace support
