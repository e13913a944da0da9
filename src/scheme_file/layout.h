// The layout of the binary kinetic file, record by record. The same functions write it and read
// it: `file` either takes each item from the scheme or stores it there.
//
//   integer, flag   32 bits           index       32 bits, counted from 1, 0 for none
//   real            IEEE double       wholeReal   a count or a type, stored as a double
//   text            blank-padded      unusedReals zeros
#pragma once

#include "scheme_file/compiled_scheme.h"

namespace scheme_file::layout {

/// The counts that size the records, and the indices that follow from them.
struct Counts {
    int NS, IRAD1, NSP, IGENR, IGENRH, ITHIRD, NFALL, NABSR, NABS, NST;

    bool operator==(const Counts&) const = default;
};

/// The counts as the file holds them, with its indices counted from 1.
inline Counts countsOf(const CompiledScheme& scheme) {
    return {.NS = scheme.NS(),
            .IRAD1 = scheme.IRAD1() + 1,
            .NSP = scheme.NS(),
            .IGENR = scheme.IGENR() + 1,
            .IGENRH = scheme.IGENRH() + 1,
            .ITHIRD = scheme.ITHIRD + 1,
            .NFALL = static_cast<int>(scheme.falloffs.size()),
            .NABSR = static_cast<int>(scheme.templates.size()),
            .NABS = scheme.NABS,
            .NST = static_cast<int>(scheme.entries.size())};
}

void KBREACTEXT(auto& file, auto& scheme) {
    int NR = scheme.NR();
    file.integer(NR);
    file.makeRoom(scheme, NR);
    for (auto& reaction : scheme.reactions) file.text(reaction.REACTXT, textWidth);
}

void KBCOUNTS(auto& file, auto& scheme) {
    Counts n = countsOf(scheme);
    for (int* count : {&n.NS, &n.IRAD1, &n.NSP, &n.IGENR, &n.IGENRH, &n.ITHIRD, &n.NFALL, &n.NABSR,
                       &n.NABS, &n.NST}) {
        file.integer(*count);
    }
    file.makeRoom(scheme, n);
    file.real(scheme.extraOutput);
}

void speciesRecords(auto& file, auto& allSpecies) {
    // KBSPECIES
    for (auto& species : allSpecies) file.text(species.name, nameWidth);
    for (auto& species : allSpecies) file.integer(species.NAMELEN);
    // KBELEMENTS
    for (int element = 0; element < elementCount; ++element) {
        for (auto& species : allSpecies) file.integer(species.EL[element]);
    }
    for (auto& species : allSpecies) file.real(species.WT);
    // KBTHERMO
    for (auto& species : allSpecies) file.reals(species.A);
    // KBTMID
    for (auto& species : allSpecies) file.real(species.TMID);
}

void KBSTOICH(auto& file, auto& entries) {
    for (auto& entry : entries) file.real(entry.NU);
    for (auto& entry : entries) file.index(entry.KNU);
}

void reactionRecords(auto& file, auto& reactions) {
    // KBRXNSIZE
    for (auto& reaction : reactions) file.integer(reaction.NENT);
    for (auto& reaction : reactions) file.integer(reaction.NREAC);
    // KBRADICALS
    for (auto& reaction : reactions) file.integer(reaction.IRADU);
    for (auto& reaction : reactions) file.real(reaction.DRAD);
    // KBREVERSIBLE
    for (auto& reaction : reactions) file.flag(reaction.IREV);
    // KBARRHENIUS
    for (auto& reaction : reactions) file.real(reaction.AR);
    for (auto& reaction : reactions) file.real(reaction.BR);
    for (auto& reaction : reactions) file.real(reaction.ER);
}

void FLOW(auto& file, auto& falloff) {
    for (auto* limit : {&falloff.low, &falloff.high}) {
        file.real(limit->A);
        file.real(limit->n);
        file.real(limit->E);
    }
    file.wholeReal(falloff.efficiencyCount, maxEfficiencies);
    file.wholeReal(falloff.type, FalloffType::chemicallyActivated);
    file.unusedReals(2);
}

void falloffRecords(auto& file, auto& scheme) {
    // KBFALLINDEX
    for (auto& reaction : scheme.reactions) file.index(reaction.IFALL);
    // KBFALLTHIRD
    for (auto& falloff : scheme.falloffs) {
        for (auto& slot : falloff.slots) file.index(slot.KTB);
    }
    // KBFALLEFF
    for (auto& falloff : scheme.falloffs) {
        for (auto& slot : falloff.slots) file.real(slot.EFF);
    }
    // KBFALLPAR
    for (auto& falloff : scheme.falloffs) {
        file.reals(falloff.FPAR);
        file.unusedReals(5);
    }
    // KBFALLLIMIT
    for (auto& falloff : scheme.falloffs) FLOW(file, falloff);
}

void abstractionRecords(auto& file, auto& scheme) {
    // KBABSINDEX
    for (auto& reaction : scheme.reactions) file.index(reaction.IABS);
    // KBABSTYPE
    for (auto& abstraction : scheme.templates) file.real(abstraction.AHT);
    for (auto& abstraction : scheme.templates) file.integer(abstraction.IHT);
    // KBABSTRACTOR
    for (auto& species : scheme.species) file.index(species.IRH);
    for (auto& species : scheme.species) file.flag(species.IABSF);
    // KBABSARRH
    for (auto& species : scheme.species) file.real(species.AABS);
    for (auto& species : scheme.species) file.real(species.EABS);
    // KBABSFACTOR
    for (auto& abstraction : scheme.templates) file.reals(abstraction.AH);
    // KBABSENERGY
    for (auto& abstraction : scheme.templates) file.reals(abstraction.EH);
}

void optionalRecords(auto& file, auto& scheme) {
    if (!file.hasAlternativeSet(scheme)) return;
    // KBDENTEFACTOR
    for (auto& abstraction : scheme.templates) file.reals(abstraction.AH2);
    // KBDENTEENERGY
    for (auto& abstraction : scheme.templates) file.reals(abstraction.EH2);
}

void wholeFile(auto& file, auto& scheme) {
    KBREACTEXT(file, scheme);
    KBCOUNTS(file, scheme);
    speciesRecords(file, scheme.species);
    KBSTOICH(file, scheme.entries);
    reactionRecords(file, scheme.reactions);
    falloffRecords(file, scheme);
    abstractionRecords(file, scheme);
    file.text(scheme.title, textWidth);  // KBTITLE
    optionalRecords(file, scheme);
}

}  // namespace scheme_file::layout
