// The options and switches that hold for a whole run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace run {

inline constexpr double defaultTemperatureLimit = 3000;  ///< K

/// One block of the OMOUT section: the state from which a tank or an engine starts.
struct StartState {
    std::vector<double> massFractions;  ///< One per species; 0 for those the block omits.
    double temperature = 0;             ///< K
    double density = 0;                 ///< kg/m3; 0 when the block has none.
    /// The soot variables in the order of the state vector; empty when the block has none.
    std::vector<double> soot;
};

struct INPUTOPTS {
    int IVODE = 3;       ///< Integrator: 3 the library's, 1 or 2 DVINT; nothing else is accepted.
    int IWIND = 1;       ///< Accepted in the DAT file and without effect.
    int IJACO = 1;       ///< Likewise.
    bool LPRINT = true;  ///< False while a recycle loop iterates: units then write no reports.
    double DTMAX = defaultTemperatureLimit;  ///< An integration ends the run above this, K.
    double RSTMX = 0;                        ///< Time of the second .RTM record, s; 0 for none.
    int STKEY = 0;                           ///< Number of the reference stream; 0 for none.
    int ISENS = 0;                ///< 0 no analysis, 1 sensitivities, 2 or more reaction fluxes.
    bool hasSensKeyword = false;  ///< The DAT file gives SENS, if only as 0.
    std::optional<int> ISPKEY;    ///< The key species.
    std::vector<int> IRECOR;      ///< The recorded species.
    bool IOMOUT = false;          ///< The DAT file has an OMOUT section.
    std::vector<StartState> OMT;
    int NOMOUT = 0;  ///< Tanks and engines set up so far; each adds 1 and takes that block.

    int NRECOR() const { return static_cast<int>(IRECOR.size()); }
    bool wantsSensitivities() const { return ISENS == 1; }

    /// Block number NOMOUT of the OMOUT section; null when there is none.
    const StartState* currentStartState() const {
        return NOMOUT >= 1 && NOMOUT <= std::ssize(OMT) ? &OMT[NOMOUT - 1] : nullptr;
    }
};

/// What the reactors' output remembers from unit to unit.
struct RUNFLAGS {
    bool IPRINTED = false;    ///< The run's first step, which gets no profile record, is past.
    bool omoutBegun = false;  ///< The .NEW file has a block.
    double TREFLAST = 0;      ///< Residence time of the last .prov record in its unit, s.
    double TREFOFF = 0;       ///< The time that the units before it took, s.
};

/// The values of the keyword SOOT.
enum class SootModel { none = 0, twoEquation = 1, sectional = 2 };

struct SOOTOPT {
    SootModel ISOOT = SootModel::none;
    std::optional<double> WUNIT;  ///< The sectional model's growth unit, g/mol, once it is set up.
};

/// What an equilibrium holds fixed.
struct EQMODE {
    bool CONH = false;  ///< Enthalpy.
    bool CONT = false;  ///< Temperature.
    bool CONP = false;  ///< Pressure.
    bool CONV = false;  ///< Volume.
    bool CONS = false;  ///< Entropy.
    bool CONU = false;  ///< Internal energy.
    bool CHAP = false;  ///< Chapman-Jouguet detonation.
};

/// The texts of the file headers, each padded to its width.
struct RUNHEADER {
    static constexpr std::string_view VERSION = "Version 2011 31-Oct-2011 ";
    static constexpr std::size_t titleWidth = 10;
    static constexpr std::size_t schemeTextWidth = 50;

    std::string RUNDATE = std::string(26, ' ');
    std::string SCHEMETXT =
        std::string(schemeTextWidth, ' ');              ///< The title of the kinetic scheme.
    std::string TITLE = std::string(titleWidth, '\0');  ///< The title of the run.
};

}  // namespace run
