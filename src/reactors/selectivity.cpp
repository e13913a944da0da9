// Conversion, molar yields and carbon selectivities.
#include "reactors/selectivity.h"

namespace reactors {

namespace {

/// What the reacting gas is compared with.
struct Reference {
    Values Y;
    double YKEYIN;
    double flowRatio;  ///< Mass flow of the reacting gas over that of the reference.
};

void shareOutCarbon(const kinetics::KINDATA& scheme, int key, Selectivities& result) {
    const auto carbon = [&](int k) { return scheme.species[k].EL[scheme_file::carbon]; };
    if (carbon(key) == 0) return;

    const double percentPerAtom = 100.0 / carbon(key);
    double total = 0;
    for (int k = 0; k < scheme.NSP(); ++k) {
        if (k == key || k == scheme.ITHIRD) continue;
        result.CSEL[k] = carbon(k) * result.SEL[k] * percentPerAtom;
        total += result.CSEL[k];
    }
    if (total <= 0) return;
    for (double& share : result.CSEL) share = share / total * 100;
}

void compare(const run::Run& run, Values Y, const Reference& reference, Selectivities& result) {
    result.CONVKEY = 0;
    if (reference.YKEYIN <= 0) return;

    const kinetics::KINDATA& scheme = run.scheme;
    const int key = *run.options.ISPKEY;
    const double converted = reference.YKEYIN - reference.flowRatio * Y[key];
    result.CONVKEY = converted / reference.YKEYIN;
    if (converted <= 0) return;

    const double perMoleConverted = scheme.WT[key] / converted;
    for (int k = 0; k < scheme.NSP(); ++k) {
        const double formed = reference.flowRatio * Y[k] - reference.Y[k];
        result.SEL[k] = formed * scheme.inverseWT[k] * perMoleConverted;
    }
    shareOutCarbon(scheme, key, result);
}

}  // namespace

void FASELE(const Unit& unit, Values Y, Selectivities& result) {
    compare(unit.run, Y, {unit.feed.massFractions, unit.inlet.YKEYIN, 1}, result);
}

void FASELE(const Unit& unit, Values Y, const run::Stream& reference, Selectivities& result) {
    const std::optional<int> key = unit.run.options.ISPKEY;
    if (!key || reference.massFlow <= 0) {
        result.CONVKEY = 0;
        return;
    }
    const Values YREF = reference.massFractions;
    compare(unit.run, Y, {YREF, YREF[*key], unit.feed.massFlow / reference.massFlow}, result);
}

}  // namespace reactors
