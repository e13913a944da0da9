// The species of the thermodynamic file, and those of them that the scheme uses.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scheme_file/elements.h"

namespace preprocessor {

inline constexpr std::string_view thirdBodyName = "THIRD";
inline constexpr int longNameWidth = 50;
inline constexpr int maxThermoSpecies = 2500;

struct Species {
    std::string name;      ///< Upper case.
    std::string alias;     ///< What the interchange-format exports call it.
    std::string longName;  ///< Shown only in the name table.
    scheme_file::Composition atoms{};
    double molarMass = 0;  ///< g/mol
    double middleTemperature = 1000;
    std::array<double, 14> coefficients{};  ///< Upper range, then lower range.
};

/// Molar mass of a composition, g/mol.
double molarMassOf(const scheme_file::Composition& atoms);

/// The third body for a thermodynamic file that does not list one.
Species defaultThirdBody();

/// The thermodynamic file. Rows count from 1; molecules stand before THIRD, radicals after it.
class THERMTAB {
public:
    void add(Species species);
    /// Declares the row added last to be THIRD, unless an earlier one is.
    void markThirdBody();

    /// The first row of that name.
    std::optional<int> find(const std::string& name) const;
    const Species& row(int number) const { return rows_[number - 1]; }
    int NTH() const { return static_cast<int>(rows_.size()); }
    /// The row of THIRD; 0 without one, which makes every species a radical.
    int ITHI() const { return ITHI_; }

private:
    std::vector<Species> rows_;
    std::unordered_map<std::string, int> rowByName_;
    int ITHI_ = 0;
};

/// A species' number while the scheme is still growing. In order of first use, molecules count
/// up from 1 and radicals from `ITHI` + 1; THIRD is `ITHI`; R and RH follow the last row of the
/// thermodynamic file. So a slot tells a species' class and never changes.
using Slot = int;

/// The species of the scheme.
class SPECTAB {
public:
    /// A table holding only THIRD, that draws its species from `thermo`.
    explicit SPECTAB(THERMTAB thermo = {});
    /// A finished table, from its species in the solver's order.
    SPECTAB(const std::vector<Species>& inSolverOrder, int moleculeCount, int thirdBodyRow,
            int rowCount);

    /// The slot of a species, which joins the scheme if it is new.
    Slot ADDSPEC(const std::string& name);
    /// The slot that "M" in an equation stands for.
    Slot thirdBody() const;

    int NMOL() const { return static_cast<int>(molecules_.size()); }
    int NRAD() const { return static_cast<int>(radicals_.size()); }
    int NTH() const { return NTH_; }
    Slot ITHI() const { return ITHI_; }
    Slot genericR() const { return NTH_ + 1; }
    Slot genericRH() const { return NTH_ + 2; }

    bool isMolecule(Slot slot) const { return slot >= 1 && slot <= NMOL(); }
    bool isRadical(Slot slot) const { return slot > ITHI_ && slot - ITHI_ <= NRAD(); }
    bool isChemical(Slot slot) const { return isMolecule(slot) || isRadical(slot); }
    bool isGeneric(Slot slot) const { return slot == genericR() || slot == genericRH(); }

    /// The species in a slot, which must not be generic.
    const Species& operator[](Slot slot) const;

    /// The solver's order is molecules, THIRD, radicals, R, RH, counted from 0 without gaps.
    int solverIndex(Slot slot) const;
    std::vector<Species> inSolverOrder() const;

private:
    Slot append(int row);

    THERMTAB thermo_;
    int ITHI_ = 0;
    int NTH_ = 0;
    std::vector<Slot> slotOfRow_;  ///< 0 while the row's species is unused.
    std::vector<Species> molecules_;
    Species thirdBody_;
    std::vector<Species> radicals_;
};

}  // namespace preprocessor
