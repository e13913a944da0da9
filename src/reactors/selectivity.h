// Conversion of the key species, and where its moles and its carbon went.
#pragma once

#include <vector>

#include "reactors/unit.h"

namespace reactors {

struct Selectivities {
    explicit Selectivities(const kinetics::KINDATA& scheme)
        : SEL(scheme.NSP()), CSEL(scheme.NSP()) {}

    double percentConverted() const { return 100 * CONVKEY; }

    double CONVKEY = 0;       ///< Fraction of the key species converted; 0 when there is none.
    std::vector<double> SEL;  ///< Per species, moles formed per mole of key species converted.
    /// Per species, its share of the key species' converted carbon, %.
    std::vector<double> CSEL;
};

/// Compares the mass fractions Y with the unit's inlet. While nothing is converted, `SEL` keeps
/// the values it has.
void FASELE(const Unit& unit, Values Y, Selectivities& result);

/// The same against another stream of the flowsheet, whose mass flow may differ from the unit's.
void FASELE(const Unit& unit, Values Y, const run::Stream& reference, Selectivities& result);

}  // namespace reactors
