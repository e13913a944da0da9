// Chemical equilibrium of a feed over the species of the kinetic scheme.
#pragma once

#include <vector>

#include "equilibrium/problem.h"
#include "kinetics/kindata.h"

namespace equilibrium {

struct Result {
    std::vector<double> Y;  ///< Mass fractions of the scheme's species; THIRD's is 0.
    double T = 0;           ///< K
    double P = 0;           ///< atm
    double PHMOL1 = 0;      ///< Mols of gas per mol of feed.
    double PHMOL2 = 0;      ///< Mols of condensed carbon per mol of feed.

    State feed;      ///< The unreacted mixture.
    State products;  ///< The equilibrium.

    // Only for a detonation, m/s.
    double C1 = 0;  ///< Frozen sound speed of the feed.
    double C2 = 0;  ///< Equilibrium sound speed of the products.
    double CJ = 0;  ///< Speed of the front.
};

/// Checks the request, writes its title on `LOUT` and solves it. Any failure is reported there
/// and on the console, and ends the run.
Result EQDRIV(const kinetics::KINDATA& scheme, const Request& request, records::TextFile& LOUT,
              Monitor monitor = {});

}  // namespace equilibrium
