// The state at which the kinetics are evaluated, and the results of the evaluation.
#pragma once

#include <span>
#include <vector>

#include "kinetics/kindata.h"

namespace kinetics {

/// All that the rates take from the temperature alone, in the order of the scheme's RatePlan.
struct RateConstants {
    double T = 0;                 ///< Temperature they hold for, K; 0 before the first evaluation.
    bool alternativeSet = false;  ///< `KH` comes from the alternative abstraction set.
    std::vector<double> KF, KB;   ///< Forward and backward, before any fall-off factor.
    std::vector<double> KH;       ///< Per template reaction and abstracting species.
    std::vector<double> limitRatio;  ///< Per fall-off reaction: K0 / KINF,
    std::vector<double> lnCentre;    ///< and ln Fcent.
};

/// Intermediate values of one evaluation, kept so that evaluating allocates nothing.
struct RateWorkspace {
    std::vector<double> gibbs, centreTerms, factors, broadening, abstractors;
};

/// One evaluation: set T, P, CTOT and C; call CALC (if CP, H or S are wanted), COSVEL and VELREZ;
/// read WDOT. CALC and COSVEL cost nothing when the temperature has not changed.
struct REACSTATE {
    REACSTATE() = default;
    explicit REACSTATE(const KINDATA& scheme);

    double T = 0;           ///< K
    double P = 0;           ///< atm
    double CTOT = 0;        ///< Total concentration, mol/l.
    double RHO = 0;         ///< Density, g/l = kg/m3.
    std::vector<double> X;  ///< Mole fractions.
    std::vector<double> C;  ///< Concentrations, mol/l; THIRD's is `CTOT`.

    bool IDENTEREQ = false;  ///< Use the alternative set of abstraction rates.

    double thermoTemperature = 0;  ///< Temperature of the next three, K.
    std::vector<double> CP;        ///< Heat capacities, cal/(mol K).
    std::vector<double> H;         ///< Enthalpies, cal/mol.
    std::vector<double> S;         ///< Entropies at 1 atm, cal/(mol K).

    RateConstants constants;

    std::vector<double> WDOT;  ///< Net production rates, mol/(l s).

    /// Net rate of each reaction, mol/(l s); 0 for a template. After the reactions come the total
    /// rate of each template reaction and the rate at which each abstracting species is used up.
    std::vector<double> RR;

    RateWorkspace work;
};

}  // namespace kinetics
