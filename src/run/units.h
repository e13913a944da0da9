// The parameters of the flowsheet's units and the order in which the units run.
#pragma once

#include <map>
#include <vector>

namespace run {

inline constexpr int maxUnitNumber = 100;

/// The values of the keyword TYPE.
enum class ReactorType {
    none = 0,  ///< Not given; the DAT reader lets no such reactor into the sequence.
    isothermalPlugFlow = 1,
    profilePlugFlow = 2,
    adiabaticPlugFlow = 3,
    isothermalTank = 4,
    adiabaticTank = 5,
    isothermalBatch = 6,
    adiabaticBatch = 7,
    transientTank = 8,
    shockTube = 9,
    engine = 10,
    flame = 11,
    equilibrium = 12,
    temperatureSearch = 31,
};

/// A reactor's keywords as the DAT file gives them; 0 stands for "not given". Every value is
/// finite. The defaults are the reactor models' business.
struct ReactorParameters {
    ReactorType TYPE = ReactorType::none;
    double TEMP = 0;  ///< Start temperature, K; the outlet's for a prescribed profile.
    double PRES = 0;  ///< Pressure, atm; the outlet's for a prescribed profile.
    double VOLU = 0;  ///< Volume, m3; the end time of a shock tube, s.
    double DIAM = 0;  ///< Diameter, m.
    double LENG = 0;  ///< Length, m; the reaction time of a batch or transient tank, s.
    double RTOL = 0;  ///< Relative tolerance.
    double TOLM = 0;  ///< Absolute tolerance of the molecules.
    double TOLR = 0;  ///< Absolute tolerance of the radicals.
    double TOLT = 0;  ///< Absolute tolerance of the temperature, K.
    int INPU = 0;     ///< Number of the inlet stream.
    int OUTP = 0;     ///< Number of the outlet stream.
    double COSV = 0;  ///< 1 asks for the flux analysis at every output point.
    int NPAS = 0;     ///< Number of output steps.
    int JGRA = 0;     ///< 3 switches the per-step output off.
    double DROP = 0;  ///< Switches the pressure drop on; a transient tank's outlet drop, atm.
    double HEAT = 0;  ///< Heat exchange coefficient, kcal/(m2 s K).
    double TEST = 0;  ///< Temperature of the surroundings, or a first estimate, K.
    double PHMI = 0;  ///< Solution tolerance of a tank; width of the temperature search.
    double TSTE = 0;  ///< Pseudo-time span of a steady tank, in residence times.
    int SHTY = 0;     ///< Kind of shock.
    int SHBC = 0;     ///< Switch of the boundary-layer correction.
    double SHVE = 0;  ///< Shock speed, m/s.
    double VISC = 0;  ///< Viscosity, kg/(m s).
    int NCIC = 0;     ///< Number of engine cycles.
    double ENDG = 0;  ///< Mass fraction of a cycle's gas that stays in the next charge.
    double TETA = 0;  ///< Start crank angle from the bottom dead centre, degrees.
    double RPMI = 0;  ///< Engine speed, revolutions per minute.
    double CRAT = 0;  ///< Compression ratio.
    double RODL = 0;  ///< Length of the connecting rod, m.
    double VFIA = 0;  ///< Combustion duration in crank degrees, or the burning velocity.
    double SPAR = 0;  ///< Crank angle of the spark from the top dead centre, degrees.
    double SPDI = 0;  ///< Radius of the flame kernel at the spark, m.
    double CURV = 0;  ///< First estimate of an equilibrium's pressure, atm.
    /// Accepted in the DAT file and used by no model.
    double NTIM = 0, TMST = 0, NPTS = 0, GRAD = 0, PRFT = 0, XINT = 0, PEST = 0;
};

struct MixerParameters {
    std::vector<int> inlets;  ///< Stream numbers.
    int outlet = 0;
};

struct SplitterParameters {
    struct Outlet {
        int stream = 0;
        double fraction = 0;  ///< Of the inlet's mass flow.
    };
    int inlet = 0;
    std::vector<Outlet> outlets;
};

struct SeparatorParameters {
    struct Outlet {
        int stream = 0;
        /// Per species, the fraction of its inlet flow that this outlet takes.
        std::vector<double> fractions;
    };
    int inlet = 0;
    std::vector<Outlet> outlets;
};

/// The units that the DAT file defines, by unit number; each kind is numbered on its own.
struct UNITPAR {
    std::map<int, ReactorParameters> RP;
    std::map<int, MixerParameters> MIXP;
    std::map<int, SplitterParameters> SPLP;
    std::map<int, SeparatorParameters> SEPF;
};

enum class EntryKind { reactor, mixer, splitter, separator, tear, endLoop };

struct SequenceEntry {
    EntryKind SEQKIND = EntryKind::reactor;
    int SEQUNIT = 0;  ///< The unit's number, or the tear stream's.

    bool operator==(const SequenceEntry&) const = default;
};

/// The unit sequence, in which every tear is followed by the end of its loop.
struct FLOWSEQ {
    std::vector<SequenceEntry> entries;
    int MAXIT = 20;          ///< Most passes of a recycle loop before its final one.
    double TOLCONV = 1e-3F;  ///< Largest relative change of a converged tear stream.
};

}  // namespace run
