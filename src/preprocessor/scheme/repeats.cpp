// Adds statements to the scheme: a new one is stored, an identical repeat is dropped, and a repeat
// with other data is recorded as a double for the user to decide on.
#include "preprocessor/scheme/repeats.h"

#include <fmt/core.h>

#include <algorithm>

#include "preprocessor/failure.h"

namespace preprocessor {

namespace {

/// The distinct slots of one side in ascending order, one per character. Coefficients do not enter.
std::u16string SPECKEY(std::span<const Entry> side) {
    std::u16string key;
    for (const Entry& entry : side) key += static_cast<char16_t>(entry.KNU);
    std::ranges::sort(key);
    key.erase(std::unique(key.begin(), key.end()), key.end());
    return key;
}

struct SideKeys {
    explicit SideKeys(const REACVEC& reaction)
        : LKEY(SPECKEY(reaction.reactants())), RKEY(SPECKEY(reaction.products())) {}

    std::u16string asWritten() const { return LKEY + u'\0' + RKEY; }
    std::u16string exchanged() const { return RKEY + u'\0' + LKEY; }

    std::u16string LKEY, RKEY;
};

/// Everything that sets a reaction's rate, with the numbers to eight significant digits.
std::string PKEY(const REACVEC& reaction) {
    std::string key = reaction.reversible ? "=" : ">";
    const auto append = [&](auto... values) {
        ((key += fmt::format("{:.7e} ", values + 0.0)), ...);  // The sum turns -0 into 0.
    };
    if (reaction.site) append(reaction.site->count, reaction.site->type);
    append(reaction.rate.factor, reaction.rate.log10A, reaction.rate.n, reaction.rate.E);
    if (!reaction.falloff) return key;

    Falloff falloff = *reaction.falloff;
    append(static_cast<int>(falloff.type), falloff.high.A, falloff.high.n, falloff.high.E);
    for (const double parameter : falloff.FPAR) append(parameter);
    std::ranges::sort(falloff.slots, {}, &scheme_file::Efficiency::KTB);
    for (const auto& slot : falloff.slots) append(slot.KTB, slot.EFF);
    return key;
}

/// Puts `repeat` at the end of the group of `stored`, which it opens if need be.
template <typename Statement>
void recordDouble(std::vector<Statement>& doubles, Statement& stored, Statement repeat, int limit,
                  std::string_view kind) {
    if (!stored.hasDoubles) {
        stored.hasDoubles = true;
        doubles.push_back(stored);
    }
    repeat.number = stored.number;
    const auto lastOfGroup = std::find_if(doubles.rbegin(), doubles.rend(), [&](const auto& row) {
        return row.number == stored.number;
    });
    doubles.insert(lastOfGroup.base(), std::move(repeat));
    if (std::ssize(doubles) > limit) {
        FATALERR(fmt::format("MAXIMUM NUMBER OF DOUBLE {} EXCEEDED", kind));
    }
}

template <typename Statement>
void store(std::vector<Statement>& table, Statement statement, int limit, std::string_view kind) {
    if (std::ssize(table) == limit) FATALERR(fmt::format("MAXIMUM NUMBER OF {} EXCEEDED", kind));
    statement.number = static_cast<int>(table.size()) + 1;
    table.push_back(std::move(statement));
}

}  // namespace

void storeReaction(Scheme& scheme, REACVEC reaction) {
    store(scheme.REACTAB, std::move(reaction), maxReactions, "REACTIONS");
}

void addAbstractor(Scheme& scheme, Abstractor abstractor) {
    constexpr std::string_view kind = "ABSTRACTING SPECIES";
    const auto stored = std::ranges::find(scheme.ABSTAB, abstractor.radical, &Abstractor::radical);
    if (stored == scheme.ABSTAB.end()) {
        store(scheme.ABSTAB, abstractor, maxAbstractors, kind);
    } else if (stored->log10A != abstractor.log10A || stored->E != abstractor.E) {
        recordDouble(scheme.DUPABS, *stored, abstractor, maxOtherDoubles, kind);
    }
}

void addCorrection(Scheme& scheme, const Correction& correction) {
    constexpr std::string_view kind = "HYDROGEN TYPES";
    const auto stored = std::ranges::find(scheme.CORRTAB, correction.number, &Correction::number);
    if (stored == scheme.CORRTAB.end()) {
        store(scheme.CORRTAB, correction, maxHydrogenTypes, kind);
    } else if (stored->HFAC != correction.HFAC || stored->HEN != correction.HEN) {
        recordDouble(scheme.DUPCORR, *stored, correction, maxOtherDoubles, kind);
    }
}

void RepeatSearch::add(Scheme& scheme, REACVEC reaction) {
    catchUpWith(scheme.REACTAB);
    const auto match = firstMatch(reaction);
    if (!match) {
        storeReaction(scheme, std::move(reaction));
        return;
    }
    REACVEC& stored = scheme.REACTAB[*match];
    if (PKEY(stored) == PKEY(reaction)) return;
    reaction.duplicateOf = stored.number;
    recordDouble(scheme.DUPTAB, stored, std::move(reaction), maxReactionDoubles, "REACTIONS");
}

void RepeatSearch::catchUpWith(const std::vector<REACVEC>& stored) {
    for (; indexedRows_ < stored.size(); ++indexedRows_) {
        const REACVEC& reaction = stored[indexedRows_];
        const auto key = SideKeys(reaction).asWritten();
        FirstRows& rows = rowsBySides_.try_emplace(key, FirstRows{indexedRows_, {}}).first->second;
        if (reaction.reversible && !rows.reversible) rows.reversible = indexedRows_;
    }
}

std::optional<std::size_t> RepeatSearch::firstMatch(const REACVEC& reaction) const {
    const SideKeys keys(reaction);
    std::optional<std::size_t> match;
    const auto opposite = rowsBySides_.find(keys.exchanged());
    if (opposite != rowsBySides_.end()) {
        match = reaction.reversible ? opposite->second.any : opposite->second.reversible;
    }
    const auto same = rowsBySides_.find(keys.asWritten());
    if (same != rowsBySides_.end() && (!match || same->second.any < *match)) {
        match = same->second.any;
    }
    return match;
}

}  // namespace preprocessor
