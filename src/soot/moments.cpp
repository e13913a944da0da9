// From the soot variables to moments of mass.
#include "soot/moments.h"

#include <fmt/core.h>

#include "run/console.h"
#include "soot/constants.h"

namespace soot {

namespace {

void normalise(Moments& row, double typicalMass, double leastAmount, int NM) {
    row.SMU = powersOf(typicalMass, NM);
    const double amount = std::max(row.SMOM[0], leastAmount);
    if (amount < negligible) return;
    for (int order = 1; order <= NM; ++order) {
        const double sum = row.SMOM[order] + (amount - row.SMOM[0]) * row.SMU[order];
        if (sum >= negligible) row.SMU[order] = sum / amount;
    }
}

}  // namespace

double startingMass(const SOOTMODEL& model) {
    double sum = 0;
    if (model.start.empty()) {
        for (const SootClass& sootClass : model.classes) sum += sootClass.WCLASS;
        return sum / model.NC();
    }
    for (const StartSpecies& start : model.start) sum += model.classes[start.ISTARTN].WCLASS;
    return sum / static_cast<double>(model.start.size());
}

void refuseBinomial(int N, int K) {
    run::fail(
        fmt::format("The soot model has no binomial coefficient {} over {}: it needs 0 <= "
                    "K <= N <= {}",
                    N, K, largestFactorial));
}

ByOrder powersOf(double x, int NM) {
    ByOrder powers{1};
    for (int order = 1; order <= NM; ++order) powers[order] = powers[order - 1] * x;
    return powers;
}

ByOrder XMOM(const SOOTMODEL& model, Values y, int sootClass) {
    // The binomial expansion of m = (WCLASS - WUNIT) + n WUNIT.
    const ByOrder base = powersOf(model.classes[sootClass].WCLASS - model.WUNIT, model.NM);
    const ByOrder unit = powersOf(model.WUNIT, model.NM);
    ByOrder sums{};
    for (int J = 0; J <= model.NM; ++J) {
        for (int K = 0; K <= J; ++K) {
            sums[J] += IBIN(J, K) * base[J - K] * unit[K] * y[model.classVariable(sootClass, K)];
        }
    }
    return sums;
}

void SOOT3(const SOOTMODEL& model, Values y, SOOTMOM& tables, Amounts least) {
    const int NM = model.NM;
    tables.classes.resize(model.NC());
    tables.allClasses = {};
    for (int k = 0; k < model.NC(); ++k) {
        Moments& row = tables.classes[k];
        row.SMOM = XMOM(model, y, k);
        normalise(row, model.classes[k].WCLASS, least.members, NM);
        for (int J = 0; J <= NM; ++J) tables.allClasses.SMOM[J] += row.SMOM[J];
    }
    normalise(tables.allClasses, startingMass(model), least.members, NM);

    for (int J = 0; J <= NM; ++J) tables.particles.SMOM[J] = y[model.particleVariable(J)];
    normalise(tables.particles, 2 * tables.allClasses.SMEAN(), least.particles, NM);
}

}  // namespace soot
