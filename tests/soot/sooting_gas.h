// The acetylene scheme and its sectional model, as the examples have them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kinetics/thermodynamics.h"
#include "support/reactor_runs.h"

namespace soot {

inline const kinetics::KINDATA& acetyleneScheme() {
    static const kinetics::KINDATA scheme = [] {
        const support::ScratchFolder folder;
        return kinetics::LEGGI(support::compileExampleScheme("acetylene"));
    }();
    return scheme;
}

inline int species(const std::string& name) {
    return acetyleneScheme().findSpecies(name).value();
}

inline std::string aromatics() {
    return support::readFile(support::sourceFile("examples/soot-sectional/aromatics.soot"));
}

/// A gas of 0.7 kg/m3 at T, in K, with concentrations in mol/l.
inline kinetics::REACSTATE gasOf(double T, const std::vector<std::pair<std::string, double>>& C) {
    kinetics::REACSTATE gas(acetyleneScheme());
    gas.T = T;
    gas.RHO = 0.7;
    for (const auto& [name, value] : C) gas.C[species(name)] = value;
    kinetics::CALC(acetyleneScheme(), gas);
    return gas;
}

}  // namespace soot
