// The own thermodynamic format: a name line, a composition line and three lines of coefficients.
#include <fmt/core.h>

#include <algorithm>

#include "preprocessor/input/input_file.h"
#include "preprocessor/input/scanner.h"
#include "preprocessor/input/thermo_file.h"
#include "records/numbers.h"
#include "records/text.h"
#include "scheme_file/compiled_scheme.h"

namespace preprocessor {

namespace {

/// "NAME [alias] [long name]". A lone second word is the long name if it stands far to the right.
void readNames(std::string_view line, Species& species) {
    constexpr int longNameColumn = 41;
    const auto words = records::words(line);
    species.name = records::UPCASE(words.front().substr(0, scheme_file::nameWidth));
    std::string_view alias = species.name;
    std::string_view longName = species.name;
    if (words.size() > 2) {
        alias = words[words.size() - 2];
        longName = words.back();
    } else if (words.size() == 2) {
        const auto column = words.back().data() - line.data() + 1;
        (column >= longNameColumn ? longName : alias) = words.back();
    }
    species.alias = alias.substr(0, scheme_file::nameWidth);
    species.longName = longName.substr(0, longNameWidth);
}

/// "C 1 H 4", optionally followed by the low, high and middle temperatures.
void RDFORMULA(std::string_view text, Species& species) {
    const records::FatalError unreadable(fmt::format("error in reading\n{}", text));
    Scanner line(text);
    for (line.skipBlanks(); isLetter(line.next()); line.skipBlanks()) {
        const std::string_view symbol = line.takeWord();
        const auto element = scheme_file::findElement(symbol);
        if (!element) throw records::FatalError(fmt::format("element {} not known", symbol));
        if (!records::readList(line.takeWord(), species.atoms[*element])) throw unreadable;
    }
    double low = 0;
    double high = 0;
    if (!line.atEnd() && !records::readList(line.rest(), low, high, species.middleTemperature)) {
        throw unreadable;
    }
}

void readComposition(std::string_view line, Species& species) {
    constexpr int countedElements = 5;  // C, H, CL, O and N open the element table.
    if (std::ranges::any_of(line, isLetter)) {
        RDFORMULA(line, species);
    } else {
        ItemList counts(line);
        for (int& count : std::span(species.atoms).first(countedElements)) count = counts.integer();
    }
    species.molarMass = molarMassOf(species.atoms);
}

void readCoefficients(InputFile& file, Species& species) {
    for (int number = 0; number < coefficientLines; ++number) {
        const std::string_view line = file.nextLine();
        const auto values = coefficientsOnLine(species.coefficients, number);
        if (!records::readList(line, values) && !readCoefficientFields(line, values)) {
            FATALERR("UNEXPECTED CHARACTER WHILE READING DATA FOR " + species.name);
        }
    }
}

void listComposition(records::TextFile& elements, const Species& species) {
    std::string line = records::padded(species.name, scheme_file::nameWidth);
    for (int element = 0; element < scheme_file::elementCount; ++element) {
        if (species.atoms[element] < 1) continue;
        line += fmt::format("{:5}{:8}  ", records::lowerCase(scheme_file::elementSymbols[element]),
                            species.atoms[element]);
    }
    elements.line(line + "/");
}

THERMTAB readSpecies(InputFile& file, records::TextFile& elements) {
    THERMTAB table;
    while (!file.atEnd()) {
        const auto nameLine = withoutComment(records::columns(file.nextLine(), 1, 100));
        if (nameLine.empty()) continue;
        Species species;
        readNames(nameLine, species);
        requireRoom(table, species.name);
        readComposition(withoutComment(records::columns(file.nextLine(), 1, 80)), species);
        listComposition(elements, species);
        readCoefficients(file, species);

        const bool isThirdBody = species.name == thirdBodyName;
        table.add(std::move(species));
        if (isThirdBody) table.markThirdBody();
    }
    return table;
}

}  // namespace

THERMTAB RDTHERMO(const std::string& path, records::TextFile& elements, Console& console) {
    console.stage(" READING THERMODYNAMIC FILE...");
    THERMTAB table =
        InputFile(path).readWith([&](InputFile& file) { return readSpecies(file, elements); });
    console.done();
    elements.line("END");
    return table;
}

}  // namespace preprocessor
