// The options of a flame problem, named after the keywords of "premix.inp" that set them.
#pragma once

#include <vector>

#include "flame/profiles.h"

namespace flame {

/// The entries of REAC, INTM or PROD.
struct Fractions {
    std::vector<int> species;    ///< In the order of the input.
    std::vector<double> values;  ///< One per species of the scheme; by moles with `ISMOLE`.
};

/// The species whose reaction sensitivities are printed.
struct SENSLIST {
    static constexpr int capacity = 32;
    std::vector<int> SENSK;
};

struct FLAMEOPTS {
    // The problem.
    bool ISBURNER = false;  ///< The flow rate is given; otherwise it is the eigenvalue.
    bool ENERGYON = false;  ///< Solve the energy equation; otherwise impose `profile`.
    bool ISMOLE = false;    ///< Fractions are read and printed by moles.
    double PRES = 0;        ///< dyn/cm2
    double FLRT = 0;        ///< Mass flow rate or its first guess, g/(cm2 s).
    double TFIX = 0;        ///< The temperature that anchors a free flame, K.
    double GFAC = 1;        ///< Factor on all production rates.
    Fractions reactants;    ///< Normalised.
    TemperatureProfile profile;

    // Transport and differences.
    bool MULTON = false;  ///< Multicomponent transport; otherwise mixture-averaged.
    bool TDIFON = false;  ///< Thermal diffusion.
    bool VCORON = true;   ///< Correction velocity; otherwise one species closes the sum.
    double WNDFAC = 1;    ///< 1 for windward differences of convection, 0 for central ones.

    // The first grid and guess; positions in cm.
    int NPTS = 6;
    std::vector<double> grid;  ///< Empty for a uniform grid.
    double XSTR = 0;
    double XEND = 0;
    double XCEN = 0;  ///< Centre of the zone in which reactants turn into products...
    double WMIX = 0;  ///< ...and its width.
    Fractions intermediates;
    Fractions products;  ///< Normalised.

    // The Newton search.
    bool NOFT = false;  ///< Skip the pass at given temperatures.
    double ATOL = 1e-9F;
    double RTOL = 1e-4F;
    int NJAC = 20;
    double SFLR = -1e-3F;  ///< Lower bound of the mass fractions.
    int PRNT = 1;

    // Time steps, s.
    int ISTP = 0;  ///< Steps before the first search.
    int NTIME1 = 100;
    double DTTIME1 = 1e-6F;
    bool TIM2ON = false;  ///< The next two replace the last two once the energy equation is on.
    int NTIME2 = 100;
    double DTTIME2 = 1e-6F;
    double ATIM = 1e-9F;
    double RTIM = 1e-4F;
    int TJAC = 20;
    int IRET = 50;
    double UFAC = 2;
    double DFAC = 2.2F;
    double DTMN = 1e-10F;
    double DTMX = 1e-4F;
    double SPOS = -1;  ///< Unless negative, a floor for the mass fractions that a step starts from.

    // Refinement.
    double GRAD = 0.1F;
    double CURV = 0.5;
    int NADP = NMAX;

    // Continuation.
    bool CNTNON = false;  ///< Another keyword set follows.
    bool RSTRON = false;  ///< Start from the solution of the problem before.
    bool USTGON = false;  ///< Keep `profile` instead of adopting that solution's temperatures.
    bool JJRGON = false;  ///< Regrid that solution...
    int JJRG = 0;         ///< ...to this many points,
    double PCAD = 0.75;   ///< of which the temperature profile places this share,
    double RGTC = 1;      ///< by gradient and by curvature in this ratio.

    // Sensitivities.
    bool SENSON = false;  ///< To the rate constants.
    bool HSENON = false;  ///< To the heats of formation.
    SENSLIST printed;

    // Accepted and without effect.
    int SKIPSOL = 1;
    int NTOT = NMAX;
};

}  // namespace flame
