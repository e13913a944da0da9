// The top level of the DAT file: its keywords, the short sections, and the checks at its end.
#include "flowsheet/dat/dat_reader.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>

#include "flowsheet/dat/sections.h"
#include "records/text.h"

namespace flowsheet {

namespace {

using run::EntryKind;
using run::Run;

constexpr std::size_t maxRecordedSpecies = 30;

void readTitle(DatInput& input, Run& run) {
    input.nextWord();
    if (input.atEndOfFile()) return;
    run.header.TITLE = records::padded(input.word(), run::RUNHEADER::titleWidth);
    input.firstWordOfNextLine();
}

void readKeySpecies(DatInput& input, Run& run) {
    input.nextWord();
    if (input.atEndOfFile()) return;
    run.options.ISPKEY = input.species();
    if (!run.options.ISPKEY) run::fail("UNKNOWN SPECIES " + input.word());
    input.firstWordOfNextLine();
}

void readRecordedSpecies(DatInput& input, Run& run) {
    std::vector<int> recorded;
    for (input.nextWord(); const auto species = input.species(); input.nextWord()) {
        if (recorded.size() == maxRecordedSpecies) {
            run::ZLKR_WARNING(fmt::format("MAX NUMBER OF RECORD = {}", maxRecordedSpecies));
            recorded.pop_back();
        }
        recorded.push_back(*species);
    }
    if (!recorded.empty()) run.options.IRECOR = std::move(recorded);
}

void skipExperimentalData(DatInput& input, Run& /*run*/) {
    input.nextWord();
    while (!input.is("EOF") && !input.begins("OMOUT")) input.firstWordOfNextLine();
}

void requestAlternativeAbstractions(DatInput& input, Run& run) {
    if (!run.scheme.IDENTE) input.stop(R"(File xxx.bin) not compatible with "dente" option)");
    run.state.IDENTEREQ = true;
    input.firstWordOfNextLine();
}

int readChoice(DatInput& input, int first, int last, std::string_view label = {}) {
    const int choice = input.integer(label);
    if (choice < first || choice > last) {
        input.reject(fmt::format("{} MUST BE FROM {} TO {}", input.word(), first, last));
    }
    return choice;
}

/// A keyword that takes a single number; any other word is unknown.
void readOption(DatInput& input, Run& run) {
    auto& options = run.options;
    if (input.begins("IJACO")) {
        options.IJACO = input.integer();
    } else if (input.begins("IWIND")) {
        options.IWIND = input.integer();
    } else if (input.begins("IVODE")) {
        options.IVODE = readChoice(input, 1, 3);
    } else if (input.begins("DTMAX")) {
        const double limit = input.number("DTMAX");
        options.DTMAX = limit > 0 ? limit : run::defaultTemperatureLimit;
    } else if (input.begins("RSTMX")) {
        options.RSTMX = input.number("RSTMX");
    } else if (input.is("SOOT")) {
        run.soot.ISOOT = static_cast<run::SootModel>(readChoice(input, 0, 2, "SOOT"));
    } else if (input.is("SENS")) {
        options.ISENS = input.integer("SENS");
        options.hasSensKeyword = true;
    } else if (input.begins("STKEY")) {
        options.STKEY = std::max(input.integer(), 0);
    } else {
        input.rejectUnknownWord();
    }
    input.nextWord();
}

using SectionReader = void (*)(DatInput&, Run&);

SectionReader sectionReader(const DatInput& input) {
    static constexpr std::array<std::pair<std::string_view, SectionReader>, 10> sections{{
        {"CONVE", readConvergence},
        {"SEQUE", readSequence},
        {"STREA", readStream},
        {"EQUIP", readEquipment},
        {"TITLE", readTitle},
        {"SPKEY", readKeySpecies},
        {"RECOR", readRecordedSpecies},
        {"OMOUT", readStartStates},
        {"EXPER", skipExperimentalData},
        {"DENTE", requestAlternativeAbstractions},
    }};
    for (const auto& [keyword, reader] : sections) {
        if (input.begins(keyword)) return reader;
    }
    return readOption;
}

bool isDefined(const run::SequenceEntry& entry, const run::UNITPAR& units) {
    switch (entry.SEQKIND) {
        case EntryKind::reactor: return units.RP.contains(entry.SEQUNIT);
        case EntryKind::mixer: return units.MIXP.contains(entry.SEQUNIT);
        case EntryKind::splitter: return units.SPLP.contains(entry.SEQUNIT);
        case EntryKind::separator: return units.SEPF.contains(entry.SEQUNIT);
        default: return true;
    }
}

void checkSequence(DatInput& input, const Run& run) {
    if (run.sequence.entries.empty()) input.stop("ERROR! NO SEQUENCE IN INPUT FILE");
    bool loopIsOpen = false;
    for (const auto& entry : run.sequence.entries) {
        if (!isDefined(entry, run.units)) input.stop("ERROR! EQUIPMENT UNKNOWN IN SEQUENCE");
        if (entry.SEQKIND == EntryKind::tear) loopIsOpen = true;
        if (entry.SEQKIND == EntryKind::endLoop) loopIsOpen = false;
    }
    if (loopIsOpen) input.stop("ERROR! TEAR WITHOUT ENDLO IN SEQUENCE");
}

void checkReactorTypes(DatInput& input, const Run& run) {
    for (const auto& [kind, unit] : run.sequence.entries) {
        if (kind == EntryKind::reactor && run.units.RP.at(unit).TYPE == run::ReactorType::none) {
            input.stop(fmt::format("ERROR! NO TYPE FOR REACTOR {}", unit));
        }
    }
}

bool feedsMixer(int stream, const run::UNITPAR& units) {
    return std::any_of(units.MIXP.begin(), units.MIXP.end(), [stream](const auto& unit) {
        const auto& inlets = unit.second.inlets;
        return std::find(inlets.begin(), inlets.end(), stream) != inlets.end();
    });
}

void checkStreams(DatInput& input, const Run& run) {
    if (run.streams.W.empty()) input.stop("ERROR! NO STREAM IN INPUT FILE");
    for (const auto& stream : run.streams.W) {
        // A mixer takes a negative value for "not given" and replaces it.
        if (std::min(stream.temperature, stream.pressure) < 0 &&
            !feedsMixer(stream.ISTREAM, run.units)) {
            input.stop(fmt::format("ERROR! NEGATIVE TEMP OR PRES IN STREAM {}", stream.ISTREAM));
        }
        // Its density would overflow, and no gas is that cold.
        constexpr double lowestTemperature = 1;
        if (stream.temperature > 0 && stream.temperature < lowestTemperature) {
            input.stop(fmt::format("ERROR! TEMP BELOW 1 K IN STREAM {}", stream.ISTREAM));
        }
    }
}

}  // namespace

void RARE(std::string_view text, Run& run) {
    run.files.STR.list("ECHO PRINT OF INPUT DATA");
    run.files.STR.list();

    DatInput input(text, run);
    input.nextWord();
    while (!input.is("EOF")) sectionReader(input)(input, run);

    checkSequence(input, run);
    checkStreams(input, run);
    checkReactorTypes(input, run);
    if (!run.options.ISPKEY) input.report("ATTENTION! NO SPEKEY IN INPUT FILE");
}

}  // namespace flowsheet
