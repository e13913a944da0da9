// Sensitivities to the rate constants and to the heats of formation.
#include "flame/sensitivities.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "flame/jacobian.h"
#include "flame/species_table.h"
#include "flame/stop.h"
#include "gas/properties.h"
#include "records/text.h"
#include "run/sensitivity_header.h"

namespace flame {
namespace {

constexpr std::string_view temperatureLabel = "TEMPERATURE";
constexpr std::string_view flowRateLabel = "VELOCITY";

FLAMEOPTS withTraceTreatment(FLAMEOPTS options) {
    options.VCORON = false;
    return options;
}

/// The equations at a solution with their Jacobian factored: each parameter then costs one
/// residual and one back-substitution.
class Linearisation {
public:
    Linearisation(Mixture& mixture, const FLAMEOPTS& options, const Solution& solution,
                  lu::BandMatrix& ABAND)
        : gas_(mixture.gas),
          ISMOLE_(options.ISMOLE),
          equations_(mixture, withTraceTreatment(options), solution),
          FBASE_(solution.S.size()),
          ABAND_(ABAND) {
        equations_.FUN(std::nullopt, FBASE_);
        // With the transport coefficients held, the results would be off by up to a fifth.
        JacobianWork work;
        JACOB2(equations_, std::nullopt, Coefficients::updated, ABAND_, work);
        if (const int info = lu::DGBFA(ABAND_); info != 0) {
            throw Stop("ERROR IN FACTORING THE JACOBIAN, INFO = " + std::to_string(info));
        }
    }

    /// `factor` times the derivative of the logarithm of every unknown by a parameter, which the
    /// caller has raised by `step` in the gas's enthalpies or in `RATEMULT`.
    Solution response(double step, double factor, std::span<const double> RATEMULT = {}) {
        Solution change = equations_.state();
        equations_.updateChemistry(RATEMULT);
        equations_.FUN(std::nullopt, change.S);
        for (std::size_t i = 0; i < FBASE_.size(); ++i)
            change.S[i] = (FBASE_[i] - change.S[i]) / step;
        lu::DGBSL(ABAND_, change.S);
        for (int j = 0; j < change.NPTS(); ++j) normalise(change, j, factor);
        return change;
    }

private:
    /// A species that is absent keeps its plain derivative.
    void normalise(Solution& change, int j, double factor) const {
        const Solution& state = equations_.state();
        const std::span<const double> Y = state.Y(j);
        const std::span<double> dY = change.Y(j);
        const double molesChange = ISMOLE_ ? relativeChangeOfMoles(Y, dY) : 0.0;
        for (int k = 0; k < state.KK; ++k) {
            if (Y[k] != 0.0) dY[k] = factor * (dY[k] / Y[k] - molesChange);
        }
        change.T(j) *= factor / state.T(j);
        change.M(j) *= factor / state.M(j);
    }

    double relativeChangeOfMoles(std::span<const double> Y, std::span<const double> dY) const {
        const std::span<const double> WT = gas::CKWT(gas_);
        double moles = 0.0;
        for (std::size_t k = 0; k < WT.size(); ++k) {
            if (WT[k] > 0.0) moles += dY[k] / WT[k];
        }
        return moles * gas::CKMMWY(Y, gas_);
    }

    const gas::WorkArrays& gas_;
    bool ISMOLE_;
    Equations equations_;
    std::vector<double> FBASE_;
    lu::BandMatrix& ABAND_;
};

/// An unknown by its slot, and its name.
struct Variable {
    int slot;
    std::string_view label;
};

std::vector<Variable> variablesOf(std::span<const int> species, const Mixture& mixture) {
    std::vector<Variable> variables;
    for (const int k : species) variables.push_back({FLAMESLOTS::NY + k, mixture.scheme.NAMES[k]});
    return variables;
}

std::vector<Variable> withTemperatureAndFlowRate(std::vector<Variable> variables,
                                                 FLAMESLOTS slots) {
    variables.push_back({slots.NT, temperatureLabel});
    variables.push_back({slots.NM(), flowRateLabel});
    return variables;
}

/// Prints the sensitivities to one parameter, in blocks of nine variables under `title`.
void STAMPARECS(std::string_view title, const Solution& change, std::span<const Variable> variables,
                records::TextFile& file) {
    constexpr std::size_t blockSize = 9;
    for (std::size_t first = 0; first < variables.size(); first += blockSize) {
        const auto block = variables.subspan(first, std::min(blockSize, variables.size() - first));
        std::vector<std::string> names;
        for (const Variable& v : block) names.push_back(records::padded(v.label, 15));
        file.line(title);
        file.write<"(2X,'COORDINATA',6X,6(A15))">(names);
        for (int j = 0; j < change.NPTS(); ++j) {
            auto row = file.record<"(F10.5,2X,1P,6(1X,E14.7))">();
            row << change.X[j];
            for (const Variable& variable : block) row << change.at(j)[variable.slot];
        }
    }
}

void writeHeader(const kinetics::KINDATA& scheme, std::span<const Variable> variables,
                 records::ByteFile& file) {
    std::vector<std::string> labels;
    for (const Variable& variable : variables) labels.emplace_back(variable.label);
    run::SENSHDR(scheme, labels, file);
}

void writePoints(const Solution& solution, const gas::WorkArrays& gas,
                 std::span<const int> recorded, const SpeciesTable& store,
                 records::ByteFile& file) {
    std::vector<double> moleFractions(solution.KK);
    for (int j = 0; j < solution.NPTS(); ++j) {
        gas::CKYTX(solution.Y(j), gas, moleFractions);
        file.write(solution.X[j]);
        for (const int k : recorded) file.write(moleFractions[k]);
        file.write(solution.T(j), solution.M(j), store[j]);
    }
}

}  // namespace

void REASEN(Mixture& mixture, const FLAMEOPTS& options, const Solution& solution,
            lu::BandMatrix& ABAND, std::span<const int> recorded, records::ByteFile& file,
            records::TextFile& tables) {
    const int NR = mixture.scheme.NR();
    const auto variables = withTemperatureAndFlowRate(variablesOf(recorded, mixture), solution);
    const auto printed = variablesOf(options.printed.SENSK, mixture);
    Linearisation linearisation(mixture, options, solution, ABAND);
    SpeciesTable store(solution.NPTS(), NR * variables.size());
    std::vector<double> RATEMULT(NR, 1.0);
    for (int i = 0; i < NR; ++i) {
        double factor = 0;
        CKRDEX2(i + 1, mixture.factors, factor);
        RATEMULT[i] += RELAT;
        const Solution change = linearisation.response(RELAT, factor, RATEMULT);
        RATEMULT[i] = 1.0;
        STAMPARECS(records::listed("REAZIONE ", i + 1), change, printed, tables);
        for (int j = 0; j < solution.NPTS(); ++j) {
            std::ranges::transform(variables, &store[j][i * variables.size()],
                                   [&](const Variable& v) { return change.at(j)[v.slot]; });
        }
    }
    writeHeader(mixture.scheme, variables, file);
    writePoints(solution, mixture.gas, recorded, store, file);
}

void REHSEN(Mixture& mixture, const FLAMEOPTS& options, const Solution& solution,
            lu::BandMatrix& ABAND, records::TextFile& tables) {
    const auto printed =
        withTemperatureAndFlowRate(variablesOf(options.printed.SENSK, mixture), solution);
    Linearisation linearisation(mixture, options, solution, ABAND);
    for (int k = 0; k < solution.KK; ++k) {
        if (k == mixture.scheme.ITHIRD) continue;
        std::array<double, 2> A6{};
        gas::CKRHEX(k + 1, mixture.gas, A6);
        const double step = RELAT * std::abs(A6[0]) + ABSOL;
        std::array raised{A6[0] + step, A6[1] + step};
        gas::CKRHEX(-(k + 1), mixture.gas, raised);
        const Solution change = linearisation.response(step, A6[0]);
        gas::CKRHEX(-(k + 1), mixture.gas, A6);
        STAMPARECS(records::listed("SPECIE ", mixture.scheme.NAMES[k]), change, printed, tables);
    }
}

}  // namespace flame
