// The splitter and the separator, which divide one stream among several.
#include <cmath>
#include <numeric>

#include "flowsheet/units.h"
#include "records/text.h"

namespace flowsheet {

namespace {

bool isBalanced(double sumOfFractions) {
    return std::abs(sumOfFractions - 1) <= 1e-4;
}

[[noreturn]] void refuseRatios(std::string_view kind, int unit, std::string_view imbalance) {
    run::ZLKR_WARNING(records::listed("ERROR IN ", kind, unit, ":"));
    run::ZLKR_WARNING(imbalance);
    run::ZLKR_WARNING("PLEASE CHECK SPLITTING RATIOS ...");
    run::ZLKR_WARNING(" ");
    run::fail(" ");
}

void checkBalance(const run::SplitterParameters& splitter, int unit) {
    double sum = 0;
    for (const auto& outlet : splitter.outlets) sum += outlet.fraction;
    if (isBalanced(sum)) return;
    refuseRatios("SPLITTER", unit,
                 records::listed(" OUTPUT STREAMS NOT BALANCED      ( ", sum, ")"));
}

void checkBalance(const run::SeparatorParameters& separator, int unit,
                  const kinetics::KINDATA& scheme) {
    for (int k = 0; k < scheme.NS(); ++k) {
        double sum = 0;
        for (const auto& outlet : separator.outlets) sum += outlet.fractions[k];
        if (isBalanced(sum)) continue;
        refuseRatios("SEPARATOR", unit,
                     records::listed(" COMPONENT  ",
                                     records::padded(scheme.NAMES[k], scheme_file::nameWidth),
                                     " NOT BALANCED    ( ", sum, ")"));
    }
}

/// Makes stream `number` a copy of `inlet` with the given share of its mass flow.
run::Stream& branchOff(run::Run& run, const run::Stream& inlet, int number, double share) {
    run::Stream& outlet = run.stream(number) = inlet;
    outlet.ISTREAM = number;
    outlet.massFlow *= share;
    return outlet;
}

}  // namespace

void SPLIT(run::Run& run, int unit) {
    const auto& splitter = run.units.SPLP.at(unit);
    const run::Stream inlet = run.stream(splitter.inlet);  // A copy: it may be an outlet as well.
    checkBalance(splitter, unit);
    for (const auto& [number, fraction] : splitter.outlets) branchOff(run, inlet, number, fraction);
}

void SEPARATOR(run::Run& run, int unit) {
    const auto& separator = run.units.SEPF.at(unit);
    const run::Stream inlet = run.stream(separator.inlet);
    checkBalance(separator, unit, run.scheme);
    for (const auto& [number, fractions] : separator.outlets) {
        const double share = std::inner_product(fractions.begin(), fractions.end(),
                                                inlet.massFractions.begin(), 0.0);
        run::Stream& outlet = branchOff(run, inlet, number, share);
        if (share == 0) continue;
        for (int k = 0; k < run.scheme.NS(); ++k) {
            outlet.massFractions[k] = inlet.massFractions[k] * fractions[k] / share;
        }
    }
}

}  // namespace flowsheet
