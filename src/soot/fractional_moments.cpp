// Logarithmic interpolation between moments.
#include "soot/fractional_moments.h"

#include <algorithm>
#include <cmath>

#include "soot/constants.h"

namespace soot {

namespace {

/// Those of any distribution are convex in the order. An integrator's errors can break that, and
/// the interpolation would turn a moment that is too small into a fractional one that is huge.
ByOrder logarithmsOfMeans(const Moments& row, int NM) {
    constexpr double slack = 0.01;  // Keeps a distribution of one size away from the kink.
    ByOrder logarithms{};
    for (int order = 1; order <= NM; ++order) logarithms[order] = std::log(row.SMU[order]);
    for (int order = 2; order <= NM; ++order) {
        const double least = 2 * logarithms[order - 1] - logarithms[order - 2] - slack;
        logarithms[order] = std::max(logarithms[order], least);
    }
    return logarithms;
}

}  // namespace

double boundedExp(double x) {
    constexpr double limit = 280;
    return std::exp(std::clamp(x, -limit, limit));
}

CMU::CMU(int NM, double offset) : NM_(NM) {
    for (int k = 0; k <= NM; ++k) {
        // A negative order is an extrapolation, which a parabola does more safely.
        const double order = k + offset;
        const int N = order < 0 ? 2 : NM;
        for (int node = 0; node <= N; ++node) weights_[k][node] = XLAG(N, node, order);
    }
}

void CMU::update(const ByOrder& lnSMU) {
    for (int k = 0; k <= NM_; ++k) {
        double logarithm = 0;
        for (int node = 0; node <= NM_; ++node) logarithm += weights_[k][node] * lnSMU[node];
        means_[k] = boundedExp(logarithm);
    }
}

FractionalMoments::FractionalMoments(int highestOrder)
    : NM(highestOrder),
      classesLessHalf(NM, -0.5),
      classesPlusHalf(NM, 0.5),
      lessHalf(NM, -0.5),
      lessSixth(NM, -oneSixth),
      plusSixth(NM, oneSixth),
      plusThird(NM, oneThird),
      plusTwoThirds(NM, twoThirds) {}

void FractionalMoments::update(const SOOTMOM& tables) {
    const ByOrder ofClasses = logarithmsOfMeans(tables.allClasses, NM);
    for (CMU* means : {&classesLessHalf, &classesPlusHalf}) means->update(ofClasses);

    const ByOrder ofParticles = logarithmsOfMeans(tables.particles, NM);
    for (CMU* means : {&lessHalf, &lessSixth, &plusSixth, &plusThird, &plusTwoThirds}) {
        means->update(ofParticles);
    }
    for (int J = 1; J <= NM; ++J) {
        const double taken = tables.particles.amount() * boundedExp(ofParticles[J]);
        realised[J] = taken > 0 ? std::clamp(tables.particles.SMOM[J], 0.0, taken) / taken : 0;
    }
}

}  // namespace soot
