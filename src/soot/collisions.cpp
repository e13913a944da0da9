// Averaged collision kernels, and the moment sources that follow from them.
#include "soot/collisions.h"

#include <algorithm>
#include <cmath>

#include "soot/constants.h"

namespace soot {

namespace {

/// The mean relative speed times pi / 4, for a reduced mass of 1 g/mol; m/s.
double collisionSpeed(double T) {
    return std::sqrt(T * pi * boltzmann * avogadro / 2);
}

/// The mean of m1^X m2^Y (m1 + m2)^l (m1^(1/3) + m2^(1/3))^2 / sqrt(m1 m2).
double gridFunction(const FractionalMoments& means, int X, int Y, int l) {
    double sum = 0;
    for (int k = 0; k <= l; ++k) {
        const int first = l - k + X;
        const int second = k + Y;
        sum += IBIN(l, k) * (means.plusSixth[first] * means.lessHalf[second] +
                             means.lessHalf[first] * means.plusSixth[second] +
                             2 * means.lessSixth[first] * means.lessSixth[second]);
    }
    return sum;
}

}  // namespace

double BETA(const Moments& sootClass, const Moments& allClasses) {
    const double S = 1 / sootClass.SMEAN() + 1 / allClasses.SMEAN();
    const double A = std::sqrt(sootClass.SMEAN()) + std::sqrt(allClasses.SMEAN());
    const double rootS = std::sqrt(S);
    const auto curvature = [S, A, rootS](double m) {
        const double rootM = std::sqrt(m);
        return (1 - A / rootM) * rootS * (0.5 - A / (S * m * rootM)) / m -
               0.25 * A * A / (S * rootS * m * m * m * m);
    };
    return rootS * A * A + 0.5 * curvature(sootClass.SMEAN()) * sootClass.SVAR() +
           0.5 * curvature(allClasses.SMEAN()) * allClasses.SVAR();
}

double BPS(const Moments& sootClass, const FractionalMoments& means) {
    // The shape is a^2 sqrt(mi) + 2 a c mp^(1/3) + c^2 mp^(2/3) / sqrt(mi). Over the particles it
    // takes the fractional moments that give their gain by condensation.
    const double mi = sootClass.SMEAN();
    const double rootMi = std::sqrt(mi);
    const double spread = sootClass.SVAR() / (mi * mi);
    const double root = rootMi * (1 - spread / 8);
    const double inverseRoot = (1 + 3 * spread / 8) / rootMi;
    const double shape = SCON2 * SCON2 * root + 2 * SCON2 * SCON3 * means.plusThird[0] +
                         SCON3 * SCON3 * inverseRoot * means.plusTwoThirds[0];
    return std::max(shape, 0.0);
}

double EFFE(const FractionalMoments& means, int X, int Y) {
    // The grid function at l = 1/2, from as many whole l as the moments reach, and at least two.
    const int MX = std::max(X, Y);
    const int NL = std::max(means.NM - MX - (MX <= 1 ? 1 : 0), 1);
    double logarithm = 0;
    for (int l = 0; l <= NL; ++l) {
        logarithm += XLAG(NL, l, 0.5) * std::log(gridFunction(means, X, Y, l));
    }
    return boundedExp(logarithm);
}

Collisions::Collisions(const SOOTMOM& tables, const FractionalMoments& means, double T, double RHO)
    : tables_(tables),
      means_(means),
      members_(tables.allClasses.amount() * RHO * avogadro),
      nucleationFactor_(SCON1 * SCON1 * (22.0F / 15) / 12 * collisionSpeed(T)),
      condensationFactor_(collisionEnhancement * collisionSpeed(T)) {
    constexpr double sizeFactor = 7.771077535242586e-6;  // (3 / (4 pi density avogadro))^(1/6)
    coagulationFactor_ =
        collisionEnhancement * sizeFactor * std::sqrt(T * 6 * boltzmann / particleDensity);

    // The classes give up the mass that the particles gain, each class in proportion to its mass
    // and its own kernel. The kernels alone would not add up to the gain: a class loses all its
    // members at the rate of their mean size, and the gain averages over all sizes at once.
    double byNucleation = 0;
    double byCondensation = 0;
    for (const Moments& row : tables.classes) {
        const double mass = std::max(row.SMASS(), 0.0);
        byNucleation += mass * BETA(row, tables.allClasses);
        byCondensation += mass * BPS(row, means);
    }
    const double members = tables.allClasses.amount();
    if (byNucleation > 0) {
        nucleationShare_ = members * nucleationShape() * tables.allClasses.SMEAN() / byNucleation;
    }
    if (byCondensation > 0) condensationShare_ = members * condensationChange(1) / byCondensation;
}

double Collisions::lossFrequency(int sootClass) const {
    const Moments& row = tables_.classes[sootClass];
    return nucleationFactor_ * nucleationShare_ * BETA(row, tables_.allClasses) * members_ +
           condensationFactor_ * condensationShare_ * BPS(row, means_) * tables_.particles.amount();
}

double Collisions::nucleationShape() const {
    constexpr double twiceRootTwo = 2.828427F;
    const ByOrder& mean = tables_.allClasses.SMU;
    const double spread = mean[2] / (mean[1] * mean[1]) - 1;
    return (2 * twiceRootTwo + spread / twiceRootTwo) * std::sqrt(mean[1]);
}

double Collisions::XN(int J) const {
    const ByOrder& mean = tables_.allClasses.SMU;
    double ofPairs = 0;  // The mean of (m1 + m2)^J.
    for (int K = 0; K <= J; ++K) ofPairs += IBIN(J, K) * mean[J - K] * mean[K];
    return 0.5 * nucleationFactor_ * nucleationShape() * members_ * members_ * ofPairs;
}

double Collisions::XC(int J) const {
    // The mean of the shape times (m1 + m2)^J - m1^J - m2^J.
    double change = J == 0 ? -EFFE(means_, 0, 0) : 0;
    for (int K = 1; K < J; ++K) change += IBIN(J, K) * EFFE(means_, J - K, K);
    const double particles = tables_.particles.amount();
    return 0.5 * coagulationFactor_ * change * particles * particles;
}

double Collisions::condensationChange(int J) const {
    // The mean of the shape times (member + particle)^J - particle^J.
    double change = 0;
    for (int K = 0; K < J; ++K) {
        change +=
            IBIN(J, K) * (SCON2 * SCON2 * means_.classesPlusHalf[J - K] * tables_.particles.SMU[K] +
                          2 * SCON2 * SCON3 * tables_.allClasses.SMU[J - K] * means_.plusThird[K] +
                          SCON3 * SCON3 * means_.classesLessHalf[J - K] * means_.plusTwoThirds[K]);
    }
    return change;
}

double Collisions::condensation(int J) const {
    return condensationFactor_ * condensationChange(J) * members_ * tables_.particles.amount();
}

}  // namespace soot
