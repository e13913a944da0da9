// Exports the scheme as six list-directed tables (.orv). They leave THIRD out of the species, and
// number the generated abstractions before the other reactions.
#include <fmt/core.h>

#include <algorithm>
#include <map>

#include "preprocessor/output/equation_text.h"
#include "preprocessor/output/outputs.h"
#include "records/text.h"

namespace preprocessor {

namespace {

using records::padded;
using records::TextFile;
using scheme_file::CompiledScheme;
using scheme_file::noIndex;

/// One coefficient of the stoichiometric matrix; both numbers count from 1.
struct Coefficient {
    int species = 0;
    int reaction = 0;
    double value = 0;
};

int numberWithoutThirdBody(const CompiledScheme& scheme, int index) {
    return index < scheme.ITHIRD ? index + 1 : index;
}

void sortBySpecies(std::vector<Coefficient>& coefficients) {
    std::ranges::stable_sort(coefficients, {}, &Coefficient::species);
}

std::vector<Coefficient> generatedCoefficients(const Compilation& result) {
    const CompiledScheme& scheme = result.compiled;
    std::vector<Coefficient> coefficients;
    int number = 0;
    const auto add = [&](int index, double NU) {
        if (index == scheme.ITHIRD) return;
        coefficients.push_back({numberWithoutThirdBody(scheme, index), number, NU});
    };
    for (const auto& [position, generated] : result.templates) {
        const auto& abstraction = scheme.reactions[position];
        const Entry& generic = scheme.reactantsOf(abstraction).front();
        const Entry& donor = scheme.reactantsOf(abstraction).back();
        for (const GeneratedReaction& reaction : generated) {
            if (reaction.OVR != 0) continue;
            ++number;
            add(donor.KNU, donor.NU);
            add(reaction.abstractor, generic.NU);
            const int partner = scheme.species[reaction.abstractor].IRH;
            for (const auto& [NU, KNU] : scheme.productsOf(abstraction)) {
                add(KNU == scheme.IGENRH() ? partner : KNU, NU);
            }
        }
    }
    return coefficients;
}

/// Species by species; a species has one coefficient for each side that it stands on.
std::vector<Coefficient> explicitCoefficients(const Compilation& result) {
    const CompiledScheme& scheme = result.compiled;
    std::vector<Coefficient> coefficients;
    int number = result.TOTAL2();
    const auto addSide = [&](std::span<const Entry> side) {
        std::map<int, double> sums;
        for (const auto& [NU, KNU] : side) sums[KNU] += NU;
        for (const auto& [index, sum] : sums) {
            if (index == scheme.ITHIRD || sum == 0) continue;
            coefficients.push_back({numberWithoutThirdBody(scheme, index), number, sum});
        }
    };
    for (const auto& reaction : scheme.reactions) {
        if (reaction.IABS != noIndex) continue;
        ++number;
        addSide(scheme.reactantsOf(reaction));
        addSide(scheme.productsOf(reaction));
    }
    sortBySpecies(coefficients);
    return coefficients;
}

void writeStoichiometry(const Compilation& result) {
    std::vector<Coefficient> coefficients = generatedCoefficients(result);
    std::ranges::copy(explicitCoefficients(result), std::back_inserter(coefficients));
    const auto writeAll = [&](TextFile& out) {
        for (const auto& [species, reaction, value] : coefficients)
            out.list(species, reaction, value);
        out.close();
    };
    TextFile unsorted(result.work.outputName("coefstec_old.orv"));
    writeAll(unsorted);

    sortBySpecies(coefficients);
    TextFile sorted("stoichiometry.orv");
    sorted.list(result.compiled.NS() - 1, result.TOTAL1() + result.TOTAL2());
    writeAll(sorted);
}

void writeOverview(const Compilation& result) {
    const CompiledScheme& scheme = result.compiled;
    TextFile out(result.work.outputName("schema.orv"));
    out.list(scheme.NR());
    for (const auto& reaction : scheme.reactions) {
        out.list(padded(reaction.REACTXT, scheme_file::textWidth));
    }
    out.list(scheme.NS(), scheme.IRAD1() + 1, scheme.NS(), scheme.IGENR() + 1, scheme.IGENRH() + 1,
             scheme.ITHIRD + 1);
    out.list(scheme.falloffs.size(), scheme.templates.size(), scheme.NABS, scheme.entries.size(),
             scheme.extraOutput);
    std::vector<std::string> names;
    std::vector<int> lengths;
    for (const auto& species : scheme.species) {
        names.push_back(fmt::format("{:14} ", species.name));
        lengths.push_back(species.NAMELEN);
    }
    out.list(names);
    out.list(lengths);
    out.close();
}

void writeGeneratedReactions(TextFile& out, const Compilation& result) {
    for (const auto& [position, generated] : result.templates) {
        for (const auto& [abstractor, estimate, rate, OVR] : generated) {
            if (OVR != 0) continue;
            const int partner = result.compiled.species[abstractor].IRH;
            out.line(generatedEquation(result.source.REACTAB[position], result.species[abstractor],
                                       result.species[partner], ">", result.source.species,
                                       &Species::name));
            out.list(0, 0, 0);
            out.list(rate.A, rate.n, rate.E);
        }
    }
}

void writeExplicitReaction(TextFile& out, const CompiledScheme& scheme,
                           const scheme_file::Reaction& reaction) {
    const bool hasFalloff = reaction.IFALL != noIndex;
    const Falloff falloff = hasFalloff ? scheme.falloffs[reaction.IFALL] : Falloff();
    const bool hasThirdBody = hasFalloff || std::ranges::count(scheme.entriesOf(reaction),
                                                               scheme.ITHIRD, &Entry::KNU) > 0;
    const int kind = hasThirdBody ? static_cast<int>(falloff.type) + 1 : 0;

    out.line(padded(reaction.REACTXT, scheme_file::textWidth));
    out.list(reaction.IREV, kind, falloff.efficiencyCount);
    if (falloff.efficiencyCount > 0) {
        auto line = out.listRecord();
        for (const auto& [collider, efficiency] : falloff.efficiencies()) {
            line << numberWithoutThirdBody(scheme, collider) << efficiency;
        }
    }
    out.list(reaction.AR, reaction.BR, reaction.ER);
    if (falloff.type != FalloffType::none) {
        out.list(falloff.high.A, falloff.high.n, falloff.high.E);
        out.list(falloff.FPAR);
    }
}

void writeReactions(const Compilation& result) {
    TextFile out("reactions.orv");
    writeGeneratedReactions(out, result);
    for (const auto& reaction : result.compiled.reactions) {
        if (reaction.IABS == noIndex) writeExplicitReaction(out, result.compiled, reaction);
    }
    out.close();
}

void writeSpecies(const CompiledScheme& scheme) {
    TextFile thermo("termo.orv");
    TextFile names("names.orv");
    for (int index = 0; index < scheme.NS(); ++index) {
        if (index == scheme.ITHIRD) continue;
        const auto& species = scheme.species[index];
        const std::string name = padded(species.name, scheme_file::nameWidth);
        thermo.list(name, species.WT);
        thermo.list(species.A);
        thermo.list(300.0, species.TMID, 3000.0);
        names.line(name);
    }
    names.put("END");
    thermo.close();
    names.close();
}

}  // namespace

void writeTables(const Compilation& result) {
    writeOverview(result);
    writeStoichiometry(result);
    writeReactions(result);
    writeSpecies(result.compiled);
}

}  // namespace preprocessor
