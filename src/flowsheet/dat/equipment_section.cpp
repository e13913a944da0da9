// The section EQUIP: the parameters of one reactor, mixer, splitter or separator.
#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <limits>

#include "equilibrium/problem.h"
#include "flowsheet/dat/sections.h"

namespace flowsheet {

namespace {

using Reactor = run::ReactorParameters;

constexpr std::size_t maxListedStreams = 39;
constexpr std::size_t maxSplitterOutlets = 19;
constexpr std::size_t maxFractionEntries = 16;

struct RealKeyword {
    std::string_view name;
    double Reactor::*value;
    double highest = std::numeric_limits<double>::max();
};

struct IntegerKeyword {
    std::string_view name;
    int Reactor::*value;
    int highest = std::numeric_limits<int>::max();
};

// clang-format off
constexpr std::array<RealKeyword, 33> realKeywords{{
    {"TEMP", &Reactor::TEMP, highestTemperature}, {"TEST", &Reactor::TEST, highestTemperature},
    {"PRES", &Reactor::PRES, highestPressure},    {"CURV", &Reactor::CURV, highestPressure},
    {"RTOL", &Reactor::RTOL, 1}, {"TOLM", &Reactor::TOLM, 1}, {"TOLR", &Reactor::TOLR, 1},
    {"VOLU", &Reactor::VOLU}, {"DIAM", &Reactor::DIAM}, {"LENG", &Reactor::LENG},
    {"TOLT", &Reactor::TOLT}, {"COSV", &Reactor::COSV}, {"DROP", &Reactor::DROP},
    {"HEAT", &Reactor::HEAT}, {"PHMI", &Reactor::PHMI}, {"TSTE", &Reactor::TSTE},
    {"SHVE", &Reactor::SHVE}, {"VISC", &Reactor::VISC}, {"ENDG", &Reactor::ENDG},
    {"TETA", &Reactor::TETA}, {"RPMI", &Reactor::RPMI}, {"CRAT", &Reactor::CRAT},
    {"RODL", &Reactor::RODL}, {"VFIA", &Reactor::VFIA}, {"SPAR", &Reactor::SPAR},
    {"SPDI", &Reactor::SPDI}, {"NTIM", &Reactor::NTIM}, {"TMST", &Reactor::TMST},
    {"NPTS", &Reactor::NPTS}, {"GRAD", &Reactor::GRAD}, {"PRFT", &Reactor::PRFT},
    {"XINT", &Reactor::XINT}, {"PEST", &Reactor::PEST}}};

constexpr std::array<IntegerKeyword, 7> integerKeywords{{
    {"NPAS", &Reactor::NPAS, mostRepetitions}, {"NCIC", &Reactor::NCIC, mostRepetitions},
    {"INPU", &Reactor::INPU}, {"OUTP", &Reactor::OUTP}, {"JGRA", &Reactor::JGRA},
    {"SHTY", &Reactor::SHTY}, {"SHBC", &Reactor::SHBC}}};
// clang-format on

constexpr std::array<std::string_view, 7> equilibriumWords{"CONH", "CONP", "CONT", "CONV",
                                                           "CONU", "CONS", "CHAP"};

run::ReactorType readReactorType(DatInput& input) {
    using enum run::ReactorType;
    const auto type = static_cast<run::ReactorType>(input.integer());
    if ((type < isothermalPlugFlow || type > equilibrium) && type != temperatureSearch) {
        input.reject("UNKNOWN REACTOR TYPE: THE TYPES ARE 1 TO 12 AND 31");
    }
    return type;
}

/// Stores the value of the current word; false when that is no reactor keyword.
bool readReactorValue(DatInput& input, Reactor& reactor) {
    if (input.begins("TYPE")) {
        reactor.TYPE = readReactorType(input);
        return true;
    }
    for (const auto& [name, value, highest] : realKeywords) {
        if (!input.begins(name)) continue;
        reactor.*value = input.numberWithin(std::numeric_limits<double>::lowest(), highest, name);
        return true;
    }
    for (const auto& [name, value, highest] : integerKeywords) {
        if (!input.begins(name)) continue;
        reactor.*value = input.integerUpTo(highest, name);
        return true;
    }
    return false;
}

bool readEquilibriumWord(const DatInput& input, run::EQMODE& mode) {
    for (const auto word : equilibriumWords) {
        if (!input.begins(word)) continue;
        equilibrium::LOGEQ(mode, word);
        return true;
    }
    return false;
}

Reactor readReactor(DatInput& input, run::EQMODE& mode) {
    Reactor reactor;
    do {
        input.nextWord();
    } while (readReactorValue(input, reactor) || readEquilibriumWord(input, mode));
    return reactor;
}

void checkListLength(DatInput& input, std::size_t length, std::size_t limit) {
    if (length > limit) input.reject(fmt::format("THE LIST IS TOO LONG (MAX={})", limit));
}

double fraction(DatInput& input) {
    return input.numberWithin(0, highestAmount, "A FRACTION");
}

std::vector<int> readStreamList(DatInput& input) {
    std::vector<int> streams;
    while (const auto stream = input.listedInteger()) {
        streams.push_back(*stream);
        checkListLength(input, streams.size(), maxListedStreams);
    }
    return streams;
}

run::MixerParameters readMixer(DatInput& input) {
    run::MixerParameters mixer;
    for (input.nextWord();; input.nextWord()) {
        if (input.begins("INPU")) {
            mixer.inlets = readStreamList(input);
        } else if (input.begins("OUTP")) {
            mixer.outlet = input.integer();
        } else {
            return mixer;
        }
    }
}

run::SplitterParameters readSplitter(DatInput& input) {
    run::SplitterParameters splitter;
    for (input.nextWord();; input.nextWord()) {
        if (input.begins("INPU")) {
            splitter.inlet = input.integer();
        } else if (input.begins("OUTP")) {
            splitter.outlets.clear();
            while (const auto stream = input.listedInteger()) {
                splitter.outlets.push_back({*stream, fraction(input)});
                checkListLength(input, splitter.outlets.size(), maxSplitterOutlets);
            }
        } else {
            return splitter;
        }
    }
}

/// The entries of one FRAC block.
struct FractionList {
    std::vector<std::pair<int, double>> listed;  ///< Species and fraction.
    std::optional<double> others;
};

FractionList readFractionList(DatInput& input) {
    FractionList list;
    for (input.nextWord();; input.nextWord()) {
        if (input.begins("OTHER")) {
            list.others = fraction(input);
        } else if (const auto species = input.species()) {
            list.listed.emplace_back(*species, fraction(input));
        } else {
            return list;
        }
        checkListLength(input, list.listed.size() + (list.others ? 1 : 0), maxFractionEntries);
    }
}

/// A species that is listed more than once gets the sum of its entries.
std::vector<double> fractionsPerSpecies(const FractionList& list, int speciesCount) {
    if (!list.others) {
        if (std::ssize(list.listed) < speciesCount) {
            run::fail("OTHERS specification must be supplied in SEPARATOR !");
        }
        run::ZLKR_WARNING("CONGRATULATION for the EFFORT !");
    }
    std::vector<double> fractions(speciesCount,
                                  list.others ? *list.others : list.listed.back().second);
    for (const auto& [species, fraction] : list.listed) fractions[species] = 0;
    for (const auto& [species, fraction] : list.listed) fractions[species] += fraction;
    return fractions;
}

void readFractions(DatInput& input, run::SeparatorParameters& separator, int speciesCount) {
    const int stream = input.integer();
    const auto outlet = std::find_if(separator.outlets.begin(), separator.outlets.end(),
                                     [stream](const auto& one) { return one.stream == stream; });
    if (outlet == separator.outlets.end()) run::fail(fmt::format(" flusso sconosciuto {}", stream));
    outlet->fractions = fractionsPerSpecies(readFractionList(input), speciesCount);
}

run::SeparatorParameters readSeparator(DatInput& input, int speciesCount) {
    run::SeparatorParameters separator;
    input.nextWord();
    while (true) {
        if (input.begins("INPU")) {
            separator.inlet = input.integer();
            input.nextWord();
        } else if (input.begins("OUTP")) {
            const auto streams = readStreamList(input);
            separator.outlets.resize(streams.size(), {0, std::vector<double>(speciesCount)});
            for (std::size_t j = 0; j < streams.size(); ++j) {
                separator.outlets[j].stream = streams[j];
            }
            input.nextWord();
        } else if (input.begins("FRAC")) {
            readFractions(input, separator, speciesCount);
        } else {
            return separator;
        }
    }
}

}  // namespace

void readEquipment(DatInput& input, run::Run& run) {
    using enum run::EntryKind;
    input.nextWord();
    const auto kind = unitKind(input);
    const int unit = input.unitNumber();
    if (kind == reactor) {
        run.units.RP[unit] = readReactor(input, run.equilibriumMode);
    } else if (kind == mixer) {
        run.units.MIXP[unit] = readMixer(input);
    } else if (kind == splitter) {
        run.units.SPLP[unit] = readSplitter(input);
    } else if (kind == separator) {
        run.units.SEPF[unit] = readSeparator(input, run.scheme.NS());
    } else {
        input.rejectUnknownWord();
    }
}

}  // namespace flowsheet
