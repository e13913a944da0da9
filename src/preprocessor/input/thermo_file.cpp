// What the two readers of thermodynamic files share.
#include "preprocessor/input/thermo_file.h"

#include <fmt/core.h>

#include "preprocessor/failure.h"
#include "records/numbers.h"
#include "records/text.h"

namespace preprocessor {

namespace {

/// Only ever printed: molar masses come from the weights in species.cpp.
constexpr std::array<std::string_view, scheme_file::elementCount> listedWeights{
    "12.010999679565430",
    "1.008000016212463",
    "35.453",
    "15.998999595642090",
    "14.0069999694824",
    "32.060",
    "79.904",
    "18.998403",
    "39.948001861572270",
    "4.002999782562256",
    "126.904",
    "30.97376",
    "26.98154",
    "39.0983",
    "40.080",
    "22.98977",
    "6.941",
    "47.900",
    "28.0855"};

}  // namespace

records::TextFile startElementsFile() {
    records::TextFile file("elements.txt");
    file.line("ELEMENTS");
    for (int element = 0; element < scheme_file::elementCount; ++element) {
        file.line(fmt::format("{:2}  {}", records::lowerCase(scheme_file::elementSymbols[element]),
                              listedWeights[element]));
    }
    file.line("END");
    return file;
}

bool readCoefficientFields(std::string_view line, std::span<double> coefficients) {
    constexpr std::size_t width = 15;
    constexpr int impliedDecimals = 8;
    for (std::size_t field = 0; field < coefficients.size(); ++field) {
        const auto text = records::columns(line, field * width + 1, (field + 1) * width);
        const auto value = records::parseRealField(text, impliedDecimals);
        if (!value) return false;
        coefficients[field] = *value;
    }
    return true;
}

void requireRoom(const THERMTAB& table, std::string_view name) {
    if (table.NTH() == maxThermoSpecies) {
        FATALERR(fmt::format("MAXIMUN NUMBER OF SPECIES EXCEEDED WITH {}", name));
    }
}

}  // namespace preprocessor
