// The scheme's species as the equilibrium sees them: all but THIRD, in the scheme's order.
// Properties are in cgs units unless stated.
#pragma once

#include <span>
#include <vector>

#include "equilibrium/elempot/mixture.h"
#include "kinetics/kindata.h"

namespace equilibrium {

// The single-precision values are part of the numbers that users have published.
inline constexpr double REQ = 8.3145104e7F;         ///< erg/(mol K)
inline constexpr double RCEQ = 1.987F;              ///< cal/(mol K)
inline constexpr double T0EQ = 298.15F;             ///< K
inline constexpr double PATMEQ = 1013250.0;         ///< dyn/cm2 per atm
inline constexpr double CALEQ = 4.184F;             ///< J/cal
inline constexpr double EFAC = 1 / (CALEQ * 1e10);  ///< kcal/erg

inline constexpr double carbonDensity = 1.8F;  ///< Of "CSOLID", g/cm3.

/// Each pure species at one temperature and pressure, per gram.
struct PureSpecies {
    std::vector<double> CPMS;  ///< Heat capacity at constant pressure, erg/(g K).
    std::vector<double> CVMS;  ///< Heat capacity at constant volume, erg/(g K).
    std::vector<double> HMS;   ///< Enthalpy, erg/g.
    std::vector<double> SMS;   ///< Entropy at 1 atm, erg/(g K).
    std::vector<double> VMS;   ///< Volume, cm3/g.

    // The ideal mixture of mass fractions Y: heat capacities, enthalpy, density and energy.
    double CKCPBS2(std::span<const double> Y) const { return dot(Y, CPMS); }
    double CKCVBS2(std::span<const double> Y) const { return dot(Y, CVMS); }
    double CKHBMS2(std::span<const double> Y) const { return dot(Y, HMS); }
    double CKRHOX2(std::span<const double> Y) const { return 1 / dot(Y, VMS); }
    double CKUBMS2(std::span<const double> Y, double P) const {
        return CKHBMS2(Y) - P / CKRHOX2(Y);
    }
};

class SpeciesTable {
public:
    using Values = std::span<const double>;

    /// `scheme` must outlive the table.
    explicit SpeciesTable(const kinetics::KINDATA& scheme);

    int KKEQ() const { return static_cast<int>(positions_.size()); }
    int NELEQ() const { return static_cast<int>(elements_.size()); }
    int NPHEQ() const { return scheme_.ICSOLID ? 2 : 1; }

    /// "CSOLID", the last species, is a phase of its own.
    bool isCondensed(int k) const { return scheme_.ICSOLID && k == KKEQ() - 1; }

    /// Drops THIRD from a vector over the scheme's species, or puts a 0 in for it.
    std::vector<double> fromScheme(Values values) const;
    std::vector<double> toScheme(Values values) const;

    /// Atoms, species and phases, with one mol of feed of mole fractions `X`.
    ChemicalSystem NSPELEM(Values X) const;

    /// Molar masses, g/mol.
    const std::vector<double>& CKWT2() const { return WTEQ; }

    /// Molar mass, density and enthalpy at `T0EQ`, in the solver's units.
    std::vector<SpeciesConstants> constants() const;

    /// H(T) - H(`T0EQ`) and S(T) of species k from its polynomials, in the solver's units.
    TableEntry SJTIHS(int k, double T) const;

    /// T in K, P in dyn/cm2.
    PureSpecies CALDOMASS(double T, double P) const;

    /// Mean molar mass, g/mol, from mass fractions.
    double CKMMWY2(Values Y) const;

    /// Mass to mole fractions and back; the results sum to 1.
    std::vector<double> CKYTX2(Values Y) const;
    std::vector<double> CKXTY2(Values X) const;

private:
    const scheme_file::Species& species(int k) const { return scheme_.species[positions_[k]]; }
    Matrix CKNCF2() const;
    Values CKATHM2(int k, double T) const;
    double enthalpyOverR(int k, double T) const;
    std::vector<double> ECKHML(double T) const;

    const kinetics::KINDATA& scheme_;
    std::vector<int> positions_;  ///< Of the species in the scheme.
    std::vector<int> elements_;   ///< Those of the element table that occur.
    std::vector<double> WTEQ;
    std::vector<double> referenceEnthalpy_;  ///< H(`T0EQ`) / R, K.
};

}  // namespace equilibrium
