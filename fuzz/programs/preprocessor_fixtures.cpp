#include "programs/preprocessor_fixtures.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "preprocessor/input/kinetic_file.h"
#include "preprocessor/input/thermo_file.h"
#include "support/harness.h"

namespace fuzz {

namespace {

using preprocessor::Scheme;

Scheme speciesOf(std::string_view file, ThermoReader read) {
    records::TextFile messages;
    records::TextFile elements;
    preprocessor::Console console(messages);
    Scheme scheme;
    scheme.species = preprocessor::SPECTAB(
        read(std::string(FUZZ_EXAMPLES_FOLDER "/schemes/").append(file), elements, console));
    return scheme;
}

void requireFinite(std::span<const double> values, const std::string& where) {
    for (const double value : values) {
        if (!std::isfinite(value))
            throw std::logic_error("A number of " + where + " is not finite");
    }
}

void requireFinite(const preprocessor::REACVEC& reaction) {
    const auto& rate = reaction.rate;
    requireFinite({{rate.factor, rate.log10A, rate.n, rate.E, reaction.radicalChange,
                    reaction.radicalReactants}},
                  reaction.RTEXT);
    for (const auto& entry : reaction.entries) requireFinite({{entry.NU}}, reaction.RTEXT);
    if (reaction.site) requireFinite({{reaction.site->count}}, reaction.RTEXT);
    if (reaction.falloff) {
        const auto& high = reaction.falloff->high;
        requireFinite({{high.A, high.n, high.E}}, reaction.RTEXT);
        requireFinite(reaction.falloff->FPAR, reaction.RTEXT);
        for (const auto& slot : reaction.falloff->slots)
            requireFinite({{slot.EFF}}, reaction.RTEXT);
    }
}

}  // namespace

const Scheme& pyrolysisSpecies() {
    static const Scheme scheme = speciesOf("pyrolysis.thermo", preprocessor::RDTHERMO);
    return scheme;
}

const Scheme& hydrogenSpecies() {
    static const Scheme scheme = speciesOf("hydrogen.thermo", preprocessor::CKTHERM);
    return scheme;
}

void readThermoFile(std::span<const std::byte> input, ThermoReader read) {
    const auto path = writeFile("scheme.thermo", asText(input));
    records::TextFile messages;
    records::TextFile elements;
    preprocessor::Console console(messages);
    auto table = read(path.string(), elements, console);
    requireFiniteNumbers(table);
    const preprocessor::SPECTAB species(std::move(table));
}

Scheme readKineticFiles(const Scheme& species, std::span<const KineticText> files,
                        const preprocessor::Options& options, records::TextFile* echo) {
    Scheme scheme = species;
    records::TextFile messages;
    preprocessor::Console console(messages);
    preprocessor::KineticFileReader reader(scheme, options, console, echo);
    for (const auto& [name, text] : files) reader.RDKIN(writeFile(name, text).string());
    return scheme;
}

void readReactions(std::span<const std::byte> input, const Scheme& species,
                   bool interchangeSyntax) {
    if (input.empty()) return;
    const auto choices = std::to_integer<unsigned>(input.front());
    const KineticText file{"scheme.kin", asText(input.subspan(1))};
    const std::array twice{file, file};
    preprocessor::Options options;
    options.searchRepeats = (choices & 1U) == 0;
    options.interchangeFormats = interchangeSyntax;
    records::TextFile echo;
    const Scheme scheme =
        readKineticFiles(species, std::span(twice).first((choices & 4U) != 0 ? 2 : 1), options,
                         (choices & 2U) != 0 ? &echo : nullptr);
    requireFiniteNumbers(scheme);
}

void requireFiniteNumbers(const Scheme& scheme) {
    for (const auto* table : {&scheme.REACTAB, &scheme.DUPTAB}) {
        for (const auto& reaction : *table) requireFinite(reaction);
    }
    for (const auto* table : {&scheme.ABSTAB, &scheme.DUPABS}) {
        for (const auto& abstractor : *table) {
            requireFinite({{abstractor.log10A, abstractor.E}}, "an abstractor");
        }
    }
    for (const auto* table : {&scheme.CORRTAB, &scheme.DUPCORR}) {
        for (const auto& correction : *table) {
            requireFinite({{correction.HFAC, correction.HEN}}, "a correction");
        }
    }
}

void requireFiniteNumbers(const preprocessor::THERMTAB& table) {
    for (int row = 1; row <= table.NTH(); ++row) {
        const auto& species = table.row(row);
        requireFinite(species.coefficients, species.name);
        requireFinite({{species.molarMass, species.middleTemperature}}, species.name);
    }
}

}  // namespace fuzz
