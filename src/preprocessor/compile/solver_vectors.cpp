// Turns the collected scheme into the contents of the binary kinetic file.
#include "preprocessor/compile/solver_vectors.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "preprocessor/failure.h"

namespace preprocessor {

namespace {

using scheme_file::CompiledScheme;

constexpr int maxTemplates = 250;
constexpr int maxEntriesInAll = 100000;

void addSpecies(CompiledScheme& compiled, const SPECTAB& table) {
    for (const Species& species : table.inSolverOrder()) {
        compiled.species.push_back({.name = species.name,
                                    .NAMELEN = static_cast<int>(species.name.size()),
                                    .EL = species.atoms,
                                    .WT = species.molarMass,
                                    .A = species.coefficients,
                                    .TMID = species.middleTemperature});
    }
    compiled.ITHIRD = table.NMOL();
}

void addAbstractors(CompiledScheme& compiled, const Scheme& scheme) {
    for (const Abstractor& abstractor : scheme.ABSTAB) {
        auto& radical = compiled.species[scheme.species.solverIndex(abstractor.radical)];
        radical.IABSF = true;
        radical.IRH = scheme.species.solverIndex(abstractor.molecule);
        radical.AABS = std::pow(10.0, abstractor.log10A);
        radical.EABS = abstractor.E;
    }
    compiled.NABS = static_cast<int>(scheme.ABSTAB.size());
}

/// Returns the position of the new fall-off data.
int addFalloff(CompiledScheme& compiled, Falloff falloff, const Arrhenius& low,
               const SPECTAB& species) {
    falloff.low = low;
    for (auto& slot : std::span(falloff.slots).first(falloff.efficiencyCount)) {
        slot.KTB = species.solverIndex(slot.KTB);
    }
    compiled.falloffs.push_back(falloff);
    return static_cast<int>(compiled.falloffs.size()) - 1;
}

/// Returns the position of the new template.
int addTemplate(CompiledScheme& compiled, const REACVEC& reaction, const Scheme& scheme) {
    if (compiled.templates.size() == maxTemplates) {
        FATALERR("MAXIMUM NUMBER OF ABSTRACTION REACTIONS EXCEEDED");
    }
    const auto [count, type] = *reaction.site;
    if (type < 0 || type > std::ssize(scheme.CORRTAB)) {
        FATALERR(fmt::format("NO CORRECTION FOR HYDROGEN TYPE {} OF {}", type, reaction.RTEXT));
    }
    auto& added = compiled.templates.emplace_back();
    added.AHT = type == 0 ? count : count * scheme.CORRTAB[type - 1].HFAC;
    added.IHT = type;
    added.AH.assign(compiled.NS(), 1.0);
    added.EH.assign(compiled.NS(), 0.0);
    return static_cast<int>(compiled.templates.size()) - 1;
}

void addReaction(CompiledScheme& compiled, const REACVEC& reaction, const Scheme& scheme) {
    constexpr double largestCount = std::numeric_limits<int>::max();
    const Arrhenius rate = reaction.rate.arrhenius();
    scheme_file::Reaction added{
        .REACTXT = reaction.RTEXT,
        .firstEntry = static_cast<int>(compiled.entries.size()),
        .NENT = static_cast<int>(reaction.entries.size()),
        .NREAC = reaction.reactantCount,
        .IRADU = static_cast<int>(std::clamp(reaction.radicalReactants, 0.0, largestCount)),
        .DRAD = reaction.radicalChange,
        .IREV = reaction.reversible,
        .AR = rate.A,
        .BR = rate.n,
        .ER = rate.E};
    if (reaction.falloff) {
        added.IFALL = addFalloff(compiled, *reaction.falloff, rate, scheme.species);
    }
    if (reaction.site) added.IABS = addTemplate(compiled, reaction, scheme);
    compiled.reactions.push_back(std::move(added));

    for (const Entry& entry : reaction.entries) {
        compiled.entries.push_back({entry.NU, scheme.species.solverIndex(entry.KNU)});
    }
    if (compiled.entries.size() > maxEntriesInAll) {
        FATALERR("MAXIMUM NUMBER OF STOICHIOMETRIC COEFFICIENTS EXCEEDED");
    }
}

}  // namespace

CompiledScheme buildSolverVectors(const Scheme& scheme) {
    CompiledScheme compiled;
    addSpecies(compiled, scheme.species);
    addAbstractors(compiled, scheme);
    for (const REACVEC& reaction : scheme.REACTAB) addReaction(compiled, reaction, scheme);
    return compiled;
}

}  // namespace preprocessor
