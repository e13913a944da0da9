// One call of a reactor unit: its parameters with the defaults applied, and the gas that enters.
#pragma once

#include <string_view>
#include <vector>

#include "kinetics/composition.h"
#include "run/flux_output.h"
#include "run/run.h"

namespace reactors {

using kinetics::Values;
using run::ReactorType;

inline constexpr double pi = 3.14159265359;
inline constexpr double pascalsPerAtm = 101325;
inline constexpr double joulesPerKcal = 4186;

/// The gas from which a reactor starts.
struct Inlet {
    double T = 0;             ///< K
    double P = 0;             ///< atm
    std::vector<double> YIN;  ///< Mass fractions, which sum to 1.
    std::vector<double> X;    ///< Mole fractions.
    std::vector<double> C;    ///< Concentrations, mol/l.
    double PMMIN = 0;         ///< Mean molar mass, g/mol.
    double RHOIN = 0;         ///< Density, kg/m3.
    double HIN = 0;           ///< Enthalpy, cal/g.
    double heatCapacity = 0;  ///< At constant pressure, cal/(g K).
    double YKEYIN = 0;        ///< Mass fraction of the key species; 0 when there is none.
};

/// The gas of the given mass fractions, which need not sum to 1, at T (K) and P (atm).
Inlet describeInlet(run::Run& run, Values massFractions, double T, double P);

struct Unit {
    /// Applies the defaults, checks the inlet stream and writes the unit's heading.
    Unit(run::Run& wholeRun, int unitNumber);

    /// Whether the unit writes reports: not while a recycle loop or a temperature search iterates.
    bool prints() const { return run.options.LPRINT && !LTSEARCH; }

    bool isSteadyTank() const {
        return parameters.TYPE == ReactorType::isothermalTank ||
               parameters.TYPE == ReactorType::adiabaticTank;
    }

    /// Volume over mass flow, m3 s/kg. Ends the run if nothing flows.
    double specificResidenceTime(double volume) const;

    /// Counts the unit among those that have an OMOUT block, and returns its block if there is one.
    const run::StartState* takeStartState();

    /// Ends the run, saying what is wrong with this unit.
    [[noreturn]] void fail(std::string_view problem) const;

    run::Run& run;
    const int number;
    /// `TEMP` and `PRES` are those of the start. `DROP` and `HEAT` are 0 when they do not apply.
    run::ReactorParameters parameters;
    const run::Stream feed;  ///< The inlet stream as it stands in the table.
    Inlet inlet;

    double GFLUX = 0;              ///< Mass flux, kg/(m2 s); 0 without a diameter.
    bool tolerancesGiven = false;  ///< If not, the library integrator keeps its own.
    bool LTSEARCH = false;         ///< A trial pass of the temperature search is running.
    bool hasOmoutBlock = false;    ///< The unit's end state goes to the .NEW file.
    run::FluxOutput fluxOutput;
};

}  // namespace reactors
