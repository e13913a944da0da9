// Reactions, abstractors and corrections as the scheme dump holds them: rows of reals.
#include "preprocessor/doubles/dump_rows.h"

#include <algorithm>

#include "preprocessor/failure.h"

namespace preprocessor {

namespace {

/// The columns of a reaction's row; a list takes the columns up to the next name.
namespace column {
enum : std::size_t {
    number,
    file,
    entryCount,
    reactantCount,
    radicalChange,
    radicalReactants,
    reversible,
    duplicateOf,
    factor,  // In a template, a copy of hydrogenCount,
    log10A,  // and of hydrogenType.
    n,
    E,
    hasFalloff,
    falloffType,
    efficiencyCount,
    highA,
    highN,
    highE,
    functionValues,
    isTemplate = 23,
    hydrogenCount,
    hydrogenType,
    donor,
    formedSpecies,
    hasDoubles,
    coefficients,
    slots = coefficients + maxEntries,
    efficiencies = slots + maxEntries,
    colliders = efficiencies + scheme_file::maxEfficiencies
};
}  // namespace column

/// A count, an ordinal or a slot. The default bound is merely one that none of them reaches.
int whole(double value, int largest = maxReactions) {
    requireSoundDump(value >= 0 && value <= largest);
    return static_cast<int>(value);
}

Origin originOf(double number, double file, double hasDoubles) {
    return {whole(number), whole(file), hasDoubles != 0};
}

void putFalloff(const Falloff& falloff, ReactionRow& row) {
    row[column::hasFalloff] = 1;
    row[column::falloffType] = static_cast<int>(falloff.type);
    row[column::efficiencyCount] = falloff.efficiencyCount;
    row[column::highA] = falloff.high.A;
    row[column::highN] = falloff.high.n;
    row[column::highE] = falloff.high.E;
    std::ranges::copy(falloff.FPAR, &row[column::functionValues]);
    for (int slot = 0; slot < scheme_file::maxEfficiencies; ++slot) {
        row[column::efficiencies + slot] = falloff.slots[slot].EFF;
        if (slot < falloff.efficiencyCount) row[column::colliders + slot] = falloff.slots[slot].KTB;
    }
}

Falloff falloffOf(const ReactionRow& row) {
    constexpr int lastType = static_cast<int>(FalloffType::chemicallyActivated);
    Falloff falloff;
    falloff.type = static_cast<FalloffType>(whole(row[column::falloffType], lastType));
    falloff.efficiencyCount = whole(row[column::efficiencyCount], scheme_file::maxEfficiencies);
    falloff.high = {row[column::highA], row[column::highN], row[column::highE]};
    std::copy_n(&row[column::functionValues], falloff.FPAR.size(), falloff.FPAR.begin());
    for (int slot = 0; slot < scheme_file::maxEfficiencies; ++slot) {
        falloff.slots[slot].EFF = row[column::efficiencies + slot];
        if (slot < falloff.efficiencyCount) {
            falloff.slots[slot].KTB = whole(row[column::colliders + slot]);
        }
    }
    requireSoundDump(falloff.efficiencyCount > 0 || !falloff.hasSpecificCollider());
    return falloff;
}

void putTemplate(const REACVEC& reaction, ReactionRow& row) {
    row[column::isTemplate] = 1;
    row[column::factor] = row[column::hydrogenCount] = reaction.site->count;
    row[column::log10A] = row[column::hydrogenType] = reaction.site->type;
    row[column::donor] = donorOf(reaction);
    row[column::formedSpecies] = formedSpeciesOf(reaction).value_or(0);
}

}  // namespace

void requireSoundDump(bool sound) {
    if (!sound) FATALERR("THE .OBJ FILE IS CORRUPT");
}

ReactionRow toRow(const REACVEC& reaction) {
    ReactionRow row{};
    row[column::number] = reaction.duplicateOf == 0 ? reaction.number : 0;
    row[column::file] = reaction.file;
    row[column::hasDoubles] = reaction.hasDoubles ? 1 : 0;
    row[column::duplicateOf] = reaction.duplicateOf;
    row[column::entryCount] = static_cast<double>(reaction.entries.size());
    row[column::reactantCount] = reaction.reactantCount;
    row[column::radicalChange] = reaction.radicalChange;
    row[column::radicalReactants] = reaction.radicalReactants;
    row[column::reversible] = reaction.reversible ? 1 : 0;
    row[column::factor] = reaction.rate.factor;
    row[column::log10A] = reaction.rate.log10A;
    row[column::n] = reaction.rate.n;
    row[column::E] = reaction.rate.E;
    for (std::size_t entry = 0; entry < reaction.entries.size(); ++entry) {
        row[column::coefficients + entry] = reaction.entries[entry].NU;
        row[column::slots + entry] = reaction.entries[entry].KNU;
    }
    if (reaction.falloff) putFalloff(*reaction.falloff, row);
    if (reaction.site) putTemplate(reaction, row);
    return row;
}

void fromRow(const ReactionRow& row, REACVEC& reaction) {
    static_cast<Origin&>(reaction) = originOf(row[column::number] + row[column::duplicateOf],
                                              row[column::file], row[column::hasDoubles]);
    reaction.duplicateOf = whole(row[column::duplicateOf]);
    const int entryCount = whole(row[column::entryCount], maxEntries);
    for (int entry = 0; entry < entryCount; ++entry) {
        reaction.entries.push_back(
            {row[column::coefficients + entry], whole(row[column::slots + entry])});
    }
    reaction.reactantCount = whole(row[column::reactantCount], entryCount);
    reaction.radicalChange = row[column::radicalChange];
    reaction.radicalReactants = row[column::radicalReactants];
    reaction.reversible = row[column::reversible] != 0;
    if (row[column::hasFalloff] != 0) reaction.falloff = falloffOf(row);
    if (row[column::isTemplate] != 0) {
        reaction.site = {row[column::hydrogenCount], whole(row[column::hydrogenType])};
    } else {
        reaction.rate = {row[column::factor], row[column::log10A], row[column::n], row[column::E]};
    }
}

AbstractorRow toRow(const Abstractor& abstractor) {
    const auto real = [](int value) { return static_cast<double>(value); };
    return {real(abstractor.number),          real(abstractor.file), real(abstractor.radical),
            real(abstractor.molecule),        abstractor.log10A,     abstractor.E,
            abstractor.hasDoubles ? 1.0 : 0.0};
}

void fromRow(const AbstractorRow& row, Abstractor& abstractor) {
    const auto [number, file, radical, molecule, log10A, E, hasDoubles] = row;
    requireSoundDump(E >= 0);
    abstractor = {originOf(number, file, hasDoubles), whole(radical), whole(molecule), log10A, E};
}

CorrectionRow toRow(const Correction& correction) {
    return {static_cast<double>(correction.number), static_cast<double>(correction.file),
            correction.HFAC, correction.HEN, correction.hasDoubles ? 1.0 : 0.0};
}

void fromRow(const CorrectionRow& row, Correction& correction) {
    const auto [number, file, HFAC, HEN, hasDoubles] = row;
    correction = {originOf(number, file, hasDoubles), HFAC, HEN};
}

}  // namespace preprocessor
