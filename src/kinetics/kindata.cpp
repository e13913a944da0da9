// Loads the kinetic scheme for the solver.
#include "kinetics/kindata.h"

#include <algorithm>
#include <utility>

#include "kinetics/rate_plan.h"
#include "records/fatal_error.h"
#include "scheme_file/scheme_file.h"

namespace kinetics {

namespace {

/// Exchanges two species in every table and in every index that names one of them.
void exchangeSpecies(scheme_file::CompiledScheme& scheme, int first, int second) {
    const auto renumber = [=](int& k) { k = k == first ? second : k == second ? first : k; };
    std::swap(scheme.species[first], scheme.species[second]);
    renumber(scheme.ITHIRD);
    for (auto& species : scheme.species) renumber(species.IRH);
    for (auto& entry : scheme.entries) renumber(entry.KNU);
    for (auto& falloff : scheme.falloffs) {
        for (auto& slot : falloff.slots) renumber(slot.KTB);
    }
    for (auto& rates : scheme.templates) {
        for (auto* values : {&rates.AH, &rates.EH, &rates.AH2, &rates.EH2}) {
            if (!values->empty()) std::swap((*values)[first], (*values)[second]);
        }
    }
}

}  // namespace

KINDATA::KINDATA(scheme_file::CompiledScheme compiled)
    : CompiledScheme(std::move(compiled)),
      firstRadical(ITHIRD + 1),
      SCHEMETXT(title.substr(0, 50)) {
    for (int k = 0; k < NS(); ++k) {
        if (species[k].name == "CSOLID") ICSOLID = k;
    }
    if (ICSOLID) exchangeSpecies(*this, *ICSOLID, NS() - 1);

    for (int k = 0; k < NS(); ++k) {
        const auto& one = species[k];
        if (k != ITHIRD && one.WT < 1e-6) {
            throw records::FatalError("Species " + one.name + " has no molar mass");
        }
        NAMES.push_back(one.name);
        WT.push_back(one.WT);
        inverseWT.push_back(k == ITHIRD ? 0 : 1 / one.WT);
    }
    plan = std::make_shared<const RatePlan>(*this);
}

std::optional<int> KINDATA::findSpecies(std::string_view name) const {
    const auto found = std::find(NAMES.begin(), NAMES.end(), name);
    if (found == NAMES.end()) return std::nullopt;
    return static_cast<int>(found - NAMES.begin());
}

KINDATA LEGGI(const std::string& path) {
    return KINDATA(scheme_file::readSchemeFile(path));
}

}  // namespace kinetics
