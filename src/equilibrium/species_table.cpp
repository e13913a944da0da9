// Species data of the equilibrium, taken from the kinetic scheme.
#include "equilibrium/species_table.h"

#include "kinetics/thermodynamics.h"
#include "records/text.h"

namespace equilibrium {
namespace {

constexpr double gasConstant = 8.31451e7;  // erg/(mol K)
constexpr double ergPerCalorie = gasConstant / kinetics::gasConstant;

/// Cp, H and S of all the scheme's species, per mol and in calories.
struct MolarProperties {
    MolarProperties(const kinetics::KINDATA& scheme, double T)
        : CP(scheme.NS()), H(scheme.NS()), S(scheme.NS()) {
        kinetics::CALC(scheme, T, CP, H, S);
    }
    std::vector<double> CP, H, S;
};

}  // namespace

SpeciesTable::SpeciesTable(const kinetics::KINDATA& scheme) : scheme_(scheme) {
    for (int k = 0; k < scheme.NS(); ++k) {
        if (k != scheme.ITHIRD) positions_.push_back(k);
    }
    for (int element = 0; element < scheme_file::elementCount; ++element) {
        const auto holdsIt = [&](int k) { return scheme.species[k].EL[element] != 0; };
        if (std::ranges::any_of(positions_, holdsIt)) elements_.push_back(element);
    }
    WTEQ = fromScheme(scheme.WT);
    for (int k = 0; k < KKEQ(); ++k) referenceEnthalpy_.push_back(enthalpyOverR(k, T0EQ));
}

std::vector<double> SpeciesTable::fromScheme(Values values) const {
    std::vector<double> result(KKEQ());
    for (int k = 0; k < KKEQ(); ++k) result[k] = values[positions_[k]];
    return result;
}

std::vector<double> SpeciesTable::toScheme(Values values) const {
    std::vector<double> result(scheme_.NS());
    for (int k = 0; k < KKEQ(); ++k) result[positions_[k]] = values[k];
    return result;
}

ChemicalSystem SpeciesTable::NSPELEM(Values X) const {
    ChemicalSystem system;
    for (const int element : elements_) {
        system.ATOM.push_back(records::padded(scheme_file::elementSymbols[element], 2));
    }
    system.NATSP = CKNCF2();
    system.feed.assign(X.begin(), X.end());
    for (int k = 0; k < KKEQ(); ++k) {
        system.SPECIES.push_back(records::padded(species(k).name, scheme_file::nameWidth));
        system.IPHSP.push_back(isCondensed(k) ? 1 : 0);
    }
    return system;
}

/// Atom counts (species, element).
Matrix SpeciesTable::CKNCF2() const {
    Matrix counts(KKEQ(), NELEQ());
    for (int k = 0; k < KKEQ(); ++k) {
        for (int j = 0; j < NELEQ(); ++j) counts(k, j) = species(k).EL[elements_[j]];
    }
    return counts;
}

std::vector<SpeciesConstants> SpeciesTable::constants() const {
    const std::vector<double> HML = ECKHML(T0EQ);
    std::vector<SpeciesConstants> result(KKEQ());
    for (int k = 0; k < KKEQ(); ++k) {
        result[k] = {HML[k] * EFAC, WTEQ[k], isCondensed(k) ? carbonDensity : 0.0};
    }
    return result;
}

/// Enthalpies, erg/mol.
std::vector<double> SpeciesTable::ECKHML(double T) const {
    std::vector<double> HML = fromScheme(MolarProperties(scheme_, T).H);
    for (double& enthalpy : HML) enthalpy *= ergPerCalorie;
    return HML;
}

/// The seven coefficients that hold at T.
SpeciesTable::Values SpeciesTable::CKATHM2(int k, double T) const {
    const Values both = species(k).A;
    return T > species(k).TMID ? both.first(7) : both.last(7);
}

double SpeciesTable::enthalpyOverR(int k, double T) const {
    const Values a = CKATHM2(k, T);
    return a[5] + T * (a[0] + T * (a[1] / 2 + T * (a[2] / 3 + T * (a[3] / 4 + T * a[4] / 5))));
}

TableEntry SpeciesTable::SJTIHS(int k, double T) const {
    const Values a = CKATHM2(k, T);
    const double entropyOverR =
        a[6] + a[0] * std::log(T) + T * (a[1] + T * (a[2] / 2 + T * (a[3] / 3 + T * a[4] / 4)));
    return {EFAC * REQ * (enthalpyOverR(k, T) - referenceEnthalpy_[k]), RCEQ * entropyOverR};
}

PureSpecies SpeciesTable::CALDOMASS(double T, double P) const {
    const MolarProperties molar(scheme_, T);
    PureSpecies pure;
    for (int k = 0; k < KKEQ(); ++k) {
        const double perGram = ergPerCalorie / WTEQ[k];
        const double gasTerm = isCondensed(k) ? 0.0 : gasConstant / WTEQ[k];
        const double ownVolume = isCondensed(k) ? 1 / carbonDensity : 0.0;
        pure.CPMS.push_back(molar.CP[positions_[k]] * perGram);
        pure.CVMS.push_back(pure.CPMS.back() - gasTerm);
        pure.HMS.push_back(molar.H[positions_[k]] * perGram + (P - PATMEQ) * ownVolume);
        pure.SMS.push_back(molar.S[positions_[k]] * perGram);
        pure.VMS.push_back(gasTerm * T / P + ownVolume);
    }
    return pure;
}

double SpeciesTable::CKMMWY2(Values Y) const {
    double mols = 0;
    for (int k = 0; k < KKEQ(); ++k) mols += Y[k] / WTEQ[k];
    return 1 / mols;
}

std::vector<double> SpeciesTable::CKYTX2(Values Y) const {
    const double meanMass = CKMMWY2(Y);
    std::vector<double> X(KKEQ());
    for (int k = 0; k < KKEQ(); ++k) X[k] = Y[k] / WTEQ[k] * meanMass;
    return X;
}

std::vector<double> SpeciesTable::CKXTY2(Values X) const {
    const double meanMass = dot(X, WTEQ);
    std::vector<double> Y(KKEQ());
    for (int k = 0; k < KKEQ(); ++k) Y[k] = X[k] * WTEQ[k] / meanMass;
    return Y;
}

}  // namespace equilibrium
