// Layout of the gas-phase work arrays.
#include "gas/work_arrays.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "gas/constants.h"

namespace gas {
namespace {

Pointers speciesLayout(int speciesCount, int reactionCount) {
    Pointers p;
    p.NUM_SPECIES = speciesCount;
    p.NUM_REACTIONS = reactionCount;
    p.MXTP = 3;
    p.NCP = 5;
    p.NCP_PLUS_1 = p.NCP + 1;
    p.COEFFS_PER_RANGE = p.NCP + 2;
    p.COEFFS_PER_SPECIES = (p.MXTP - 1) * p.COEFFS_PER_RANGE;
    p.OFF_SPECIES_NAMES = 1;
    p.OFF_FIT_TEMPERATURE_COUNT = 2;

    int next = 1;
    const auto take = [&next](int length) { return std::exchange(next, next + length); };
    p.OFF_MOLECULAR_WEIGHTS = take(speciesCount);
    p.OFF_FIT_TEMPERATURES = take(p.MXTP * speciesCount);
    p.OFF_FIT_COEFFS = take(p.COEFFS_PER_SPECIES * speciesCount);
    p.OFF_GAS_CONSTANT = take(1);
    p.OFF_GAS_CONSTANT_CAL = take(1);
    p.OFF_STD_PRESSURE = take(1);
    p.OFF_KF_T = take(reactionCount);
    p.OFF_KR_T = take(reactionCount);
    for (int* area : {&p.OFF_WORK_K1, &p.OFF_WORK_K2, &p.OFF_WORK_K3, &p.OFF_WORK_K4}) {
        *area = take(speciesCount);
    }
    for (int* area : {&p.OFF_WORK_I1, &p.OFF_WORK_I2, &p.OFF_WORK_I3, &p.OFF_WORK_I4}) {
        *area = take(reactionCount);
    }
    return p;
}

}  // namespace

WorkArrays CKINIT(int speciesCount, int reactionCount) {
    CKPTRS = speciesLayout(speciesCount, reactionCount);
    WorkArrays work;
    work.CCKWRK.resize(CKPTRS.OFF_SPECIES_NAMES - 1 + speciesCount);
    work.ICKWRK.resize(CKPTRS.OFF_FIT_TEMPERATURE_COUNT - 1 + speciesCount);
    work.RCKWRK.resize(CKPTRS.OFF_WORK_I4 - 1 + reactionCount);
    work.ICKWRK.front() = 1;
    work.RCKWRK[CKPTRS.OFF_GAS_CONSTANT - 1] = gasConstant;
    work.RCKWRK[CKPTRS.OFF_GAS_CONSTANT_CAL - 1] = gasConstantInCalories;
    work.RCKWRK[CKPTRS.OFF_STD_PRESSURE - 1] = standardAtmosphere;
    return work;
}

void storeSpecies(int K, const Species& species, WorkArrays& work) {
    const int k = K - 1;
    work.CCKWRK[CKPTRS.OFF_SPECIES_NAMES - 1 + k] = species.name;
    work.ICKWRK[CKPTRS.OFF_FIT_TEMPERATURE_COUNT - 1 + k] = std::ssize(species.fitTemperatures);
    work.RCKWRK[CKPTRS.OFF_MOLECULAR_WEIGHTS - 1 + k] = species.molarMass;
    std::ranges::copy(species.fitTemperatures,
                      &work.RCKWRK[CKPTRS.OFF_FIT_TEMPERATURES - 1 + k * CKPTRS.MXTP]);
    std::ranges::copy(species.lowerFit, &work.RCKWRK[fitIndex(K, 1)]);
    std::ranges::copy(species.upperFit, &work.RCKWRK[fitIndex(K, 2)]);
}

std::span<const std::string> CKSYMS(const WorkArrays& work) {
    return std::span(work.CCKWRK).subspan(CKPTRS.OFF_SPECIES_NAMES - 1, CKPTRS.NUM_SPECIES);
}

PhysicalConstants CKRP(const WorkArrays& work) {
    return {.RU = work.RCKWRK[CKPTRS.OFF_GAS_CONSTANT - 1],
            .RUC = work.RCKWRK[CKPTRS.OFF_GAS_CONSTANT_CAL - 1],
            .PA = work.RCKWRK[CKPTRS.OFF_STD_PRESSURE - 1]};
}

void CKRHEX(int K, WorkArrays& work, std::span<double> A6) {
    for (int L = 1; L < CKPTRS.MXTP; ++L) {
        double& a6 = work.RCKWRK[fitIndex(std::abs(K), L) + CKPTRS.NCP];
        if (K > 0) {
            A6[L - 1] = a6;
        } else {
            a6 = A6[L - 1];
        }
    }
}

}  // namespace gas
