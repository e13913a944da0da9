// Exports the species: names (.NAM), thermodynamic data (.CKT, .DST) and transport data (.TRC).
#include <fmt/core.h>

#include <algorithm>
#include <unordered_map>

#include "preprocessor/input/scanner.h"
#include "preprocessor/input/thermo_file.h"
#include "preprocessor/output/outputs.h"
#include "preprocessor/output/widened.h"
#include "records/input_file.h"
#include "records/text.h"

namespace preprocessor {

namespace {

using records::padded;
using records::TextFile;

/// The range that the exports give for every species, K.
constexpr double lowTemperature = 300;
constexpr double highTemperature = 5000;

struct ElementCount {
    std::string_view symbol;
    int count = 0;
};

std::vector<ElementCount> formulaOf(const Species& species) {
    std::vector<ElementCount> formula;
    for (int element = 0; element < scheme_file::elementCount; ++element) {
        const int count = species.atoms[element];
        if (count != 0) formula.push_back({scheme_file::elementSymbols[element], count});
    }
    return formula;
}

void writeNames(TextFile& out, const Species& species, bool isMolecule) {
    std::string formula;
    for (const auto& [symbol, count] : formulaOf(species)) {
        formula += fmt::format("{}{}", symbol, count);
    }
    const bool unnamed = isMolecule && std::ranges::none_of(species.longName, isLetter);
    const std::string described =
        fmt::format("{:18} {}", formula, unnamed ? species.name : species.longName);
    out.line(fmt::format("{:78} {:20}{:21}", described, species.alias, species.name));
}

/// Card 1 of the interchange format; nothing if its fields cannot hold the formula.
std::optional<std::string> interchangeCard(const Species& species) {
    const auto formula = formulaOf(species);
    const auto fitsField = [](const ElementCount& each) {
        return each.count > -100 && each.count < 1000;
    };
    const auto hasOneLetter = [](const ElementCount& each) { return each.symbol.size() == 1; };
    std::string fields;
    std::string wideFields;
    if (formula.size() <= 5 && std::ranges::all_of(formula, fitsField)) {
        for (const auto& [symbol, count] : formula)
            fields += fmt::format("{:2}{:3}", symbol, count);
    } else if (formula.size() <= 2 && std::ranges::all_of(formula, hasOneLetter)) {
        for (const auto& [symbol, count] : formula)
            wideFields += fmt::format("{}{:9}", symbol, count);
    } else {
        return std::nullopt;
    }
    fields = padded(fields, 25);
    constexpr double largestInField = 99999;
    return records::formatted<"(A,A,'G',2F10.2,F8.2,A,' 1',A)">(
        padded(species.alias, 24), fields.substr(0, 20), lowTemperature, highTemperature,
        std::clamp(species.middleTemperature, 0.0, largestInField), fields.substr(20), wideFields);
}

/// The composition line of the own format, in columns unless the formula is too long for them.
std::string compositionLine(const Species& species) {
    const auto formula = formulaOf(species);
    std::string text = "  ";
    for (const auto& [symbol, count] : formula) {
        text +=
            formula.size() > 5
                ? fmt::format("{} {} ", symbol, count)
                : fmt::format("{:7} ", fmt::format("{} {:{}}", symbol, count, 4 - symbol.size()));
    }
    const std::string temperatures = records::formatted<"(2F10.2,1X,A)">(
        lowTemperature, highTemperature, widened<"(F7.2)">(species.middleTemperature));
    return fmt::format("{:80}", fmt::format("{:45}{}", text, temperatures));
}

void writeCoefficients(TextFile& out, const Species& species) {
    for (int line = 0; line < coefficientLines; ++line) {
        const auto values = coefficientsOnLine(species.coefficients, line);
        out.write<"(A,I1)">(padded(records::formatted<"(5E15.9)">(values), 79), line + 2);
    }
}

void writeInterchangeData(TextFile& out, const Species& species, Console& console) {
    const auto card = interchangeCard(species);
    if (!card) {
        console.line(fmt::format(
            "WARNING: the formula of {} does not fit the .CKT file, which lacks it", species.name));
        return;
    }
    out.line(*card);
    writeCoefficients(out, species);
}

void writeThermodynamicData(const Compilation& result, Console& console) {
    TextFile names(result.work.outputName(".NAM"));
    TextFile interchange(result.work.outputName(".CKT"));
    TextFile own(result.work.outputName(".DST"));
    interchange.list("THERMO");
    interchange.list(" 300.   1000.   5000.");
    for (const int index : result.PERM) {
        if (index == result.compiled.ITHIRD) continue;
        const Species& species = result.species[index];
        writeNames(names, species, index < result.compiled.ITHIRD);
        writeInterchangeData(interchange, species, console);
        own.line(padded(species.name, scheme_file::nameWidth));
        own.line(compositionLine(species));
        writeCoefficients(own, species);
    }
    for (TextFile* file : {&names, &interchange, &own}) file->close();
}

/// Copies the lines of the scheme's species from the database, under their aliases.
void writeTransportData(const Compilation& result) {
    std::unordered_map<std::string_view, std::string_view> aliases;
    for (int index = 0; index < result.compiled.NS(); ++index) {
        const Species& species = result.species[index];
        if (index != result.compiled.ITHIRD) aliases.emplace(species.name, species.alias);
    }
    const std::string databaseName = result.work.outputName(".TRA");
    auto database = records::LineReader::open(databaseName);
    if (!database) TextFile(databaseName, records::OpenMode::append).close();

    TextFile out(result.work.outputName(".TRC"));
    while (const auto line = database ? database->next() : std::nullopt) {
        const auto found = aliases.find(records::trimmedRight(records::columns(*line, 1, 15)));
        if (found == aliases.end()) continue;
        out.line(padded(found->second, 15) + padded(records::columns(*line, 16, 100), 85));
    }
    out.close();
}

}  // namespace

void writeSpeciesFiles(const Compilation& result, Console& console) {
    writeThermodynamicData(result, console);
    writeTransportData(result);
}

}  // namespace preprocessor
