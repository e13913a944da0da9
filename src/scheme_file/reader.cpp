// Reads the binary kinetic file. The file has no checksum, so everything that the solver relies
// on is checked here.
#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "records/fatal_error.h"
#include "records/floating_point.h"
#include "records/input_file.h"
#include "records/text.h"
#include "scheme_file/layout.h"
#include "scheme_file/scheme_file.h"

namespace scheme_file {

namespace {

void checkLimit(long long count, int limit, std::string_view what) {
    if (count > limit) {
        throw records::FatalError(fmt::format("Number of {} exceeds the Maximum allowed", what));
    }
}

/// The reading side of the layout.
class Reader {
public:
    explicit Reader(records::ByteReader bytes) : bytes_(std::move(bytes)) {}

    void require(bool sound, std::string_view what) const {
        if (!sound) {
            throw records::FatalError(
                fmt::format("File {} is corrupt: bad {}", bytes_.name(), what));
        }
    }

    void integer(int& value) { value = bytes_.integer(); }
    void flag(bool& value) {
        const int stored = bytes_.integer();
        require(stored == 0 || stored == 1, "flag");
        value = stored == 1;
    }
    void index(int& value) {
        const int stored = bytes_.integer();
        require(stored >= 0, "index");
        value = stored - 1;
    }
    void text(std::string& value, std::size_t width) {
        value = records::trimmedRight(bytes_.text(width));
    }

    void real(double& value) {
        value = bytes_.real();
        require(records::isFiniteByBits(value), "number");
    }
    void reals(std::span<double> values) {
        for (double& value : values) real(value);
    }
    template <typename Whole>
    void wholeReal(Whole& value, Whole largest) {
        double stored = 0;
        real(stored);
        require(stored >= 0 && stored <= static_cast<int>(largest), "fall-off data");
        value = static_cast<Whole>(static_cast<int>(stored));
    }
    void unusedReals(int count) { bytes_.reals(count); }

    void makeRoom(CompiledScheme& scheme, int NR) const {
        checkLimit(NR, 15000, "Reactions");
        require(NR >= 0, "counts");
        scheme.reactions.resize(NR);
    }

    void makeRoom(CompiledScheme& scheme, const layout::Counts& n) const {
        checkLimit(n.NS, 1500, "Species");
        checkLimit(n.ITHIRD, 1200, "Molecules");
        checkLimit(static_cast<long long>(n.NS) - n.ITHIRD, 300, "Radicals");
        checkLimit(n.NST, 90000, "Stoichiometric Coefficients");
        checkLimit(n.NFALL, 100, "Fall-off Reactions");
        checkLimit(n.NABSR, 250, "H-abstraction Reactions");
        require(n.ITHIRD >= 1 && n.ITHIRD <= n.NS, "counts");
        require(std::min({n.NST, n.NFALL, n.NABSR, n.NABS}) >= 0, "counts");

        scheme.species.resize(n.NS);
        scheme.ITHIRD = n.ITHIRD - 1;
        scheme.NABS = n.NABS;
        scheme.entries.resize(n.NST);
        scheme.falloffs.resize(n.NFALL);
        scheme.templates.resize(n.NABSR);
        for (auto& abstraction : scheme.templates) {
            abstraction.AH = abstraction.EH = std::vector<double>(n.NS);
        }
        require(n == layout::countsOf(scheme), "counts");
    }

    /// A file that ends before or inside the first optional record has none.
    bool hasAlternativeSet(CompiledScheme& scheme) const {
        const auto recordSize = sizeof(double) * scheme.templates.size() * scheme.species.size();
        scheme.IDENTE = recordSize > 0 && bytes_.remaining() >= recordSize;
        if (!scheme.IDENTE) return false;
        for (auto& abstraction : scheme.templates) {
            abstraction.AH2 = abstraction.EH2 = std::vector<double>(scheme.NS());
        }
        return true;
    }

private:
    records::ByteReader bytes_;
};

bool isSpecies(const CompiledScheme& scheme, int index) {
    return index >= 0 && index < scheme.NS();
}

void checkAbstractors(const Reader& file, const CompiledScheme& scheme) {
    for (const Species& species : scheme.species) {
        file.require(isSpecies(scheme, species.IRH) || (species.IRH == noIndex && !species.IABSF),
                     "abstracting species");
    }
}

void checkFalloffs(const Reader& file, const CompiledScheme& scheme) {
    for (const Falloff& falloff : scheme.falloffs) {
        for (int slot = 0; slot < maxEfficiencies; ++slot) {
            const int collider = falloff.slots[slot].KTB;
            const bool unused = slot >= falloff.efficiencyCount && collider == noIndex;
            file.require(unused || isSpecies(scheme, collider), "third-body species");
        }
    }
}

void locateEntries(const Reader& file, CompiledScheme& scheme) {
    int next = 0;
    for (Reaction& reaction : scheme.reactions) {
        file.require(reaction.NREAC >= 0 && reaction.NREAC <= reaction.NENT &&
                         reaction.NENT <= std::ssize(scheme.entries) - next,
                     "reaction size");
        reaction.firstEntry = next;
        next += reaction.NENT;
    }
    file.require(next == std::ssize(scheme.entries), "reaction size");
}

/// Fall-off data and templates each belong to one reaction, and stand in the reactions' order.
void checkOrdinals(const Reader& file, const CompiledScheme& scheme, int Reaction::*ordinal,
                   std::ptrdiff_t count) {
    int next = 0;
    for (const Reaction& reaction : scheme.reactions) {
        file.require(reaction.*ordinal == noIndex || reaction.*ordinal == next++, "ordinal");
    }
    file.require(next == count, "ordinal");
}

void checkEntries(const Reader& file, const CompiledScheme& scheme, const Reaction& reaction) {
    const bool isTemplate = reaction.IABS != noIndex;
    for (const Entry& entry : scheme.entriesOf(reaction)) {
        const bool isGeneric = entry.KNU == scheme.IGENR() || entry.KNU == scheme.IGENRH();
        file.require(isSpecies(scheme, entry.KNU) || (isTemplate && isGeneric), "species index");
    }
    if (!isTemplate) return;
    const auto reactants = scheme.reactantsOf(reaction);
    const auto donor = std::ranges::find_if(
        reactants, [&](const Entry& entry) { return entry.KNU != scheme.IGENR(); });
    file.require(donor != reactants.end() && isSpecies(scheme, donor->KNU), "abstraction template");
}

/// The pre-processor lets only balanced reactions pass, so this finds damaged coefficients,
/// species indices, atom counts and molar masses, on which an integration would crawl or go wrong.
void checkBalance(const Reader& file, const CompiledScheme& scheme, const Reaction& reaction) {
    constexpr double largest = 1e12;
    constexpr double atomTolerance = 0.1;
    constexpr double massTolerance = 5;  // g/mol; covers the hydrogen of RH.
    std::array<double, elementCount> change{};
    double massChange = 0;
    for (const auto& [NU, KNU] : scheme.entriesOf(reaction)) {
        file.require(std::abs(NU) <= largest, "coefficient");
        if (KNU == scheme.IGENRH()) change[hydrogen] += NU;
        if (!isSpecies(scheme, KNU) || KNU == scheme.ITHIRD) continue;
        file.require(std::abs(scheme.species[KNU].WT) <= largest, "molar mass");
        massChange += NU * scheme.species[KNU].WT;
        for (int element = 0; element < elementCount; ++element) {
            change[element] += NU * scheme.species[KNU].EL[element];
        }
    }
    const auto isLost = [](double atoms) { return std::abs(atoms) > atomTolerance; };
    if (std::ranges::any_of(change, isLost) || std::abs(massChange) > massTolerance) {
        file.require(false, "balance of " + reaction.REACTXT);
    }
}

}  // namespace

CompiledScheme readSchemeFile(const std::string& path) {
    auto bytes = records::ByteReader::open(path);
    if (!bytes) throw records::FatalError("Cannot read file " + path);
    Reader file(std::move(*bytes));
    CompiledScheme scheme;
    layout::wholeFile(file, scheme);

    checkAbstractors(file, scheme);
    checkFalloffs(file, scheme);
    locateEntries(file, scheme);
    checkOrdinals(file, scheme, &Reaction::IFALL, std::ssize(scheme.falloffs));
    checkOrdinals(file, scheme, &Reaction::IABS, std::ssize(scheme.templates));
    for (const Reaction& reaction : scheme.reactions) {
        checkEntries(file, scheme, reaction);
        checkBalance(file, scheme, reaction);
    }
    return scheme;
}

}  // namespace scheme_file
