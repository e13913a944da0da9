// Conversions and sums over species vectors.
#include "kinetics/composition.h"

#include "records/floating_point.h"
#include "records/vector_length.h"

namespace kinetics {

namespace {

// Two runs of species, before and after THIRD, keep these loops free of branches.

double sumOverSpecies(const KINDATA& scheme, auto term) {
    const int next = scheme.ITHIRD + 1;
    return records::sumOf(scheme.ITHIRD, term) +
           records::sumOf(scheme.NS() - next, [&](int k) { return term(next + k); });
}

void setEachSpecies(const KINDATA& scheme, std::span<double> result, auto value) {
    const int third = scheme.ITHIRD;
    const int count = scheme.NS();
    for (int k = 0; k < third; ++k) result[k] = value(k);
    for (int k = third + 1; k < count; ++k) result[k] = value(k);
}

}  // namespace

double PMM_FROM_X(const KINDATA& scheme, Values X) {
    return sumOverSpecies(scheme, [&](int k) { return X[k] * scheme.WT[k]; });
}

CLONED_PER_INSTRUCTION_SET
double PMM_FROM_OM(const KINDATA& scheme, Values Y) {
    return 1 / sumOverSpecies(scheme, [&](int k) { return Y[k] * scheme.inverseWT[k]; });
}

void FROM_X_TO_OM(const KINDATA& scheme, Values X, std::span<double> Y, double PMM) {
    setEachSpecies(scheme, Y, [&](int k) { return X[k] * scheme.WT[k] / PMM; });
}

CLONED_PER_INSTRUCTION_SET
void FROM_OM_TO_X(const KINDATA& scheme, Values Y, std::span<double> X, double PMM) {
    setEachSpecies(scheme, X, [&](int k) { return Y[k] * scheme.inverseWT[k] * PMM; });
}

CLONED_PER_INSTRUCTION_SET
void FROM_X_TO_C(const KINDATA& scheme, Values X, std::span<double> C, double CTOT) {
    setEachSpecies(scheme, C, [&](int k) { return X[k] * CTOT; });
    C[scheme.ITHIRD] = CTOT;
}

void NORMALIZZA_VETTORE(const KINDATA& scheme, std::span<double> V) {
    const double sum = sumOverSpecies(scheme, [&](int k) { return V[k]; });
    setEachSpecies(scheme, V, [&](int k) { return V[k] / sum; });
}

CLONED_PER_INSTRUCTION_SET
double DHREAZ(const KINDATA& scheme, Values R, Values H, double F, double S) {
    return sumOverSpecies(scheme, [&](int k) { return (H[k] * F - S) * R[k]; });
}

CLONED_PER_INSTRUCTION_SET
double CPMIX(const KINDATA& scheme, Values Y, Values CP) {
    return sumOverSpecies(scheme, [&](int k) { return Y[k] * CP[k] * scheme.inverseWT[k]; });
}

double CPMIX_MOL(const KINDATA& scheme, Values X, Values CP) {
    return sumOverSpecies(scheme, [&](int k) { return X[k] * CP[k]; });
}

std::optional<double> CALCOLAFI(const KINDATA& scheme, Values X) {
    const auto atoms = [&](int element) {
        return sumOverSpecies(scheme, [&](int k) { return X[k] * scheme.species[k].EL[element]; });
    };
    const double oxygen = atoms(scheme_file::oxygen);
    if (oxygen == 0) return std::nullopt;
    return (2 * atoms(scheme_file::carbon) + atoms(scheme_file::hydrogen) / 2) / oxygen;
}

}  // namespace kinetics
