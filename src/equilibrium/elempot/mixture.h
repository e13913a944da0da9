// A reacting mixture: its equilibrium at a given temperature and pressure, and its properties.
#pragma once

#include <functional>
#include <vector>

#include "equilibrium/elempot/work.h"

namespace equilibrium {

/// A thermodynamic state in SI units.
struct State {
    double TSYS = 0;  ///< Temperature, K.
    double PSYS = 0;  ///< Pressure, Pa.
    double VSYS = 0;  ///< Specific volume, m3/kg.
    double HSYS = 0;  ///< Enthalpy, J/kg.
    double USYS = 0;  ///< Internal energy, J/kg.
    double SSYS = 0;  ///< Entropy, J/(kg K).
    double WSYS = 0;  ///< Mean molar mass, kg/kmol.
};

/// What a table gives for one species at one temperature and 1 atm.
struct TableEntry {
    double DHSP = 0;  ///< H(T) - H(298.15 K), kcal/mol.
    double S0SP = 0;  ///< Entropy, cal/(mol K).
};

/// The table entry of a species at a temperature in K.
using ThermoTable = std::function<TableEntry(int species, double T)>;

struct SpeciesConstants {
    double H298 = 0;   ///< Enthalpy at 298.15 K, kcal/mol.
    double WMOLS = 0;  ///< Molar mass, g/mol.
    double DENSP = 0;  ///< Density of a condensed species, g/cm3; 0 marks a gas.
};

/// Thrown from within a run; `SJROP` turns it into its status.
struct Failure {
    Status ISTAT = Status::stalled;
};

enum class Start {
    fresh,          ///< From the initialiser.
    restartIfNear,  ///< From the last solution if that is within 50 K and half the pressure.
    restart,        ///< From the last solution.
    frozen          ///< No solve: the composition is `SMOL`.
};

class Mixture {
public:
    Mixture(ChemicalSystem system, std::vector<SpeciesConstants> species, ThermoTable table,
            Monitor monitor = {});

    /// The equilibrium at T (K) and P (Pa). Throws `Failure` when there is none to be had.
    State SJTP(double T, double P, Start start);

    /// The frozen composition `SMOL` with each phase at its own temperature; `TSYS` is `HUGE`.
    State SJTP(std::span<const double> phaseTemperatures, double P);

    /// Mass fractions of the species in the whole mixture, after `SJTP`.
    std::vector<double> YMASS() const;

    Work work;
    bool frozen = false;  ///< Makes every `SJTP` keep the composition, whatever its start.
    int NPASSTOT = 0;     ///< Passes of the element-potential solver in this run.
    int NSTATE = 0;       ///< Adjustments of temperature and pressure in this run.

private:
    /// A pure species at its phase temperature and the pressure.
    struct PureProperties {
        double enthalpy = 0;  ///< kcal/mol.
        double entropy = 0;   ///< cal/(mol K).
        double volume = 0;    ///< m3/mol.
    };

    void setPhaseTemperature(int phase, double T);
    void SJTPRP(double P);
    void equilibrate(bool fromScratch);
    State properties(double T, double P);

    std::vector<SpeciesConstants> species_;
    ThermoTable table_;
    std::vector<double> TPHASE;
    std::vector<TableEntry> entries_;  ///< At `TPHASE`.
    std::vector<PureProperties> pure_;
    State last_;
    bool safeguarded_ = false;
};

}  // namespace equilibrium
