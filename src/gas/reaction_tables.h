// Views of the reaction tables in the gas-phase work arrays, and of the areas that the rate
// routines write there.
#pragma once

#include <span>

#include "gas/work_arrays.h"

namespace gas {

/// Every table that the rate, query and text routines read, each as long as its list. Two-
/// dimensional tables are stored by columns, one column per reaction or per list entry, with the
/// leading dimension given beside them; species and reactions count from 1 inside the tables.
/// Counts are the lengths of the lists of reaction numbers. All is read-only and borrowed.
struct ReactionTables {
    const WorkArrays* thermo = nullptr;  ///< The species' thermodynamic fits, for CKSMH.
    int II = 0;                          ///< Reactions.
    int KK = 0;                          ///< Species.
    int NSLOT = 0;  ///< Species slots per reaction: reactants in 1 to 3, products in 4 to 6.
    double RU = 0;  ///< Gas constant, erg/(mol K).
    double PA = 0;  ///< One atmosphere, dyn/cm2.

    std::span<const int> IFREV;      ///< Per reaction: slots in use, negative if irreversible.
    std::span<const int> ICOEF;      ///< NSLOT x II: coefficients, negative for reactants.
    std::span<const int> KSLOT;      ///< NSLOT x II: species, 0 in an empty slot.
    int LPAR = 0;                    ///< Rows of ARRPAR and RVPAR, at least 4.
    std::span<const double> ARRPAR;  ///< Per reaction A, b, E/R in K, perturbation factor.

    std::span<const int> IRVP;       ///< With explicit reverse parameters,
    std::span<const double> RVPAR;   ///< A, b, E/R.
    int LLT = 0;                     ///< Rows of LTFPAR and LTRPAR, at least 2.
    std::span<const int> ILTF;       ///< With Landau-Teller terms B T^(-1/3) + C T^(-2/3),
    std::span<const double> LTFPAR;  ///< B and C;
    std::span<const int> ILTR;       ///< the same for the reverse rate.
    std::span<const double> LTRPAR;
    std::span<const int> IRC;       ///< With real coefficients,
    std::span<const double> RCOEF;  ///< NSLOT per entry, signed like ICOEF.
    std::span<const int> IOTR;      ///< Electron impact: at another temperature,
    std::span<const int> KOTR;      ///< its number in the temperature argument.
    int LEVF = 0;
    std::span<const int> IEVF;       ///< Fitted in powers of ln(T(2) / 11600 K),
    std::span<const double> EVFPAR;  ///< LEVF coefficients each.
    int LITF = 0;
    std::span<const int> IITF;       ///< Fitted in inverse powers of the temperature,
    std::span<const double> ITFPAR;  ///< LITF coefficients each.

    int LTB = 0;                    ///< Species with an efficiency of their own, at most.
    std::span<const int> ITB;       ///< With a third body,
    std::span<const int> NTBSP;     ///< how many species have an efficiency of their own,
    std::span<const int> KTBSP;     ///< LTB x NTB: which,
    std::span<const double> TBEFF;  ///< LTB x NTB: and which efficiency.
    int LFO = 0;                    ///< Rows of FOPAR.
    std::span<const int> IFO;       ///< Fall-off reactions,
    std::span<const int> IFOFRM;    ///< 1 Lindemann, 2 SRI, 3 Troe, 4 Troe with T**,
    std::span<const int> KFOCOL;    ///< the collider, 0 for the mixture,
    std::span<const double> FOPAR;  ///< low-pressure A, b, E/R, then those of the form.
    int LORD = 0;
    std::span<const int> IORDR;    ///< With changed orders,
    std::span<const int> KORDR;    ///< LORD x NORD: -k forward, +k reverse, 0 unused,
    std::span<const double> ORDR;  ///< and the orders.

    std::span<const int> IWL;      ///< Radiation,
    std::span<const double> WL;    ///< its wavelength, negative on the reactant side.
    std::span<const int> IEXC;     ///< With an energy loss,
    std::span<const double> PEXC;  ///< and that loss.
};

/// The tables that CKPTRS places in `work`. Throws records::FatalError when reactions exist
/// without them, or when a table would reach beyond its array.
ReactionTables reactionTablesOf(const WorkArrays& work);

/// Throws records::FatalError unless every species, reaction and temperature number in the
/// tables points at one that exists, every table is as long as its list and dimensions say, and
/// a reaction whose rate uses its first reactant and product slots fills them. `temperatures`
/// is the length of the temperature argument.
void checkReactionTables(const ReactionTables& tables, int temperatures);

/// The part of checkReactionTables that the stoichiometry alone needs, for any number of slots.
void checkStoichiometry(const ReactionTables& tables);

/// The areas of RCKWRK that the rate routines overwrite.
struct RateWorkAreas {
    std::span<double> KF_T, KR_T;                 ///< Rate constants, one per reaction.
    std::span<double> WORK_K1, WORK_K2;           ///< One real per species.
    std::span<double> WORK_I1, WORK_I2, WORK_I3;  ///< One real per reaction.
};

RateWorkAreas rateWorkAreasOf(WorkArrays& work);

/// Throws records::FatalError unless `values` holds at least `length` elements.
void requireLength(std::span<const double> values, int length, const char* what);
void requireLength(std::span<const int> values, int length, const char* what);

}  // namespace gas
