// The thermodynamic file, in the own format or the interchange format. Both readers list the
// composition of every species in "elements.txt".
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "preprocessor/console.h"
#include "preprocessor/scheme/species.h"
#include "records/output_file.h"

namespace preprocessor {

/// Creates "elements.txt" with its table of elements; the readers add the species.
records::TextFile startElementsFile();

/// Reads the own format: five lines per species.
THERMTAB RDTHERMO(const std::string& path, records::TextFile& elements, Console& console);

/// Reads the interchange format: four cards per species. THIRD is appended if the file lacks it.
THERMTAB CKTHERM(const std::string& path, records::TextFile& elements, Console& console);

/// The coefficients that stand on line 0, 1 or 2 of a species' three lines of coefficients.
template <typename Coefficients>
auto coefficientsOnLine(Coefficients& coefficients, std::size_t line) {
    constexpr std::size_t perLine = 5;
    const auto rest = std::span(coefficients).subspan(line * perLine);
    return rest.first(std::min(perLine, rest.size()));
}
inline constexpr int coefficientLines = 3;

/// Reads fields of 15 columns; false if one is no number.
bool readCoefficientFields(std::string_view line, std::span<double> coefficients);

/// Stops the run if the table has no room for one more species of the file.
void requireRoom(const THERMTAB& table, std::string_view name);

}  // namespace preprocessor
