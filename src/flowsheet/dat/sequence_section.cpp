// The sections SEQUE and CONVE: the order of the units and the settings of the recycle loops.
#include <fmt/core.h>

#include "flowsheet/dat/sections.h"

namespace flowsheet {

namespace {

using run::EntryKind;

constexpr std::size_t maxEntries = 150;

/// The entry that starts with the current word, if any.
std::optional<run::SequenceEntry> readEntry(DatInput& input) {
    if (input.begins("TEAR")) {
        const int stream = input.integer();
        if (stream == 0) input.reject("TEAR NEEDS A STREAM NUMBER OTHER THAN 0");
        return {{EntryKind::tear, stream}};
    }
    if (input.begins("ENDLO")) return {{EntryKind::endLoop, 0}};
    if (const auto kind = unitKind(input)) return {{*kind, input.unitNumber()}};
    return std::nullopt;
}

}  // namespace

std::optional<EntryKind> unitKind(const DatInput& input) {
    if (input.begins("REACT")) return EntryKind::reactor;
    if (input.begins("MIXER")) return EntryKind::mixer;
    if (input.begins("SPLIT")) return EntryKind::splitter;
    if (input.begins("SEPAR")) return EntryKind::separator;
    return std::nullopt;
}

void readSequence(DatInput& input, run::Run& run) {
    auto& entries = run.sequence.entries;
    bool loopIsOpen = false;
    for (input.nextWord(); const auto entry = readEntry(input); input.nextWord()) {
        if (entry->SEQKIND == EntryKind::tear) loopIsOpen = true;
        if (entry->SEQKIND == EntryKind::endLoop) {
            if (!loopIsOpen) run.failWithLog(" error: ENDLOOP wrongly positioned ");
            loopIsOpen = false;
        }
        if (entries.size() == maxEntries) {
            input.stop(fmt::format("EXCESSIVE NUMBER OF UNITS (MAX={})", maxEntries));
        }
        entries.push_back(*entry);
    }
}

void readConvergence(DatInput& input, run::Run& run) {
    for (input.nextWord();; input.nextWord()) {
        if (input.begins("MAXI")) {
            run.sequence.MAXIT = input.integerUpTo(mostRepetitions, "MAXI");
        } else if (input.begins("ERRO")) {
            run.sequence.TOLCONV = input.number();
        } else if (!input.is("SUB")) {  // Successive substitution is the only method.
            return;
        }
    }
}

}  // namespace flowsheet
