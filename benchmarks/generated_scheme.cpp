// A made-up combustion scheme of any size, for measuring how costs grow.
#include "generated_scheme.h"

#include <fmt/core.h>

#include <array>
#include <cmath>
#include <set>

#include "records/input_file.h"
#include "records/text.h"
#include "support/files.h"

namespace benchmarks {

namespace {

constexpr int coreSpecies = 12;    // Ten of the hydrogen example, CO and CO2.
constexpr int coreReactions = 22;  // Its 21 distinct ones, and the oxidation of CO.

/// A species of constant heat capacity, in calories and moles, at 298 K.
struct Model {
    const char* name;
    int C, H, O;
    double enthalpy, entropy, heatCapacity;
};

constexpr std::array<Model, 2> carbonOxides{{
    {"CO", 1, 0, 1, -26400, 47.2, 7.9},
    {"CO2", 1, 0, 2, -94050, 51.1, 12.5},
}};
constexpr std::array<Model, 4> familyMolecules{{
    {"F", 1, 4, 0, -17900, 44.5, 15.0},  // the fuel
    {"A", 1, 2, 1, -26000, 52.3, 13.5},  // its aldehyde
    {"L", 1, 4, 1, -48000, 57.3, 18.5},  // its alcohol
    {"P", 1, 4, 2, -31000, 66.0, 23.0},  // its peroxide
}};
constexpr Model familyRadical{"R", 1, 3, 0, 35100, 46.4, 12.5};

/// Reactions of family {0}, in cm3, mol and cal.
constexpr std::array ownReactions{
    "F{0}=R{0}+H         1.0E+15 0 104000", "F{0}+H=R{0}+H2       2.0E+14 0  13000",
    "F{0}+O=R{0}+OH      1.0E+14 0  11000", "F{0}+OH=R{0}+H2O     3.0E+13 0   6000",
    "F{0}+HO2=R{0}+H2O2  1.0E+13 0  24600", "F{0}+O2=R{0}+HO2     4.0E+13 0  57000",
    "R{0}+O=>A{0}+H      8.0E+13 0      0", "R{0}+O2=>A{0}+OH     3.0E+11 0   9000",
    "R{0}+OH=L{0}        1.0E+13 0      0", "R{0}+HO2=P{0}        1.0E+13 0      0",
    "P{0}=>A{0}+H+OH     1.0E+15 0  42000", "L{0}+OH=>A{0}+H+H2O  1.0E+13 0   1700",
    "L{0}+H=>A{0}+H+H2   4.0E+13 0   6100", "A{0}+OH=>CO+H+H2O    3.0E+13 0   1200",
    "A{0}+H=>CO+H+H2     5.0E+13 0   4000", "A{0}+O=>CO+H+OH      4.0E+13 0   3500"};

/// Reactions of the molecules of family {0} with the radical of family {1}.
constexpr std::array crossReactions{"F{0}+R{1}=>R{0}+F{1}    1.0E+12 0 14000",
                                    "A{0}+R{1}=>CO+H+F{1}    1.0E+12 0  9000",
                                    "L{0}+R{1}=>A{0}+H+F{1}  1.0E+12 0 11000"};

std::string thermoCards(const std::string& name, const Model& model) {
    constexpr double R = 1.98721;
    constexpr double T0 = 298.15;
    const double a1 = model.heatCapacity / R;
    const double a6 = model.enthalpy / R - a1 * T0;
    const double a7 = model.entropy / R - a1 * std::log(T0);
    const auto card = [](int number, auto... values) {
        return fmt::format("{:79}{}\n", (fmt::format("{:15.8E}", values) + ...), number);
    };
    const auto first =
        fmt::format("{:24}C {:3}H {:3}O {:3}     G", name, model.C, model.H, model.O);
    return fmt::format("{:79}1\n", first) + card(2, a1, 0., 0., 0., 0.) +
           card(3, a6, a7, a1, 0., 0.) + card(4, 0., 0., a6, a7);
}

std::string thermoFile(int families, int spares) {
    std::string text = support::replaced(
        support::readFile(support::sourceFile("examples/schemes/hydrogen.thermo")), "\nEND\n",
        "\n");
    const auto addFamilies = [&](const Model& model) {
        for (int family = 1; family <= families; ++family) {
            Model isomer = model;
            isomer.enthalpy += 100 * (family % 7);
            text += thermoCards(fmt::format("{}{}", model.name, family), isomer);
        }
    };
    for (const Model& model : carbonOxides) text += thermoCards(model.name, model);
    for (const Model& model : familyMolecules) addFamilies(model);
    for (int spare = 1; spare <= spares; ++spare) {
        text += thermoCards(fmt::format("SPARE{}", spare), familyMolecules.front());
    }
    text += thermoCards("THIRD", {});
    addFamilies(familyRadical);
    return text + "END\n";
}

/// The hydrogen example without the second half of its pairs of duplicates.
std::string hydrogenCore() {
    records::LineReader lines(
        support::readFile(support::sourceFile("examples/schemes/hydrogen.kin")));
    std::set<std::string_view> equations;
    std::string text;
    while (const auto line = lines.next()) {
        const bool isReaction = line->find('=') != std::string_view::npos;
        if (isReaction && !equations.insert(records::words(*line).front()).second) continue;
        text.append(*line) += '\n';
    }
    return text;
}

std::string kineticFile(int families, int spares, int reactionCount) {
    std::string text = fmt::format("INERTS\n{}", spares);
    for (int spare = 1; spare <= spares; ++spare) text += fmt::format(" SPARE{}", spare);
    text += "\n\nREACTIONS\nCO+OH=CO2+H 4.76E+07 1.228 70\n";

    int written = coreReactions;
    const auto add = [&](const char* pattern, int family, int other) {
        if (written++ < reactionCount)
            text += fmt::format(fmt::runtime(pattern), family, other) + '\n';
    };
    for (int family = 1; family <= families; ++family) {
        for (const char* pattern : ownReactions) add(pattern, family, 0);
        if (family > 1) add("F{0}=F{1} 1.0E+06 0 0", family, family / 2);
    }
    for (int distance = 1; distance < families && written < reactionCount; ++distance) {
        for (int family = 1; family <= families; ++family) {
            const int other = (family + distance - 1) % families + 1;
            for (const char* pattern : crossReactions) add(pattern, family, other);
        }
    }
    return text + "END\n";
}

}  // namespace

std::string writeGeneratedScheme(const std::string& name, int speciesCount, int reactionCount) {
    constexpr int familySize = familyMolecules.size() + 1;
    const int families = (speciesCount - coreSpecies) / familySize;
    const int spares = (speciesCount - coreSpecies) % familySize;
    support::writeFile(name + ".thermo", thermoFile(families, spares));
    support::writeFile(name + ".core", hydrogenCore());
    support::writeFile(name + ".kin", kineticFile(families, spares, reactionCount));
    support::writeFile(name + ".wrk",
                       fmt::format("{0}\n1000.\n0\n{0}.thermo\n{0}.core\n{0}.kin\n", name));
    return name + ".wrk";
}

}  // namespace benchmarks
