// A solution as tables.
#include "flame/solution_tables.h"

#include <algorithm>

#include "flame/species_table.h"
#include "gas/properties.h"
#include "records/text.h"

namespace flame {
namespace {

constexpr int columnsPerTable = 10;
constexpr int stateColumns = 3;  ///< T, V and RHO, which come before the species.

SpeciesTable columnsOf(const Solution& solution, const FLAMEOPTS& options,
                       const gas::WorkArrays& gas) {
    SpeciesTable values(solution.NPTS(), stateColumns + solution.KK);
    for (int j = 0; j < solution.NPTS(); ++j) {
        const double density = gas::CKRHOY(options.PRES, solution.T(j), solution.Y(j), gas);
        const double velocity = solution.M(j) / (density * AREA(solution.X[j]));
        std::ranges::copy(std::array{solution.T(j), velocity, density}, values[j].begin());
        const std::span<double> fractions = values[j].subspan(stateColumns);
        std::ranges::copy(solution.Y(j), fractions.begin());
        if (options.ISMOLE) gas::CKYTX(fractions, gas, fractions);
    }
    return values;
}

std::string heading(int first, int count, std::span<const std::string> names) {
    std::string text = "        X        ";
    if (first == 0) text += "T            V          RHO        ";
    for (int column = std::max(first, stateColumns); column < first + count; ++column) {
        text += records::padded(names[column - stateColumns], 10) + ' ';
    }
    return text;
}

}  // namespace

void PRINT(const Solution& solution, const FLAMEOPTS& options, const gas::WorkArrays& gas,
           records::TextFile& output) {
    const SpeciesTable values = columnsOf(solution, options, gas);
    const int columns = stateColumns + solution.KK;
    for (int first = 0; first < columns; first += columnsPerTable) {
        const int count = std::min(columnsPerTable, columns - first);
        output.line();
        output.line(heading(first, count, gas::CKSYMS(gas)));
        for (int j = 0; j < solution.NPTS(); ++j) {
            output.write<"(I4,2X,F7.4,1P,10E11.3)">(j + 1, solution.X[j],
                                                    values[j].subspan(first, count));
        }
    }
}

}  // namespace flame
