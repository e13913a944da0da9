// Finds the growing mode of the linearised chemistry, and the size from which it starts.
#include "reactors/chain_branching.h"

#include <algorithm>
#include <cmath>

#include "lu/dense.h"
#include "records/floating_point.h"

namespace reactors {

namespace {

double largestMagnitude(Values values) {
    const auto [lowest, highest] = std::ranges::minmax(values);
    return std::max(-lowest, highest);
}

/// The equations dx/dt = f + J x of a small change x in the model's species, all else held fixed.
class LinearisedChemistry {
public:
    LinearisedChemistry(Model& model, double t)
        : n_(model.unit.run.scheme.NSP()), f_(model.state.NEQ()), pivots_(n_) {
        std::vector<double> y = model.state.Y;
        std::vector<double> shifted(y.size());
        SISDI(model, t, y, f_);
        for (int j = 0; j < n_; ++j) {
            // A larger step of an absent radical would make its recombination look fast.
            const double step = 1e-4 * std::abs(y[j]) + 1e-20;
            y[j] += step;
            SISDI(model, t, y, shifted);
            y[j] = model.state.Y[j];
            for (int i = 0; i < n_; ++i) J_.push_back((shifted[i] - f_[i]) / step);
        }
        f_.resize(n_);
    }

    /// The vector a of the part a exp(rate t) of x; empty if nothing grows e-fold within `span`.
    std::vector<double> seed(double span) {
        if (span <= 0 || !growsWithin(span)) return {};
        const double h = 0.4 * growthTimeBelow(span);
        if (growsWithin(h)) return {};

        // Each solve magnifies the growing mode in f by 1 / (1 - h rate), and no other mode.
        constexpr int solves = 30;
        std::vector<double> mode = f_;
        double growth = 1;
        for (int solve = 0; solve < solves; ++solve) {
            const double before = largestMagnitude(mode);
            lu::DGESL(factors_, n_, n_, pivots_, mode);
            growth = largestMagnitude(mode) / before;
        }
        const double rate = (1 - 1 / growth) / h;
        const double magnification = std::pow(growth, solves);
        for (double& element : mode) element /= magnification * rate;
        return mode;
    }

private:
    /// Between one and two times 1 / rate.
    double growthTimeBelow(double time) {
        for (int halvings = 16; halvings >= 1; halvings /= 2) {
            if (const double trial = std::ldexp(time, -halvings); growsWithin(trial)) time = trial;
        }
        return time;
    }

    /// Factors I - h J, and tells whether a mode grows e-fold within h. Chain branching has a
    /// single growing mode, so the determinant is positive only until then.
    bool growsWithin(double h) {
        factors_ = J_;
        for (double& element : factors_) element *= -h;
        for (int k = 0; k < n_; ++k) factors_[k * n_ + k] += 1;
        if (lu::DGEFA(factors_, n_, n_, pivots_) != 0) return true;

        int signChanges = 0;
        for (int k = 0; k < n_; ++k) {
            if (factors_[k * n_ + k] < 0) ++signChanges;
            if (pivots_[k] != k + 1) ++signChanges;
        }
        return signChanges % 2 == 1;
    }

    const int n_;
    std::vector<double> f_;
    std::vector<double> J_, factors_;  ///< By columns.
    std::vector<int> pivots_;
};

/// The seed of the ignition in tolerances, for the trace species that shows it best. Not a normal
/// number if there is no ignition.
double seedOverTolerance(Model& model, double t, Values ATOL) {
    const records::MaskedFloatingPointFaults masked;
    const std::vector<double> seed = LinearisedChemistry(model, t).seed(model.TEND - t);
    double ratio = 0;
    for (std::size_t k = 0; k < seed.size(); ++k) {
        if (model.state.Y[k] < ATOL[k]) ratio = std::max(ratio, seed[k] / ATOL[k]);
    }
    return ratio;
}

}  // namespace

std::vector<double> resolvingIgnition(Model& model, double t, Values ATOL) {
    // A seed of 100 tolerances gives the delay to about 1 %, one of 10000 to 0.05 %.
    const double needed = std::clamp(1e-3 / model.unit.parameters.RTOL, 1e2, 1e4);
    constexpr long mostDecades = 25;

    std::vector<double> tolerances(ATOL.begin(), ATOL.end());
    const double seen = seedOverTolerance(model, t, ATOL);
    const long decades =
        std::isnormal(seen) ? std::lround(std::log10(needed) - std::log10(seen)) : 0;
    if (decades <= 0) return tolerances;

    const double factor = std::pow(10.0, -std::min(decades, mostDecades));
    for (int k = 0; k < model.unit.run.scheme.NSP(); ++k) tolerances[k] *= factor;
    if (model.unit.prints()) {
        run::ZLKR_WARNING(
            records::formatted<
                "('Species tolerances multiplied by',E10.2,' to follow the ignition')">(factor));
    }
    return tolerances;
}

}  // namespace reactors
