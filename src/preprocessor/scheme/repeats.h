// Adds statements to the scheme: a new one is stored, an identical repeat is dropped, and a repeat
// with other data is recorded as a double for the user to decide on.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "preprocessor/scheme/scheme.h"

namespace preprocessor {

/// Appends a reaction without any search; its `number` becomes its row.
void storeReaction(Scheme& scheme, REACVEC reaction);

void addAbstractor(Scheme& scheme, Abstractor abstractor);
void addCorrection(Scheme& scheme, const Correction& correction);

/// Finds the first stored reaction with the same sets of reactants and products, or, if either
/// reaction is reversible, with the two sets exchanged.
class RepeatSearch {
public:
    /// Stores `reaction`, drops it, or records it as a double.
    void add(Scheme& scheme, REACVEC reaction);

private:
    struct FirstRows {
        std::size_t any = 0;
        std::optional<std::size_t> reversible;
    };

    void catchUpWith(const std::vector<REACVEC>& stored);
    std::optional<std::size_t> firstMatch(const REACVEC& reaction) const;

    std::unordered_map<std::u16string, FirstRows> rowsBySides_;
    std::size_t indexedRows_ = 0;
};

}  // namespace preprocessor
