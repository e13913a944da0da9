// Reaction tables for the gas-phase work arrays.
#include "support/reaction_tables.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "scheme_file/scheme_file.h"

namespace support {
namespace {

constexpr int slotsPerReaction = 6;
constexpr int arrheniusParameters = 3;
constexpr int landauTellerParameters = 2;
constexpr int falloffParameters = 8;

/// The tables as they will be appended, one vector each.
struct Tables {
    std::vector<int> ICOEF, KSLOT, IFREV;
    std::vector<double> ARRPAR;
    std::vector<int> IRVP;
    std::vector<double> RVPAR;
    std::vector<int> ILTF, ILTR;
    std::vector<double> LTFPAR, LTRPAR;
    std::vector<int> IRC;
    std::vector<double> RCOEF;
    std::vector<int> IOTR, KOTR;
    std::vector<int> IEVF, IITF;
    std::vector<double> EVFPAR, ITFPAR;
    std::vector<int> ITB, NTBSP, KTBSP;
    std::vector<double> TBEFF;
    std::vector<int> IFO, IFOFRM, KFOCOL;
    std::vector<double> FOPAR;
    std::vector<int> IORDR, KORDR;
    std::vector<double> ORDR;
    std::vector<int> IWL, IEXC;
    std::vector<double> WL, PEXC;
};

bool isWhole(double value) {
    return value == std::round(value);
}

/// The dimension of a list's columns: the longest entry, and at least 1.
template <typename Entries>
int widest(std::span<const ReactionLine> reactions, Entries entries) {
    std::size_t width = 1;
    for (const ReactionLine& reaction : reactions) {
        if (const auto* list = entries(reaction)) width = std::max(width, list->size());
    }
    return static_cast<int>(width);
}

template <typename Value>
void appendPadded(std::vector<Value>& table, const std::vector<Value>& values, int width) {
    if (std::ssize(values) > width) throw std::invalid_argument("a column is too long");
    table.insert(table.end(), values.begin(), values.end());
    table.insert(table.end(), width - values.size(), Value{});
}

void addSlots(const ReactionLine& reaction, int I, Tables& t) {
    if (reaction.reactants.size() > 3 || reaction.products.size() > 3 ||
        reaction.reactants.empty() || reaction.products.empty()) {
        throw std::invalid_argument("a reaction needs one to three species on each side");
    }
    bool real = reaction.realCoefficients;
    for (const auto* side : {&reaction.reactants, &reaction.products}) {
        for (const auto& term : *side) real = real || !isWhole(term.coefficient);
    }
    std::vector<int> coefficients, species;
    std::vector<double> realCoefficients;
    for (const auto& [side, sign] : {std::pair{&reaction.reactants, -1}, {&reaction.products, 1}}) {
        for (std::size_t n = 0; n < 3; ++n) {
            const bool used = n < side->size();
            const double coefficient = used ? sign * (*side)[n].coefficient : 0;
            species.push_back(used ? (*side)[n].species : 0);
            coefficients.push_back(real ? 0 : static_cast<int>(coefficient));
            realCoefficients.push_back(coefficient);
        }
    }
    t.ICOEF.insert(t.ICOEF.end(), coefficients.begin(), coefficients.end());
    t.KSLOT.insert(t.KSLOT.end(), species.begin(), species.end());
    const int used = static_cast<int>(reaction.reactants.size() + reaction.products.size());
    t.IFREV.push_back(reaction.reversible ? used : -used);
    if (real) {
        t.IRC.push_back(I);
        t.RCOEF.insert(t.RCOEF.end(), realCoefficients.begin(), realCoefficients.end());
    }
}

void addKinds(const ReactionLine& reaction, int I, const gas::Pointers& p, Tables& t) {
    const auto& [A, b, E] = reaction.rate;
    t.ARRPAR.insert(t.ARRPAR.end(), {A, b, E, reaction.perturbation});
    if (reaction.reverse) {
        t.IRVP.push_back(I);
        t.RVPAR.insert(t.RVPAR.end(),
                       {reaction.reverse->A, reaction.reverse->b, reaction.reverse->E, 0.0});
    }
    if (reaction.landauTeller) {
        t.ILTF.push_back(I);
        t.LTFPAR.insert(t.LTFPAR.end(), reaction.landauTeller->begin(),
                        reaction.landauTeller->end());
    }
    if (reaction.reverseLandauTeller) {
        t.ILTR.push_back(I);
        t.LTRPAR.insert(t.LTRPAR.end(), reaction.reverseLandauTeller->begin(),
                        reaction.reverseLandauTeller->end());
    }
    if (reaction.electronImpact) {
        t.IOTR.push_back(I);
        t.KOTR.push_back(*reaction.electronImpact);
    }
    if (reaction.logFit) {
        t.IEVF.push_back(I);
        appendPadded(t.EVFPAR, *reaction.logFit, p.NUM_LOGFIT_PARAMS);
    }
    if (reaction.inverseTemperatureFit) {
        t.IITF.push_back(I);
        appendPadded(t.ITFPAR, *reaction.inverseTemperatureFit, p.NUM_FIT1_PARAMS);
    }

    std::optional<std::vector<std::pair<int, double>>> thirdBody = reaction.thirdBody;
    if (reaction.falloff) {
        t.IFO.push_back(I);
        t.IFOFRM.push_back(reaction.falloff->form);
        t.KFOCOL.push_back(reaction.falloff->collider);
        appendPadded(t.FOPAR, reaction.falloff->parameters, p.NUM_FALLOFF_PARAMS);
        if (reaction.falloff->collider == 0 && !thirdBody) thirdBody.emplace();
    }
    if (thirdBody) {
        t.ITB.push_back(I);
        t.NTBSP.push_back(static_cast<int>(thirdBody->size()));
        std::vector<int> species;
        std::vector<double> efficiencies;
        for (const auto& [k, efficiency] : *thirdBody) {
            species.push_back(k);
            efficiencies.push_back(efficiency);
        }
        appendPadded(t.KTBSP, species, p.MAX_THIRD_BODIES);
        appendPadded(t.TBEFF, efficiencies, p.MAX_THIRD_BODIES);
    }
    if (reaction.orders) {
        t.IORDR.push_back(I);
        std::vector<int> species;
        std::vector<double> orders;
        for (const auto& [k, order] : *reaction.orders) {
            species.push_back(k);
            orders.push_back(order);
        }
        appendPadded(t.KORDR, species, p.MAX_ORDER_SPECIES);
        appendPadded(t.ORDR, orders, p.MAX_ORDER_SPECIES);
    }
    if (reaction.wavelength) {
        t.IWL.push_back(I);
        t.WL.push_back(*reaction.wavelength);
    }
    if (reaction.energyLoss) {
        t.IEXC.push_back(I);
        t.PEXC.push_back(*reaction.energyLoss);
    }
}

template <typename Value>
int append(std::vector<Value>& array, const std::vector<Value>& table) {
    const int offset = static_cast<int>(array.size()) + 1;
    array.insert(array.end(), table.begin(), table.end());
    return offset;
}

}  // namespace

void appendReactions(std::span<const ReactionLine> reactions, gas::WorkArrays& work) {
    gas::Pointers& p = gas::CKPTRS;
    if (p.NUM_REACTIONS != std::ssize(reactions)) {
        throw std::invalid_argument("CKINIT laid out another number of reactions");
    }
    p.MAX_SPECIES_PER_REACTION = slotsPerReaction;
    p.NUM_ARRHENIUS_PARAMS = arrheniusParameters;
    p.NUM_LT_PARAMS = landauTellerParameters;
    p.NUM_FALLOFF_PARAMS = falloffParameters;
    p.MAX_THIRD_BODIES = widest(
        reactions, [](const ReactionLine& r) { return r.thirdBody ? &*r.thirdBody : nullptr; });
    p.NUM_LOGFIT_PARAMS =
        widest(reactions, [](const ReactionLine& r) { return r.logFit ? &*r.logFit : nullptr; });
    p.NUM_FIT1_PARAMS = widest(reactions, [](const ReactionLine& r) {
        return r.inverseTemperatureFit ? &*r.inverseTemperatureFit : nullptr;
    });
    p.MAX_ORDER_SPECIES =
        widest(reactions, [](const ReactionLine& r) { return r.orders ? &*r.orders : nullptr; });

    Tables t;
    for (int I = 1; I <= std::ssize(reactions); ++I) {
        addSlots(reactions[I - 1], I, t);
        addKinds(reactions[I - 1], I, p, t);
    }

    auto& ints = work.ICKWRK;
    auto& reals = work.RCKWRK;
    p.OFF_STOICH_COEFFS = append(ints, t.ICOEF);
    p.OFF_STOICH_SPECIES = append(ints, t.KSLOT);
    p.OFF_REACTION_SPECIES_COUNT = append(ints, t.IFREV);
    p.OFF_ARRHENIUS = append(reals, t.ARRPAR);
    p.NUM_REVPAR_REACTIONS = static_cast<int>(t.IRVP.size());
    p.OFF_REVPAR_REACTIONS = append(ints, t.IRVP);
    p.OFF_REVPAR_PARAMS = append(reals, t.RVPAR);
    p.NUM_LT_REACTIONS = static_cast<int>(t.ILTF.size());
    p.OFF_LT_REACTIONS = append(ints, t.ILTF);
    p.OFF_LT_PARAMS = append(reals, t.LTFPAR);
    p.NUM_REVLT_REACTIONS = static_cast<int>(t.ILTR.size());
    p.OFF_REVLT_REACTIONS = append(ints, t.ILTR);
    p.OFF_REVLT_PARAMS = append(reals, t.LTRPAR);
    p.NUM_REALCOEF_REACTIONS = static_cast<int>(t.IRC.size());
    p.OFF_REALCOEF_REACTIONS = append(ints, t.IRC);
    p.OFF_REALCOEFS = append(reals, t.RCOEF);
    p.NUM_EIMPACT_REACTIONS = static_cast<int>(t.IOTR.size());
    p.OFF_EIMPACT_REACTIONS = append(ints, t.IOTR);
    p.OFF_EIMPACT_TDEP = append(ints, t.KOTR);
    p.NUM_LOGFIT_REACTIONS = static_cast<int>(t.IEVF.size());
    p.OFF_LOGFIT_REACTIONS = append(ints, t.IEVF);
    p.OFF_LOGFIT_PARAMS = append(reals, t.EVFPAR);
    p.NUM_FIT1_REACTIONS = static_cast<int>(t.IITF.size());
    p.OFF_FIT1_REACTIONS = append(ints, t.IITF);
    p.OFF_FIT1_PARAMS = append(reals, t.ITFPAR);
    p.NUM_THIRDBODY_REACTIONS = static_cast<int>(t.ITB.size());
    p.OFF_THIRDBODY_REACTIONS = append(ints, t.ITB);
    p.OFF_THIRDBODY_COUNT = append(ints, t.NTBSP);
    p.OFF_THIRDBODY_SPECIES = append(ints, t.KTBSP);
    p.OFF_THIRDBODY_EFFS = append(reals, t.TBEFF);
    p.NUM_FALLOFF_REACTIONS = static_cast<int>(t.IFO.size());
    p.OFF_FALLOFF_REACTIONS = append(ints, t.IFO);
    p.OFF_FALLOFF_TYPE = append(ints, t.IFOFRM);
    p.OFF_FALLOFF_SPECIES = append(ints, t.KFOCOL);
    p.OFF_FALLOFF_PARAMS = append(reals, t.FOPAR);
    p.NUM_ORDER_REACTIONS = static_cast<int>(t.IORDR.size());
    p.OFF_ORDER_REACTIONS = append(ints, t.IORDR);
    p.OFF_ORDER_SPECIES = append(ints, t.KORDR);
    p.OFF_ORDERS = append(reals, t.ORDR);
    p.NUM_WAVELENGTH_REACTIONS = static_cast<int>(t.IWL.size());
    p.OFF_WAVELENGTH_REACTIONS = append(ints, t.IWL);
    p.OFF_WAVELENGTHS = append(reals, t.WL);
    p.NUM_EXCITATION_REACTIONS = static_cast<int>(t.IEXC.size());
    p.OFF_EXCITATION_REACTIONS = append(ints, t.IEXC);
    p.OFF_EXCITATION_LOSS = append(reals, t.PEXC);
}

gas::WorkArrays workArraysOf(std::span<const gas::Species> species,
                             std::span<const ReactionLine> reactions) {
    gas::WorkArrays work =
        gas::CKINIT(static_cast<int>(species.size()), static_cast<int>(reactions.size()));
    for (std::size_t k = 0; k < species.size(); ++k) {
        gas::storeSpecies(static_cast<int>(k) + 1, species[k], work);
    }
    appendReactions(reactions, work);
    return work;
}

namespace {

using scheme_file::CompiledScheme;
using scheme_file::FalloffType;

/// The flame's species: fits from 300 K to 4000 K about the middle temperature, THIRD massless.
gas::Species speciesOf(const CompiledScheme& scheme, int k) {
    const scheme_file::Species& source = scheme.species[k];
    gas::Species species{.name = source.name,
                         .molarMass = k == scheme.ITHIRD ? 0.0 : source.WT,
                         .fitTemperatures = {300, source.TMID, 4000}};
    std::copy_n(source.A.begin(), 7, species.upperFit.begin());
    std::copy_n(source.A.begin() + 7, 7, species.lowerFit.begin());
    return species;
}

/// One side of a reaction: its species with summed coefficients, and how many concentration
/// factors each gives the solver's rate, one per entry.
struct Side {
    std::vector<ReactionLine::Term> terms;
    std::vector<int> factors;
    bool thirdBody = false;
    int entries = 0;  ///< Of real species.

    void add(const scheme_file::Entry& entry, const CompiledScheme& scheme) {
        if (entry.KNU == scheme.ITHIRD) {
            thirdBody = true;
            return;
        }
        ++entries;
        const int k = entry.KNU + 1;
        const auto same = std::ranges::find(terms, k, &ReactionLine::Term::species);
        if (same == terms.end()) {
            terms.push_back({k, std::abs(entry.NU)});
            factors.push_back(1);
        } else {
            same->coefficient += std::abs(entry.NU);
            ++factors[same - terms.begin()];
        }
    }

    /// Whether a rate with the coefficients as orders is the solver's rate.
    bool ordersAreCoefficients() const {
        for (std::size_t n = 0; n < terms.size(); ++n) {
            if (terms[n].coefficient != factors[n]) return false;
        }
        return true;
    }
};

ReactionLine::Arrhenius inCgs(const scheme_file::Arrhenius& rate, int order) {
    constexpr double cm3PerLitre = 1000;
    return {rate.A * std::pow(cm3PerLitre, order - 1), rate.n, rate.E / scheme_file::gasConstant};
}

void addFalloff(const scheme_file::Falloff& falloff, const scheme_file::Reaction& reaction,
                int order, ReactionLine& line) {
    const auto efficiencies = falloff.efficiencies();
    if (falloff.type == FalloffType::none) {
        if (falloff.hasSpecificCollider())
            throw std::runtime_error("no form for " + reaction.REACTXT);
        line.thirdBody.emplace();
        for (const auto& [KTB, EFF] : efficiencies) line.thirdBody->push_back({KTB + 1, EFF});
        return;
    }
    ReactionLine::Falloff form;
    const auto [a, b, c, d, e] = falloff.FPAR;
    switch (falloff.type) {
        case FalloffType::lindemann: form.form = 1; break;
        case FalloffType::troe: form.form = d != 0 ? 4 : 3; break;
        case FalloffType::sri: form.form = 2; break;
        default: throw std::runtime_error("no form for the fall-off of " + reaction.REACTXT);
    }
    const ReactionLine::Arrhenius low = inCgs({reaction.AR, reaction.BR, reaction.ER}, order + 1);
    form.parameters = {low.A, low.b, low.E};
    if (falloff.type == FalloffType::troe)
        form.parameters.insert(form.parameters.end(), {a, b, c, d});
    if (falloff.type == FalloffType::sri)
        form.parameters.insert(form.parameters.end(), {a, b, c, d, e});
    line.rate = inCgs(falloff.high, order);
    if (falloff.hasSpecificCollider()) {
        if (efficiencies.size() != 1 || efficiencies[0].EFF != 1) {
            throw std::runtime_error("no form for the colliders of " + reaction.REACTXT);
        }
        form.collider = efficiencies[0].KTB + 1;
    } else {
        line.thirdBody.emplace();
        for (const auto& [KTB, EFF] : efficiencies) line.thirdBody->push_back({KTB + 1, EFF});
    }
    line.falloff = form;
}

ReactionLine lineOf(const CompiledScheme& scheme, const scheme_file::Reaction& reaction) {
    if (reaction.IABS != scheme_file::noIndex) {
        throw std::runtime_error("no form for the template " + reaction.REACTXT);
    }
    Side reactants, products;
    for (const auto& entry : scheme.reactantsOf(reaction)) reactants.add(entry, scheme);
    for (const auto& entry : scheme.productsOf(reaction)) products.add(entry, scheme);
    if (reactants.terms.size() > 3 || products.terms.size() > 3) {
        throw std::runtime_error("more than three species on a side of " + reaction.REACTXT);
    }
    ReactionLine line{
        .reactants = reactants.terms, .products = products.terms, .reversible = reaction.IREV};
    const bool falls = reaction.IFALL != scheme_file::noIndex &&
                       scheme.falloffs[reaction.IFALL].type != FalloffType::none;
    const int order = reactants.entries + (reactants.thirdBody && !falls ? 1 : 0);
    line.rate = inCgs({reaction.AR, reaction.BR, reaction.ER}, order);
    if (reaction.IFALL != scheme_file::noIndex) {
        addFalloff(scheme.falloffs[reaction.IFALL], reaction, order, line);
    } else if (reactants.thirdBody) {
        line.thirdBody.emplace();
    }

    // The solver's rate has one concentration factor per entry, whatever its coefficient.
    if (!reactants.ordersAreCoefficients() || !products.ordersAreCoefficients()) {
        line.orders.emplace();
        for (std::size_t n = 0; n < reactants.terms.size(); ++n) {
            line.orders->push_back({-reactants.terms[n].species, double(reactants.factors[n])});
        }
        for (std::size_t n = 0; n < products.terms.size() && reaction.IREV; ++n) {
            line.orders->push_back({products.terms[n].species, double(products.factors[n])});
        }
    }
    return line;
}

}  // namespace

gas::WorkArrays workArraysOf(const CompiledScheme& scheme) {
    std::vector<gas::Species> species;
    for (int k = 0; k < scheme.NS(); ++k) species.push_back(speciesOf(scheme, k));
    std::vector<ReactionLine> reactions;
    for (const auto& reaction : scheme.reactions) reactions.push_back(lineOf(scheme, reaction));
    return workArraysOf(species, reactions);
}

gas::WorkArrays loadCompiledScheme(const std::string& path) {
    return workArraysOf(scheme_file::readSchemeFile(path));
}

}  // namespace support
