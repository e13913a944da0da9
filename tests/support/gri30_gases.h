// The species of GRI-Mech 3.0 in the gas-phase library, straight from the shared data.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gas/work_arrays.h"
#include "records/text.h"
#include "support/files.h"

namespace support {

/// A species from the four lines of its thermodynamic entry.
inline gas::Species speciesOfEntry(const std::string* lines) {
    const std::map<std::string, double> atomicMass{
        {"H ", 1.008}, {"C ", 12.011}, {"N ", 14.007}, {"O ", 15.999}, {"AR", 39.95}};
    gas::Species species{.name = lines[0].substr(0, lines[0].find(' ')),
                         .fitTemperatures = {300, std::stod(lines[0].substr(65, 10)), 4000}};
    for (int column = 24; column < 44; column += 5) {
        const auto element = atomicMass.find(lines[0].substr(column, 2));
        if (element == atomicMass.end()) continue;
        species.molarMass += element->second * std::stod(lines[0].substr(column + 2, 3));
    }
    for (int i = 0; i < 14; ++i) {
        (i < 7 ? species.upperFit : species.lowerFit)[i % 7] =
            std::stod(lines[1 + i / 5].substr(i % 5 * 15, 15));
    }
    return species;
}

/// All 53, with a massless THIRD among them.
inline gas::WorkArrays gri30Gases() {
    std::istringstream text(readFile(dataFile("mechanisms/gri30_thermo.dat")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);

    std::vector<gas::Species> all;
    for (const std::string& line : lines) {
        if (line.size() >= 80 && line[79] == '1') all.push_back(speciesOfEntry(&line));
    }
    all.insert(all.begin() + 20, {.name = "THIRD"});
    gas::WorkArrays work = gas::CKINIT(std::ssize(all), 0);
    for (int k = 0; k < std::ssize(all); ++k) gas::storeSpecies(k + 1, all[k], work);
    return work;
}

/// Index of a species, from 0.
inline int slotOf(const std::string& name, const gas::WorkArrays& work) {
    return records::CKCOMP(name, gas::CKSYMS(work)) - 1;
}

/// Mole fractions from amounts such as "H2:2 O2:1".
inline std::vector<double> moleFractions(const std::string& amounts, const gas::WorkArrays& work) {
    std::vector<double> X(gas::CKSYMS(work).size());
    double total = 0;
    for (const auto& [species, moles] : amountsOf(amounts)) {
        total += X.at(slotOf(species, work)) = moles;
    }
    for (double& x : X) x /= total;
    return X;
}

}  // namespace support
