// Assembly and block elimination of the multicomponent systems. Loops over a column run over its
// padding too: there the mole fractions are 0 and the molar masses 1, which yields zeros.
#include "transport/multicomponent_system.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "gas/constants.h"
#include "lu/dense.h"
#include "records/fatal_error.h"
#include "records/floating_point.h"
#include "records/vector_math.h"
#include "transport/kinetic_theory.h"

namespace transport {
namespace {

using std::numbers::pi;

/// The factor common to the diffusion and heat-flux blocks.
constexpr double blockFactor = 16.0 / 25;

/// The cubics of A*, B* and C*.
std::array<Cubic, 3> fitRatios(const CubicFitter& fitter, const Collision& collision) {
    CubicFitter::Samples A, B, C;
    for (int i = 0; i < CubicFitter::sampleCount; ++i) {
        const CollisionRatios ratios = collision.ratios(fitter.temperatures()[i]);
        A[i] = ratios.A;
        B[i] = ratios.B;
        C[i] = ratios.C;
    }
    return {fitter.fit(A), fitter.fit(B), fitter.fit(C)};
}

/// Gauss-Jordan inversion in place, which for a positive definite matrix needs no pivoting.
void invertPositiveDefinite(lu::PaddedMatrix& a, int n) {
    for (int k = 0; k < n; ++k) {
        double* column = a.column(k);
        const double reciprocal = 1 / std::exchange(column[k], -1.0);
        lu::DSCAL(a.paddedRows(), -reciprocal, column);
        for (int j = 0; j < n; ++j) {
            if (j == k) continue;
            const double factor = a(k, j);
            lu::DAXPY(a.paddedRows(), factor, column, a.column(j));
            a(k, j) = factor * reciprocal;
        }
    }
}

}  // namespace

MulticomponentSystem::MulticomponentSystem(const Fits& fits)
    : speciesCount_(fits.speciesCount), gases_(fits.gases), order_(gases_.size()) {
    const CubicFitter fitter(fits.lowestTemperature, fits.highestTemperature);
    for (std::size_t i = 0; i < gases_.size(); ++i) {
        for (std::size_t j = 0; j <= i; ++j) {
            const auto [A, B, C] = fitRatios(fitter, Collision(gases_[i], gases_[j]));
            const Cubic& lnD = fits.diffusion[pairIndex(i, j)];
            const Cubic lnTOverP{-std::log(gas::standardAtmosphere), 1, 0, 0};
            PairFit& fit = pairFits_.emplace_back();
            for (std::size_t p = 0; p < fit.size(); ++p) {
                fit[p] = {lnTOverP[p] - lnD[p], A[p], B[p], C[p]};
            }
        }
    }
}

void MulticomponentSystem::setState(double T, std::span<const double> x) {
    if (T == T_ && std::ranges::equal(x, fractions_)) return;
    T_ = T;
    fractions_.assign(x.begin(), x.end());
    orderGases();
    evaluatePairs();
    invertDiffusionBlock();
}

void MulticomponentSystem::orderGases() {
    const double threshold = std::min(2 * traceFraction, std::ranges::max(fractions_));
    present_ = 0;
    int firstAbsent = std::ssize(gases_);
    for (int i = 0; i < std::ssize(gases_); ++i) {
        order_[fractions_[i] < threshold ? --firstAbsent : present_++] = i;
    }
    x_.assign(lu::padded(present_), 0);
    W_.assign(lu::padded(present_), 1);
    for (int i = 0; i < present_; ++i) {
        x_[i] = fractions_[order_[i]];
        W_[i] = gasAt(i).molarMass;
    }
    meanMolarMass_ = lu::DDOT(present_, x_.data(), W_.data());
}

CLONED_WITH_CALLEES
void MulticomponentSystem::evaluatePairs() {
    const double lnT = std::log(T_);
    const int absent = std::ssize(gases_) - present_;
    for (auto* matrix : {&resistance_, &aStar_, &bStar_, &cStar_}) matrix->reset(present_, present_);
    absentResistance_.reset(absent, present_);

    for (int j = 0; j < present_; ++j) {
        const auto value = [&](int i, int quantity) {
            const PairFit& fit = pairFits_[pairIndex(order_[i], order_[j])];
            return evaluate({fit[0][quantity], fit[1][quantity], fit[2][quantity], fit[3][quantity]},
                            lnT);
        };
        for (int i = 0; i <= j; ++i) {
            std::array<double, 4> values;
#pragma omp simd
            for (int quantity = 0; quantity < 4; ++quantity) values[quantity] = value(i, quantity);
            resistance_(i, j) = values[0];
            aStar_(i, j) = aStar_(j, i) = values[1];
            bStar_(i, j) = bStar_(j, i) = values[2];
            cStar_(i, j) = cStar_(j, i) = values[3];
        }
        records::exponentiate(std::span(resistance_.column(j), lu::padded(j + 1)));
        for (int i = 0; i < j; ++i) resistance_(j, i) = resistance_(i, j);
        for (int i = 0; i < absent; ++i) absentResistance_(i, j) = value(present_ + i, 0);
    }
    records::exponentiate(absentResistance_.values());
    for (int j = 0; j < present_; ++j) {
        lu::DSCAL(absentResistance_.paddedRows(), x_[j], absentResistance_.column(j));
    }
}

// The Stefan-Maxwell matrix leaves a common velocity free. A multiple of Y Y' fixes that by
// conservation of mass, and makes the matrix positive definite.
CLONED_WITH_CALLEES
void MulticomponentSystem::invertDiffusionBlock() {
    inverse_.reset(present_, present_);
    const int rows = inverse_.paddedRows();
    const double weight = resistance_(0, 0) / (meanMolarMass_ * meanMolarMass_);
    for (int j = 0; j < present_; ++j) {
        double* column = inverse_.column(j);
        const double* r = resistance_.column(j);
        const double xj = x_[j];
        const double massTerm = weight * xj * W_[j];
        double friction = 0;
#pragma omp simd reduction(+ : friction)
        for (int i = 0; i < rows; ++i) {
            const double g = x_[i] * xj * r[i] * (i == j ? 0.0 : 1.0);
            column[i] = massTerm * x_[i] * W_[i] - g;
            friction += g;
        }
        column[j] += friction;
    }
    invertPositiveDefinite(inverse_, present_);
}

// An absent gas moves with the mean of the others, weighted by its friction with each. Its row of
// the inverse is left multiplied by the sum of those weights, and without the term -W / mean W.
void MulticomponentSystem::extendInverseToAbsentGases() {
    const int absent = std::ssize(gases_) - present_;
    absentInverse_.reset(absent, present_);
    lu::addProduct(absentInverse_.view(), absentResistance_.view(), inverse_.view(),
                   {.rows = absentInverse_.paddedRows(), .columns = present_, .depth = present_});
    absentMobility_.assign(speciesCount_, 0);
    for (int i = 0; i < absent; ++i) {
        double sum = 0;
        for (int j = 0; j < present_; ++j) sum += absentResistance_(i, j);
        absentMobility_[gasAt(present_ + i).slot] = 1 / sum;
    }
}

CLONED_WITH_CALLEES
void MulticomponentSystem::diffusionCoefficients(double P, lu::MatrixView D) {
    extendInverseToAbsentGases();
    for (int l = 0; l < speciesCount_; ++l) std::fill_n(D.at(0, l), speciesCount_, 0.0);
    for (int j = 0; j < std::ssize(gases_); ++j) {
        const Gas& other = gasAt(j);
        const double factor = T_ / P * meanMolarMass_ / other.molarMass;
        const double relativeMass = other.molarMass / meanMolarMass_;
        const double mobility = absentMobility_[other.slot];
        double* column = D.at(0, other.slot);
        lu::DAXPY(speciesCount_, factor, absentMobility_.data(), column);
        for (int i = 0; i < present_; ++i) {
            const double coupling = j < present_
                                        ? inverse_(i, j)
                                        : mobility * (absentInverse_(j - present_, i) - relativeMass);
            column[gasAt(i).slot] = factor * x_[i] * (inverse_(i, i) - coupling);
        }
        column[other.slot] = 0;
    }
}

void MulticomponentSystem::evaluateInternalEnergies(std::span<const double> cp) {
    internalHeat_.assign(x_.size(), 0);
    relaxation_.assign(x_.size(), 0);
    for (int i = 0; i < present_; ++i) {
        const Molecule& molecule = gasAt(i).molecule;
        const double collisions =
            std::max(molecule.rotationalRelaxation, 1.0) * rotationalRelaxationGrowth(molecule, T_);
        internalHeat_[i] = internalHeatCapacity(gasAt(i), cp[gasAt(i).slot]);
        relaxation_[i] = rotationalHeatCapacity(molecule) / collisions;
    }
}

CLONED_WITH_CALLEES
void MulticomponentSystem::assembleThermalColumn(int j) {
    const double xj = x_[j];
    const double Wj = W_[j];
    const double rj = relaxation_[j];
    const double cj = internalHeat_[j];
    const double exchange = cj > 0 ? rj / cj : 0;
    double sum10 = 0, sum11 = 0, sum12 = 0, sum22 = 0;
#pragma omp simd reduction(+ : sum10, sum11, sum12, sum22)
    for (int i = 0; i < l11_.paddedRows(); ++i) {
        const double g = x_[i] * xj * resistance_(i, j);
        const double unlike = g * (i == j ? 0.0 : 1.0);
        const double own = Wj / (W_[i] + Wj);
        const double other = 1 - own;
        const double h = 4 * aStar_(i, j) * (1 + 5 / (3 * pi) * (relaxation_[i] + rj));
        const double thermal = 8.0 / 5 * unlike * (1.2 * cStar_(i, j) - 1);
        const double u = 32 / (5 * pi) * g * aStar_(i, j) * own * exchange;

        l10_(i, j) = -thermal * own;
        l11_(i, j) = blockFactor * unlike * own * other * (55.0 / 4 - 3 * bStar_(i, j) - h);
        l12_(i, j) = u;
        sum10 += thermal * other;
        sum11 += (g - unlike) * h / 2 + unlike * (7.5 * own * own + own * other * h +
                                                  (6.25 - 3 * bStar_(i, j)) * other * other);
        sum12 += u;
        sum22 += g + 3.0 / 8 * u / other;
    }
    l10_(j, j) = sum10;
    l11_(j, j) = -blockFactor * sum11;
    l12_(j, j) += sum12;
    minusInverseL22_[j] = cj / (4 * sum22);
}

// With a0 = (-L00)^-1 L01 a1 and a2 = (-L22)^-1 (L21 a1 - X), only the equations for a1 remain.
CLONED_WITH_CALLEES
void MulticomponentSystem::solveForHeatFlux() {
    const lu::ProductShape square{.rows = l11_.paddedRows(), .columns = present_, .depth = present_};
    lu::addProduct(reducedL10_.view(), l10_.view(), inverse_.view(), square);
    a1_ = x_;
    for (int j = 0; j < present_; ++j) {
        lu::DSCAL(square.rows, 1 / blockFactor, reducedL10_.column(j));
        lu::DAXPY(square.rows, minusInverseL22_[j], l12_.column(j), reducedL12_.column(j));
        lu::DAXPY(square.rows, x_[j], reducedL12_.column(j), a1_.data());
    }
    lu::addProduct(l11_.view(), reducedL10_.view(), l10_.view(), square);
    lu::addProduct(l11_.view(), reducedL12_.view(), l12_.view(), square);

    pivots_.resize(present_);
    if (lu::DGEFA(l11_.values(), square.rows, present_, pivots_) != 0) {
        throw records::FatalError(
            fmt::format("The multicomponent transport matrix is singular at {:g} K.", T_));
    }
    lu::DGESL(l11_.values(), square.rows, present_, pivots_, a1_);
}

double MulticomponentSystem::thermalCoefficients(std::span<const double> cp, std::span<double> DT) {
    evaluateInternalEnergies(cp);
    for (auto* block : {&l10_, &l11_, &l12_, &reducedL10_, &reducedL12_}) {
        block->reset(present_, present_);
    }
    minusInverseL22_.resize(present_);
    for (int j = 0; j < present_; ++j) assembleThermalColumn(j);
    solveForHeatFlux();

    std::fill_n(DT.begin(), speciesCount_, 0.0);
    double conductivity = 0;
    for (int i = 0; i < present_; ++i) {
        const double a0 = lu::DDOT(present_, reducedL10_.column(i), a1_.data());
        const double a2 =
            lu::DDOT(present_, reducedL12_.column(i), a1_.data()) - minusInverseL22_[i] * x_[i];
        DT[gasAt(i).slot] = 8 * W_[i] * x_[i] * a0 / (5 * gas::gasConstant);
        conductivity -= 4 * x_[i] * (a1_[i] + a2);
    }
    return conductivity;
}

}  // namespace transport
