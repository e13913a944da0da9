// The mixture-averaged rules.
#include "transport/mixture_averaged.h"

#include <algorithm>
#include <cmath>

#include "gas/constants.h"
#include "lu/kernels.h"
#include "records/floating_point.h"
#include "records/vector_length.h"

namespace transport {
namespace {

/// For each gas i, the sum of x_j / D_ij over the others, from the triangle of the 1 / D_ij.
/// Row i of the triangle gives its own sum over j < i, in the partial sums of records::sumOf,
/// and adds x_i / D_ij to the sums of those j, in one pass.
CLONED_PER_INSTRUCTION_SET
void sumResistances(std::span<const double> x, std::span<const double> inverseDiffusion,
                    std::span<double> sums) {
    constexpr int lanes = records::vectorLength;
    static_assert(lanes == 8, "the partial sums are combined as records::sumOf combines them");
    for (int i = 0; i < std::ssize(x); ++i) {
        const double* row = &inverseDiffusion[pairIndex(i, 0)];
        const double xi = x[i];
        double s[lanes] = {};
        int j = 0;
        for (; j + lanes <= i; j += lanes) {
#pragma omp simd
            for (int lane = 0; lane < lanes; ++lane) {
                s[lane] += row[j + lane] * x[j + lane];
                sums[j + lane] += xi * row[j + lane];
            }
        }
        double rest = 0;
        for (; j < i; ++j) {
            rest += row[j] * x[j];
            sums[j] += xi * row[j];
        }
        sums[i] = rest + (((s[0] + s[4]) + (s[2] + s[6])) + ((s[1] + s[5]) + (s[3] + s[7])));
    }
}

}  // namespace

void binaryResistances(double T, const WorkArrays& work, std::span<double> resistances) {
    work.inverseDiffusion.exponentials(std::log(T), resistances);
}

void gasConductivities(double T, const WorkArrays& work, std::span<double> conductivities) {
    work.conductivity.exponentials(std::log(T), conductivities);
}

void mixtureDiffusion(double P, std::span<const double> resistances, std::span<const double> X,
                      WorkArrays& work, std::span<double> D) {
    const std::vector<Gas>& gases = work.fits.gases;
    const double pressureFactor = gas::standardAtmosphere / P;
    std::fill_n(D.begin(), work.fits.speciesCount, 0.0);
    if (gases.size() == 1) {
        D[gases[0].slot] = pressureFactor / resistances[0];
        return;
    }

    const std::span<const double> x = work.positiveFractions(X);
    const std::span<double> resistance = work.perGas;
    sumResistances(x, resistances, resistance);

    // The mass of the other gases is summed from both sides, since 1 - Y_i would cancel in a
    // nearly pure gas.
    double meanMolarMass = 0;
    for (std::size_t i = 0; i < gases.size(); ++i) {
        D[gases[i].slot] = meanMolarMass;
        meanMolarMass += x[i] * gases[i].molarMass;
    }
    double massAfter = 0;
    for (std::size_t i = gases.size(); i-- > 0;) {
        double& d = D[gases[i].slot];
        d = pressureFactor * (d + massAfter) / (meanMolarMass * resistance[i]);
        massAfter += x[i] * gases[i].molarMass;
    }
}

double mixtureConductivity(std::span<const double> conductivities, std::span<const double> X,
                           WorkArrays& work) {
    const std::span<const double> x = work.positiveFractions(X);
    const std::span<const double> lambda = conductivities;
    const double parallel = lu::DDOT(std::ssize(x), x.data(), lambda.data());
    const double series = records::sumOf(std::ssize(x), [&](int i) { return x[i] / lambda[i]; });
    return (parallel + 1 / series) / 2;
}

void MCADIF(double P, double T, std::span<const double> X, WorkArrays& work, std::span<double> D) {
    binaryResistances(T, work, work.perPair);
    mixtureDiffusion(P, work.perPair, X, work, D);
}

double MCACON(double T, std::span<const double> X, WorkArrays& work) {
    gasConductivities(T, work, work.perGas);
    return mixtureConductivity(work.perGas, X, work);
}

void MCATDR(double T, std::span<const double> X, WorkArrays& work, std::span<double> TDR) {
    const std::span<const double> x = work.positiveFractions(X);
    const double lnT = std::log(T);
    std::fill_n(TDR.begin(), work.fits.speciesCount, 0.0);
    for (const LightGas& light : work.fits.lightGases) {
        double sum = 0;
        for (std::size_t j = 0; j < x.size(); ++j) {
            sum += evaluate(light.thermalDiffusion[j], lnT) * x[j];
        }
        TDR[work.fits.gases[light.index].slot] = x[light.index] * sum;
    }
}

}  // namespace transport
