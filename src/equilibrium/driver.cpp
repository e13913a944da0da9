// The driver: capacity check, properties of the feed, and the hand-over to the solver.
#include "equilibrium/driver.h"

#include <fmt/core.h>

#include "equilibrium/species_table.h"
#include "records/floating_point.h"
#include "run/console.h"

namespace equilibrium {
namespace {

// From cgs to SI.
constexpr double pascalPerDyne = 0.1F;
constexpr double specificEnergyToSI = 1.0e-4F;
constexpr double specificVolumeToSI = 1.0e-3F;

/// The size of a problem, in words of work space.
struct WorkSpace {
    int integers = 0;
    int reals = 0;
};

WorkSpace EQLEN(int atoms, int phases, int species) {
    const int NX = std::max(phases + atoms, 2 * atoms);
    const int LIWSJ = 4 * phases + 14 * atoms + 8 * species + 2 * species * atoms + 22;
    const int LRWSJ = 12 * atoms * atoms + 16 * atoms + 3 * phases * atoms + 6 * phases +
                      18 * species + NX * NX + NX + 24;
    return {LIWSJ + species * (atoms + 2), LRWSJ + 25 * species + 19};
}

void checkCapacity(const SpeciesTable& table, records::TextFile& LOUT) {
    constexpr WorkSpace provided{11000, 17000};
    const WorkSpace required = EQLEN(table.NELEQ(), table.NPHEQ(), table.KKEQ());
    if (required.integers <= provided.integers && required.reals <= provided.reals) return;
    constexpr std::string_view message = "  FATAL ERROR, NOT ENOUGH WORK SPACE PROVIDED";
    LOUT.list(message);
    LOUT.line("\n         WORKING SPACE REQUIREMENTS\n             PROVIDED        REQUIRED ");
    LOUT.write<"(' INTEGER ',2I15)">(provided.integers, required.integers);
    LOUT.write<"(' REAL    ',2I15)">(provided.reals, required.reals);
    run::fail(message);
}

/// The unreacted mixture.
struct Feed {
    std::vector<double> X;
    State state;
    double soundSpeed = 0;  ///< Frozen, m/s.
};

/// What mixing and pressure add to the entropy of the gases, erg/(g K).
double mixingEntropy(const SpeciesTable& table, std::span<const double> X, double atmospheres) {
    double gas = 0;
    for (int k = 0; k < table.KKEQ(); ++k) gas += table.isCondensed(k) ? 0.0 : X[k];
    double perMol = 0;
    for (int k = 0; k < table.KKEQ(); ++k) {
        if (X[k] <= 0 || table.isCondensed(k)) continue;
        perMol -= REQ * X[k] * (std::log(X[k] / gas) + std::log(atmospheres));
    }
    return perMol / dot(X, table.CKWT2());
}

Feed describeFeed(const SpeciesTable& table, const Request& request) {
    std::vector<double> YFEED = table.fromScheme(request.YFEED);
    // An integrator may leave a species that is used up slightly below zero.
    for (double& y : YFEED) y = std::max(y, 0.0);
    const std::vector<double> X = table.CKYTX2(YFEED);
    const std::vector<double> Y = table.CKXTY2(X);

    const double P = PATMEQ * request.PFEED;
    const PureSpecies pure = table.CALDOMASS(request.TFEED, P);
    const double S = dot(Y, pure.SMS) + mixingEntropy(table, X, request.PFEED);
    const double gamma = pure.CKCPBS2(Y) / pure.CKCVBS2(Y);
    const State state{.TSYS = request.TFEED,
                      .PSYS = P * pascalPerDyne,
                      .VSYS = specificVolumeToSI / pure.CKRHOX2(Y),
                      .HSYS = pure.CKHBMS2(Y) * specificEnergyToSI,
                      .USYS = pure.CKUBMS2(Y, P) * specificEnergyToSI,
                      .SSYS = S * specificEnergyToSI,
                      .WSYS = table.CKMMWY2(Y)};
    return {X, state, std::sqrt(gamma * state.PSYS * state.VSYS)};
}

/// The feed's state with the estimates in place of a free temperature or pressure.
Problem poseProblem(ProblemType type, const Request& request, const State& feed) {
    // Far outside their range the polynomials turn over, and offer answers that mean nothing.
    const double guess = request.TESTIM > 0 ? request.TESTIM : request.TFEED;
    Problem problem{type, feed, std::clamp(guess, 200.0, 4000.0)};
    if (type == ProblemType::detonation) return problem;
    if (!request.mode.CONT) problem.given.TSYS = problem.TSTART;
    if (!request.mode.CONP && request.PESTIM > 0) {
        problem.given.PSYS = PATMEQ * request.PESTIM * pascalPerDyne;
    }
    return problem;
}

[[noreturn]] void reportFailure(const Problem& problem, Status status, records::TextFile& LOUT) {
    constexpr std::string_view message = " ERROR RETURNING FROM ELEMPOT !";
    LOUT.write<"(/,A,/,' KERR =',I3)">(message, static_cast<int>(status));
    run::ZLKR_WARNING(message);
    run::fail(problem.IPROB == ProblemType::unset
                  ? " An equilibrium needs CHAP or two of CONT, CONP, CONV, CONH, CONU and CONS."
                  : " No equilibrium found: check TEMP, PRES and the estimates TEST and CURV.");
}

Result EQRUN(const SpeciesTable& table, const Feed& feed, const Problem& problem,
             records::TextFile& LOUT, Monitor monitor) {
    const auto thermodynamics = [&table](int k, double T) { return table.SJTIHS(k, T); };
    Mixture mixture(table.NSPELEM(feed.X), table.constants(), thermodynamics, monitor);
    const Solution solution = SJROP(mixture, problem);
    if (solution.ISTAT != Status::ok) reportFailure(problem, solution.ISTAT, LOUT);

    const std::vector<double>& PMOL = mixture.work.PMOL;
    return {.Y = table.toScheme(mixture.YMASS()),
            .T = solution.state.TSYS,
            .P = solution.state.PSYS * 10 / PATMEQ,
            .PHMOL1 = PMOL.front(),
            .PHMOL2 = PMOL.size() > 1 ? PMOL.back() : 0.0,
            .feed = feed.state,
            .products = solution.state,
            .C1 = problem.IPROB == ProblemType::detonation ? feed.soundSpeed : 0.0,
            .C2 = solution.ACJ,
            .CJ = solution.DCJ};
}

/// Ends the run at a temperature where the polynomials mean nothing: near absolute zero, or where
/// they leave the mixture no heat capacity.
void checkTemperature(const SpeciesTable& table, const std::vector<double>& schemeY, double T,
                      records::TextFile& LOUT) {
    const double cv = table.CALDOMASS(T, PATMEQ).CKCVBS2(table.fromScheme(schemeY));
    constexpr double lowest = 50;  // K
    if (T >= lowest && std::isfinite(cv) && cv > 0) return;
    const std::string message = fmt::format(" Error...the species data do not reach {:g} K...", T);
    LOUT.list(message);
    run::fail(message);
}

Result EQUIL(const SpeciesTable& table, const Request& request, ProblemType type,
             records::TextFile& LOUT, Monitor monitor) {
    checkCapacity(table, LOUT);

    // Absurd conditions overflow; whatever is not finite is refused.
    const records::MaskedFloatingPointFaults masked;
    const bool onlyAtomsMatter = type == ProblemType::TP;
    if (!onlyAtomsMatter) checkTemperature(table, request.YFEED, request.TFEED, LOUT);
    const Feed feed = describeFeed(table, request);
    Result result = EQRUN(table, feed, poseProblem(type, request, feed.state), LOUT, monitor);
    checkTemperature(table, result.Y, result.T, LOUT);
    return result;
}

}  // namespace

Result EQDRIV(const kinetics::KINDATA& scheme, const Request& request, records::TextFile& LOUT,
              Monitor monitor) {
    const ProblemType type = EQSTRT(request, LOUT);
    return EQUIL(SpeciesTable(scheme), request, type, LOUT, monitor);
}

}  // namespace equilibrium
