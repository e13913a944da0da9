// A small scheme built in memory, to which tests add the reactions they need.
#pragma once

#include <string>
#include <vector>

#include "kinetics/rates.h"

namespace kinetics {

/// The molecules H2, O2, H2O, C2H4, C6H2 and CH4, then THIRD, then the radicals H, OH, CH3, C2H3.
struct ToyScheme : scheme_file::CompiledScheme {
    enum Index { H2, O2, H2O, C2H4, C6H2, CH4, THIRD, H, OH, CH3, C2H3, R, RH };

    ToyScheme() {
        ITHIRD = THIRD;
        const struct {
            const char* name;
            int carbon, hydrogen, oxygen;
        } table[] = {{"H2", 0, 2, 0},   {"O2", 0, 0, 2},  {"H2O", 0, 2, 1},   {"C2H4", 2, 4, 0},
                     {"C6H2", 6, 2, 0}, {"CH4", 1, 4, 0}, {"THIRD", 0, 0, 0}, {"H", 0, 1, 0},
                     {"OH", 0, 1, 1},   {"CH3", 1, 3, 0}, {"C2H3", 2, 3, 0}};
        for (const auto& [name, nC, nH, nO] : table) {
            auto& added = species.emplace_back();
            added.name = name;
            added.EL = {nC, nH, 0, nO};
            added.WT = 12 * nC + nH + 16 * nO;
            added.TMID = 1000;
            const double k = NS();
            added.A = {3 + k / 10, 1e-3, -1e-7, 1e-11, -1e-15, 900 * k - 4000, k,
                       3.5,        2e-4, 1e-7,  0,     0,      900 * k - 4100, k - 2};
        }
    }

    scheme_file::Reaction& add(const std::vector<int>& reactants, const std::vector<int>& products,
                               scheme_file::Arrhenius rate, bool reversible = false) {
        auto& reaction = reactions.emplace_back();
        reaction.firstEntry = static_cast<int>(entries.size());
        reaction.NREAC = static_cast<int>(reactants.size());
        reaction.NENT = reaction.NREAC + static_cast<int>(products.size());
        reaction.IREV = reversible;
        reaction.AR = rate.A;
        reaction.BR = rate.n;
        reaction.ER = rate.E;
        for (const int k : reactants) entries.push_back({-1, k});
        for (const int k : products) entries.push_back({1, k});
        return reaction;
    }

    /// H + OH (+M) = H2O (+M) with a low-pressure limit of `K0` and a high one of `KINF`.
    scheme_file::Falloff& addFalloff(scheme_file::FalloffType type, double K0, double KINF,
                                     std::array<double, 5> parameters = {}) {
        add({H, OH, THIRD}, {H2O, THIRD}, {K0, 0, 0}).IFALL = static_cast<int>(falloffs.size());
        return falloffs.emplace_back() = {type, {K0, 0, 0}, {KINF, 0, 0}, parameters};
    }

    /// R + C2H4 > RH + C2H3, with H and OH as abstractors.
    void addTemplate() {
        add({R, C2H4}, {RH, C2H3}, {}).IABS = static_cast<int>(templates.size());
        const std::vector<double> none(NS());
        auto& rates = templates.emplace_back() = {4, 1, none, none, none, none};
        IDENTE = true;
        for (const auto& [radical, partner] : {std::pair{H, H2}, {OH, H2O}}) {
            species[radical].IABSF = true;
            species[radical].IRH = partner;
            species[radical].AABS = 1e6;
            rates.AH[radical] = radical == H ? 2 : 3;
            rates.EH[radical] = 1000 * scheme_file::gasConstant;
            rates.AH2[radical] = 5;
        }
    }
};

/// The evaluated state at T with the given concentrations; THIRD's is their sum.
inline REACSTATE evaluated(const KINDATA& scheme, double T,
                           const std::vector<std::pair<int, double>>& concentrations) {
    REACSTATE state(scheme);
    state.T = T;
    for (const auto& [k, value] : concentrations) {
        state.C[k] = value;
        state.C[scheme.ITHIRD] += value;
    }
    COSVEL(scheme, state);
    VELREZ(scheme, state);
    return state;
}

}  // namespace kinetics
