// The flame in the run's result files, and the file of species names.
#include "flame/reports.h"

#include <numeric>

#include "gas/constants.h"
#include "kinetics/composition.h"
#include "kinetics/constants.h"
#include "kinetics/rates.h"
#include "records/text.h"
#include "run/flux_output.h"

namespace flame {
namespace {

constexpr double smallestMolecule = 1e-6F;  ///< Mass fraction.
constexpr double smallestRadical = 1e-14F;  ///< mol/l
constexpr double conversion = 0.0;          ///< A flame reports none.
constexpr std::size_t reportedNameWidth = 5;

/// What the reacting state does not hold of a grid point.
struct Point {
    double position;
    double sumOfFractions;  ///< Before their normalisation.
    double molarMass;
    std::vector<double> massFractions;
};

/// Brings the reacting state to point `j`. THIRD is no species, whatever a restart file left in
/// its slot: it counts in no sum.
Point loadPoint(run::Run& run, const Solution& solution, int j) {
    const std::span<const double> Y = solution.Y(j);
    Point point{solution.X[j], 0.0, 0.0, {Y.begin(), Y.end()}};
    point.massFractions[run.scheme.ITHIRD] = 0;
    point.sumOfFractions = std::reduce(point.massFractions.begin(), point.massFractions.end());
    kinetics::NORMALIZZA_VETTORE(run.scheme, point.massFractions);
    point.molarMass = kinetics::PMM_FROM_OM(run.scheme, point.massFractions);

    kinetics::REACSTATE& state = run.state;
    state.T = solution.T(j);
    state.CTOT = state.P / (kinetics::shortGasConstantLitreAtm * state.T);
    kinetics::FROM_OM_TO_X(run.scheme, point.massFractions, state.X, point.molarMass);
    kinetics::FROM_X_TO_C(run.scheme, state.X, state.C, state.CTOT);
    return point;
}

void printState(run::Run& run, const Point& point) {
    const kinetics::REACSTATE& state = run.state;
    const std::optional<int> key = run.options.ISPKEY;
    records::TextFile& RIS = run.files.RIS;
    RIS.write<"(4X,'COORD [cm]',8X,'TEMPER',7X,'RHO',5X,'PRESS [ata]')">();
    RIS.write<"(1X,G14.7,3X,F9.3,3X,E8.2,3X,F8.3)">(point.position, state.T,
                                                    point.molarMass * state.CTOT, state.P);
    RIS.write<"(1X,'MOL W. (g/mol) = ',F7.1)">(point.molarMass);
    RIS.write<"(/,1X,A5,' CONVERSION  = ',F7.3,' % ')">(
        records::padded(key ? run.scheme.NAMES[*key] : "", reportedNameWidth), conversion);
    run.files.SEL.write<"(1X,'COORD=',G14.7,3X,'TEMP=',G12.6,' OM(NKEY)= ',E10.4,' CONV %=',F7.3)">(
        point.position, state.T, key ? point.massFractions[*key] : 0.0, conversion);
}

/// The mole fractions of the molecules, unlike those of the radicals, are not normalised.
void printSpecies(run::Run& run, const Point& point) {
    const kinetics::REACSTATE& state = run.state;
    records::TextFile& RIS = run.files.RIS;
    RIS.write<"(/,2X,'SPECIES',5X,'CONCENTR.',5X,' MOLE  FRACT.',5X,'MASS FRACT.',/)">();
    for (int k = 0; k < run.scheme.NS(); ++k) {
        const bool molecule = k < run.scheme.IRAD1();
        const double Y = point.massFractions[k];
        if (k == run.scheme.ITHIRD) continue;
        if (molecule ? Y <= smallestMolecule : state.C[k] <= smallestRadical) continue;
        RIS.write<"(2X,A5,3X,3(E14.7,3X))">(
            records::padded(run.scheme.NAMES[k], reportedNameWidth), state.C[k],
            molecule ? point.sumOfFractions * state.X[k] : state.X[k], Y);
    }
}

bool wantsFluxAnalysis(const run::Run& run) {
    const auto first = run.units.RP.find(1);
    return first != run.units.RP.end() && first->second.COSV == 1.0;
}

void printPoints(run::Run& run, const Solution& solution) {
    const std::string rule(120, '*');
    run::FluxOutput fluxes(run, run::ReactorType::flame);
    for (int j = 0; j < solution.NPTS(); ++j) {
        const Point point = loadPoint(run, solution, j);
        run.files.RIS.list(rule);
        printState(run, point);
        printSpecies(run, point);
        run.files.RIS.list(rule);
        if (!wantsFluxAnalysis(run)) continue;
        kinetics::COSVEL(run.scheme, run.state);
        kinetics::VELREZ(run.scheme, run.state);
        fluxes.write(point.position);
    }
}

}  // namespace

void PRINTREAZ(run::Run& run, const Solution& solution, double PRES) {
    if (!run.options.wantsSensitivities()) {
        run.state.P = PRES / gas::standardAtmosphere;
        printPoints(run, solution);
    }
    run::ZLKR_WARNING("...Terminata!");
}

void SYMBW(const run::Run& run) {
    std::string names;
    for (const std::string& name : run.scheme.NAMES) names += records::padded(name, 16);
    records::ByteFile file("ksym.bin");
    file.writeRecord(run.state.CTOT, records::FixedText{names, names.size()});
    file.close();
}

}  // namespace flame
