// The interchange thermodynamic format: four cards per species, numbered in column 80.
#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "preprocessor/input/input_file.h"
#include "preprocessor/input/scanner.h"
#include "preprocessor/input/thermo_file.h"
#include "records/numbers.h"
#include "records/text.h"
#include "scheme_file/compiled_scheme.h"

namespace preprocessor {

namespace {

using records::columns;

constexpr std::string_view readerName = "THERMO reader";

/// Columns, from 1, of an element symbol and its count on card 1.
struct ElementField {
    std::size_t symbol, count, last;
};

constexpr std::array<ElementField, 5> elementFields{
    {{25, 27, 29}, {30, 32, 34}, {35, 37, 39}, {40, 42, 44}, {74, 76, 78}}};
/// For species too large for the ordinary fields, which then stay empty.
constexpr std::array<ElementField, 2> wideElementFields{{{81, 82, 90}, {91, 92, 100}}};

/// 1 to 4; 0 for a line that is no card.
int cardNumber(std::string_view line) {
    const auto mark = columns(withoutComment(line), 80, 80);
    return mark >= "1" && mark <= "4" ? mark.front() - '0' : 0;
}

std::string_view firstWord(std::string_view line) {
    return Scanner(withoutComment(line)).takeWord();
}

bool endsData(std::string_view line) {
    const std::string word = records::UPCASE(firstWord(line));
    return cardNumber(line) != 1 && (word.starts_with("END") || word.starts_with("REAC"));
}

/// The four cards of one species.
class SpeciesCards {
public:
    /// Reads cards 2 to 4, passing over lines that are no cards.
    SpeciesCards(std::string_view first, InputFile& file) : first_(withoutComment(first)) {
        for (int line = 0; line < coefficientLines; ++line) {
            while (!file.atEnd() && cardNumber(file.peekLine()) == 0 &&
                   !endsData(file.peekLine())) {
                file.skipLine();
            }
            if (file.atEnd()) refuse();
            coefficientCards_[line] = file.nextLine();
            if (cardNumber(coefficientCards_[line]) != line + 2) refuse();
        }
    }

    std::string_view name() const { return firstWord(first_).substr(0, scheme_file::nameWidth); }

    /// Nothing if the species holds an unknown element.
    std::optional<Species> read(double defaultMiddleTemperature,
                                records::TextFile& elements) const {
        Species species;
        species.name = species.alias = records::UPCASE(name());
        if (!readComposition(species.atoms, elements)) return std::nullopt;
        if (species.atoms == scheme_file::Composition{}) readWideComposition(species.atoms);
        species.molarMass = molarMassOf(species.atoms);

        const auto middle = columns(first_, 66, 73);
        species.middleTemperature = isBlank(middle) ? defaultMiddleTemperature : numberIn(middle);
        for (int line = 0; line < coefficientLines; ++line) {
            const auto values = coefficientsOnLine(species.coefficients, line);
            if (!readCoefficientFields(coefficientCards_[line], values)) refuse();
        }
        return species;
    }

private:
    [[noreturn]] void refuse() const {
        FATALERR(fmt::format("\n\nERROR READING DATA FROM:\n{}", first_));
    }

    double numberIn(std::string_view field) const {
        const auto value = records::parseReal(records::trimmed(field));
        if (!value || std::abs(*value) > 1e9) refuse();
        return *value;
    }

    /// Empty unless the field has both a symbol and a count. Databases fill unused fields with
    /// zeros, the symbol's columns included.
    std::string_view symbolIn(const ElementField& field) const {
        if (records::parseRealField(columns(first_, field.count, field.last)) == 0.0) return {};
        return records::trimmed(columns(first_, field.symbol, field.count - 1));
    }

    int countIn(const ElementField& field) const {
        return static_cast<int>(numberIn(columns(first_, field.count, field.last)));
    }

    bool readComposition(scheme_file::Composition& atoms, records::TextFile& elements) const {
        std::string listing = records::padded(name(), scheme_file::nameWidth);
        for (const ElementField& field : elementFields) {
            const std::string_view symbol = symbolIn(field);
            if (symbol.empty()) continue;
            const auto element = scheme_file::findElement(records::UPCASE(symbol));
            if (!element) return false;
            const int count = countIn(field);
            if (count < -99 || count > 999) refuse();
            atoms[*element] += count;
            if (count > 0) listing += fmt::format("{:5}{:3}  ", listedSymbol(symbol), count);
        }
        elements.line(listing + "/");
        return true;
    }

    void readWideComposition(scheme_file::Composition& atoms) const {
        for (const ElementField& field : wideElementFields) {
            const auto element = scheme_file::findElement(records::UPCASE(symbolIn(field)));
            if (element) atoms[*element] += countIn(field);
        }
    }

    static std::string listedSymbol(std::string_view symbol) {
        constexpr std::array lowered{"C", "H", "N", "O", "S", "AR", "HE"};
        return std::ranges::count(lowered, symbol) > 0 ? records::lowerCase(symbol)
                                                       : std::string(symbol);
    }

    std::string_view first_;
    std::array<std::string_view, coefficientLines> coefficientCards_;
};

/// The middle one of the three temperatures that follow the THERMO line.
double readDefaultMiddleTemperature(InputFile& file, const std::string& path, Console& console) {
    while (!file.atEnd()) {
        const auto line = withoutComment(file.nextLine());
        if (line.empty() || records::UPCASE(line).find("THERMO") != std::string::npos) continue;

        std::array<double, 3> temperatures{};
        if (!records::IPPARR(line, -1, 3, temperatures, console.file()).failed()) {
            return temperatures[1];
        }
        console.line("\n      Error...no TLO,TMID,THI given for THERMO ALL...\n");
        return Species().middleTemperature;
    }
    refuseUnreadableFile(path, readerName);
}

THERMTAB CKTHCARD(InputFile& file, double defaultMiddleTemperature, records::TextFile& elements) {
    THERMTAB table;
    while (!file.atEnd() && !endsData(file.peekLine())) {
        const std::string_view line = file.nextLine();
        if (cardNumber(line) != 1) continue;
        requireRoom(table, firstWord(line));
        const SpeciesCards cards(line, file);
        auto species = cards.read(defaultMiddleTemperature, elements);
        if (!species) continue;
        table.add(std::move(*species));
        if (cards.name() == thirdBodyName || cards.name() == "third") table.markThirdBody();
    }
    return table;
}

}  // namespace

THERMTAB CKTHERM(const std::string& path, records::TextFile& elements, Console& console) {
    THERMTAB table = InputFile(path, readerName).readWith([&](InputFile& file) {
        const double middleTemperature = readDefaultMiddleTemperature(file, path, console);
        file.lines().rewind();
        return CKTHCARD(file, middleTemperature, elements);
    });
    if (table.ITHI() == 0) {
        table.add(defaultThirdBody());
        table.markThirdBody();
    }
    return table;
}

}  // namespace preprocessor
