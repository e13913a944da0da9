// Assembly and block elimination of the multicomponent systems. Loops over a column run over its
// padding too: there the mole fractions are 0 and the molar masses 1, which yields zeros.
#include "transport/multicomponent_system.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "gas/constants.h"
#include "records/fatal_error.h"
#include "records/floating_point.h"
#include "records/vector_length.h"
#include "records/vector_math.h"
#include "transport/kinetic_theory.h"

namespace transport {
namespace {

using std::numbers::pi;

/// The factor common to the diffusion and heat-flux blocks.
constexpr double blockFactor = 16.0 / 25;

/// The sums over collision partners that make up the diagonals of L10, L11, L12 and (two) L22.
enum PartnerSum {
    thermalDiffusion,
    translation,
    energyExchange,
    energyDiffusion,
    energyLoss,
    partnerSumCount
};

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

void requireRegular(bool regular, double T) {
    if (regular) return;
    throw records::FatalError(
        fmt::format("The multicomponent transport matrix is singular at {:g} K.", T));
}

}  // namespace

MulticomponentSystem::MulticomponentSystem(const Fits& fits)
    : speciesCount_(fits.speciesCount),
      gases_(fits.gases),
      inverseMolarMass_(speciesCount_),
      order_(gases_.size()),
      slots_(gases_.size()) {
    const CubicFitter fitter(fits.lowestTemperature, fits.highestTemperature);
    for (std::size_t i = 0; i < gases_.size(); ++i) {
        inverseMolarMass_[gases_[i].slot] = 1 / gases_[i].molarMass;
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
        const int place = fractions_[i] < threshold ? --firstAbsent : present_++;
        order_[place] = i;
        slots_[place] = gases_[i].slot;
    }
    x_.assign(records::paddedSize(present_), 0);
    W_.assign(records::paddedSize(present_), 1);
    for (int i = 0; i < present_; ++i) {
        x_[i] = fractions_[order_[i]];
        W_[i] = gasAt(i).molarMass;
    }
    meanMolarMass_ = lu::DDOT(present_, x_.data(), W_.data());
}

CLONED_PER_INSTRUCTION_SET
void MulticomponentSystem::evaluatePairs() {
    const double lnT = std::log(T_);
    const int absent = std::ssize(gases_) - present_;
    for (auto* matrix : {&resistance_, &aStar_, &bStar_, &cStar_})
        matrix->reset(present_, present_);
    absentResistance_.reset(absent, present_);

    for (int j = 0; j < present_; ++j) {
        const auto value = [&](int i, int quantity) {
            const PairFit& fit = pairFits_[pairIndex(order_[i], order_[j])];
            return evaluate(
                {fit[0][quantity], fit[1][quantity], fit[2][quantity], fit[3][quantity]}, lnT);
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
        records::exponentiate(std::span(resistance_.column(j), records::paddedSize(j + 1)));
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
CLONED_PER_INSTRUCTION_SET
void MulticomponentSystem::invertDiffusionBlock() {
    inverse_.reset(present_, present_);
    const int rows = inverse_.paddedRows();
    // Of the size of the friction terms, whatever the fractions add up to.
    const double weight =
        resistance_(0, 0) * std::pow(lu::DASUM(rows, x_.data()) / meanMolarMass_, 2);
    for (int j = 0; j < present_; ++j) {
        double* column = inverse_.column(j);
        const double* r = resistance_.column(j);
        const double xj = x_[j];
        const double massTerm = weight * xj * W_[j];
#pragma omp simd
        for (int i = 0; i < rows; ++i) column[i] = x_[i] * (massTerm * W_[i] - xj * r[i]);
        const double friction =
            lu::DDOT(j, x_.data(), r) + lu::DDOT(present_ - j - 1, x_.data() + j + 1, r + j + 1);
        column[j] = xj * (massTerm * W_[j] + friction);
    }
    requireRegular(lapack_.invert(inverse_.view(), present_), T_);
}

// An absent gas moves with the mean of the others, weighted by its friction with each.
void MulticomponentSystem::extendInverseToAbsentGases() {
    const int absent = std::ssize(gases_) - present_;
    const int rows = absentResistance_.paddedRows();
    absentInverse_.reset(absent, present_);
    mobilityBySpecies_.assign(speciesCount_, 0);
    mobility_.assign(rows, 0);
    relativeMass_.assign(rows, 0);
    double* mobility = mobility_.data();
    double* relativeMass = relativeMass_.data();
    for (int j = 0; j < present_; ++j) lu::DAXPY(rows, 1, absentResistance_.column(j), mobility);
    for (int i = 0; i < absent; ++i) {
        const Gas& gas = gasAt(present_ + i);
        mobility[i] = mobilityBySpecies_[gas.slot] = 1 / mobility[i];
        relativeMass[i] = gas.molarMass / meanMolarMass_;
    }
    lu::addProduct(absentInverse_.view(), absentResistance_.view(), inverse_.view(),
                   {.rows = rows, .columns = present_, .depth = present_});
    for (int j = 0; j < present_; ++j) {
        double* column = absentInverse_.column(j);
#pragma omp simd
        for (int i = 0; i < rows; ++i) column[i] = mobility[i] * (column[i] - relativeMass[i]);
    }
}

CLONED_PER_INSTRUCTION_SET
void MulticomponentSystem::diffusionCoefficients(double P, lu::MatrixView D) {
    extendInverseToAbsentGases();
    const double scale = T_ / P * meanMolarMass_;
    for (int l = 0; l < speciesCount_; ++l) {
        const double factor = scale * inverseMolarMass_[l];
#pragma omp simd
        for (int k = 0; k < speciesCount_; ++k) D(k, l) = factor * mobilityBySpecies_[k];
        D(l, l) = 0;
    }
    for (int i = 0; i < present_; ++i) {
        const int k = slots_[i];
        const double factor = scale * x_[i];
        const double diagonal = inverse_(i, i);
        const auto write = [&](int l, double coupling) {
            D(k, l) = factor * inverseMolarMass_[l] * (diagonal - coupling);
        };
        for (int j = 0; j < present_; ++j) write(slots_[j], inverse_(j, i));
        for (int j = present_; j < std::ssize(slots_); ++j)
            write(slots_[j], absentInverse_(j - present_, i));
    }
}

void MulticomponentSystem::evaluateInternalEnergies(std::span<const double> cp) {
    for (auto* values : {&internalHeat_, &relaxation_, &exchange_}) values->assign(x_.size(), 0);
    for (int i = 0; i < present_; ++i) {
        const Molecule& molecule = gasAt(i).molecule;
        if (molecule.geometry == Geometry::atom) continue;
        const double collisions =
            std::max(molecule.rotationalRelaxation, 1.0) * rotationalRelaxationGrowth(molecule, T_);
        internalHeat_[i] = internalHeatCapacity(gasAt(i), cp[slots_[i]]);
        relaxation_[i] = rotationalHeatCapacity(molecule) / collisions;
        exchange_[i] = relaxation_[i] / internalHeat_[i];
    }
}

// The diagonals are sums over all partners. Each column adds its share to those of every row.
CLONED_PER_INSTRUCTION_SET
void MulticomponentSystem::assembleThermalColumn(int j) {
    const double xj = x_[j];
    const double Wj = W_[j];
    const double rj = relaxation_[j];
    const double exchange = exchange_[j];
    const double *x = x_.data(), *W = W_.data(), *r = relaxation_.data();
    const double *R = resistance_.column(j), *A = aStar_.column(j);
    const double *B = bStar_.column(j), *C = cStar_.column(j);
    double *l10 = l10_.column(j), *l11 = l11_.column(j), *l12 = l12_.column(j);
    const lu::MatrixView sums = partnerSums_.view();
    const int rows = l11_.paddedRows();
#pragma omp simd
    for (int i = 0; i < rows; ++i) {
        const double g = x[i] * xj * R[i];
        const double unlike = g * (i == j ? 0.0 : 1.0);
        const double mi = W[i] / (W[i] + Wj);
        const double mj = 1 - mi;
        const double h = 4 * A[i] * (1 + 5 / (3 * pi) * (r[i] + rj));
        const double inelastic = 32 / (5 * pi) * g * A[i];

        l10[i] = -8.0 / 5 * unlike * mj * (1.2 * C[i] - 1);
        l11[i] = blockFactor * unlike * mi * mj * (55.0 / 4 - 3 * B[i] - h);
        l12[i] = inelastic * mj * exchange;
        sums(i, thermalDiffusion) += l10[i];
        sums(i, translation) += (g - unlike) * h / 2 + unlike * (7.5 * mi * mi + mi * mj * h +
                                                                 (6.25 - 3 * B[i]) * mj * mj);
        sums(i, energyExchange) += inelastic * mi;
        sums(i, energyLoss) += inelastic * W[i] * (1 / Wj);
        sums(i, energyDiffusion) += g;
    }
}

void MulticomponentSystem::assembleThermalBlocks() {
    for (auto* block : {&l10_, &l11_, &l12_}) block->reset(present_, present_);
    partnerSums_.reset(present_, partnerSumCount);
    for (int j = 0; j < present_; ++j) assembleThermalColumn(j);

    minusInverseL22_.resize(present_);
    for (int i = 0; i < present_; ++i) {
        l10_(i, i) = -partnerSums_(i, thermalDiffusion);
        l11_(i, i) = -blockFactor * partnerSums_(i, translation);
        l12_(i, i) += exchange_[i] * partnerSums_(i, energyExchange);
        minusInverseL22_[i] = internalHeat_[i] / (4 * partnerSums_(i, energyDiffusion) +
                                                  1.5 * exchange_[i] * partnerSums_(i, energyLoss));
    }
}

// With a0 = (-L00)^-1 L01 a1 and a2 = (-L22)^-1 (L21 a1 - X), only the equations for a1 remain.
void MulticomponentSystem::solveForHeatFlux() {
    const lu::ProductShape square{
        .rows = l11_.paddedRows(), .columns = present_, .depth = present_};
    reducedL10_.reset(present_, present_);
    reducedL12_.reset(present_, present_);
    lu::addProduct(reducedL10_.view(), l10_.view(), inverse_.view(), square);
    a1_ = x_;
    for (int j = 0; j < present_; ++j) {
        lu::DSCAL(square.rows, 1 / blockFactor, reducedL10_.column(j));
        lu::DAXPY(square.rows, minusInverseL22_[j], l12_.column(j), reducedL12_.column(j));
        lu::DAXPY(square.rows, x_[j], reducedL12_.column(j), a1_.data());
    }
    lu::addProduct(l11_.view(), reducedL10_.view(), l10_.view(), square);
    lu::addProduct(l11_.view(), reducedL12_.view(), l12_.view(), square);

    requireRegular(lapack_.solve(l11_.view(), present_, a1_), T_);
}

double MulticomponentSystem::thermalCoefficients(std::span<const double> cp, std::span<double> DT) {
    evaluateInternalEnergies(cp);
    assembleThermalBlocks();
    solveForHeatFlux();

    std::fill_n(DT.begin(), speciesCount_, 0.0);
    double conductivity = 0;
    for (int i = 0; i < present_; ++i) {
        const double a0 = lu::DDOT(present_, reducedL10_.column(i), a1_.data());
        const double a2 =
            lu::DDOT(present_, reducedL12_.column(i), a1_.data()) - minusInverseL22_[i] * x_[i];
        DT[slots_[i]] = 8 * W_[i] * x_[i] * a0 / (5 * gas::gasConstant);
        conductivity -= 4 * x_[i] * (a1_[i] + a2);
    }
    return conductivity;
}

}  // namespace transport
