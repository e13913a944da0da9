// The rates evaluated the textbook way, reaction by reaction, as the check on the fast evaluation.
#pragma once

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "kinetics/constants.h"
#include "kinetics/reacstate.h"

namespace kinetics {

struct PlainRates {
    std::vector<double> forward, backward;  ///< Per reaction; 0 for a template.
    std::vector<double> WDOT;
    std::vector<double> gross;  ///< The sum of every term's size, forward and backward apart.
};

inline double plainConstant(const scheme_file::Arrhenius& rate, double T) {
    return rate.A * std::pow(T, rate.n) * std::exp(-rate.E / (gasConstant * T));
}

/// H / RT and S / R of one species.
inline std::pair<double, double> plainThermo(const scheme_file::Species& species, double T) {
    const double* a = species.A.data() + (T > species.TMID ? 0 : 7);
    const double H = a[0] + a[1] * T / 2 + a[2] * T * T / 3 + a[3] * std::pow(T, 3) / 4 +
                     a[4] * std::pow(T, 4) / 5 + a[5] / T;
    const double S = a[0] * std::log(T) + a[1] * T + a[2] * T * T / 2 + a[3] * std::pow(T, 3) / 3 +
                     a[4] * std::pow(T, 4) / 4 + a[6];
    return {H, S};
}

/// The factor of the fall-off form, by which the high-pressure limit is multiplied.
inline double plainFalloffFactor(const scheme_file::Falloff& falloff, double T, double Pr) {
    using enum scheme_file::FalloffType;
    const auto& p = falloff.FPAR;
    const double blend = Pr / (1 + Pr);
    const double X = 1 / (1 + std::pow(std::log10(Pr), 2));
    switch (falloff.type) {
        case lindemann: return blend;
        case troe: {
            const double centre = (1 - p[0]) * std::exp(-T / p[1]) + p[0] * std::exp(-T / p[2]) +
                                  (p[3] != 0 ? std::exp(-p[3] / T) : 0);
            const double c = -0.4 - 0.67 * std::log10(centre);
            const double N = 0.75 - 1.27 * std::log10(centre);
            const double x = std::log10(Pr) + c;
            return blend * std::pow(centre, 1 / (1 + std::pow(x / (N - 0.14 * x), 2)));
        }
        case sri:
            return blend * p[3] * std::pow(p[0] * std::exp(-p[1] / T) + std::exp(-T / p[2]), X) *
                   std::pow(T, p[4]);
        case linearCentre: return blend * std::pow(p[0] + p[1] * T, X);
        default: return 0;
    }
}

/// VELREZ after CALC and COSVEL at `state.T` and `state.C`, with the abstraction set that
/// `state.IDENTEREQ` chooses, each reaction scaled by its multiplier.
inline PlainRates plainRates(const KINDATA& scheme, const REACSTATE& state,
                             std::span<const double> multipliers = {}) {
    using scheme_file::FalloffType;
    using scheme_file::noIndex;
    const double T = state.T;
    const int NS = scheme.NS();
    PlainRates result{std::vector<double>(scheme.NR()), std::vector<double>(scheme.NR()),
                      std::vector<double>(NS), std::vector<double>(NS)};
    const auto add = [&](int k, double v, double size) {
        result.WDOT[k] += v;
        result.gross[k] += size;
    };

    double SINIB = 0;
    if (scheme.IRAD1() < NS) {
        for (int i = 0; i < scheme.ITHIRD; ++i) {
            const int nC = scheme.species[i].EL[scheme_file::carbon];
            const int h = scheme.species[i].EL[scheme_file::hydrogen] / 2;
            if (h <= nC && nC <= h + 2) SINIB += 98.328842F * state.C[i];
            if (nC >= h + 3) SINIB += 501.92697F * state.C[i];
        }
    }
    const double FINIB = 1 / (1 + SINIB);
    std::vector<double> C(state.C.begin(), state.C.end());
    for (double& c : C) c = std::max(c, 0.0);
    const double CT = C[scheme.ITHIRD];
    const auto IHYD = scheme.findSpecies("H");

    for (int j = 0; j < scheme.NR(); ++j) {
        const auto& reaction = scheme.reactions[j];
        const double multiplier = multipliers.empty() ? 1 : multipliers[j];
        C[scheme.ITHIRD] = CT;
        bool fallsOff = false;
        double KF = plainConstant({reaction.AR, reaction.BR, reaction.ER}, T);
        if (reaction.IFALL != noIndex) {
            const auto& falloff = scheme.falloffs[reaction.IFALL];
            double& M = C[scheme.ITHIRD];
            if (falloff.hasSpecificCollider()) M = 0;
            for (const auto& [KTB, EFF] : falloff.efficiencies()) {
                M += (EFF - (falloff.hasSpecificCollider() ? 0 : 1)) * C[KTB];
            }
            fallsOff = falloff.type != FalloffType::none;
            if (fallsOff) {
                const double KINF = plainConstant(falloff.high, T);
                const double Pr = KF * M / KINF;
                KF = falloff.type == FalloffType::chemicallyActivated
                         ? KF / (1 + Pr)
                         : KINF * plainFalloffFactor(falloff, T, Pr);
            }
        }
        KF *= multiplier;

        if (reaction.IABS != noIndex) {
            const auto& rates = scheme.templates[reaction.IABS];
            const auto& AH = state.IDENTEREQ ? rates.AH2 : rates.AH;
            const auto& EH = state.IDENTEREQ ? rates.EH2 : rates.EH;
            int donor = 0;
            for (const auto& entry : scheme.reactantsOf(reaction)) {
                if (entry.KNU != scheme.IGENR()) {
                    donor = entry.KNU;
                    break;
                }
            }
            double SUMR = 0;
            for (int s = 0; s < NS; ++s) {
                if (!scheme.species[s].IABSF) continue;
                const double r = multiplier * plainConstant({AH[s], 2, EH[s]}, T) * C[s] * C[donor];
                add(scheme.species[s].IRH, r, r);
                add(s, -r, r);
                SUMR += r;
            }
            for (const auto& [NU, KNU] : scheme.entriesOf(reaction)) {
                if (KNU < NS) add(KNU, SUMR * NU, std::abs(SUMR * NU));
            }
            continue;
        }

        const bool lumped = reaction.NREAC > 2 && reaction.REACTXT.find("BIN") != std::string::npos;
        double RF = KF;
        for (const auto& [NU, KNU] : scheme.reactantsOf(reaction)) {
            if ((fallsOff && KNU == scheme.ITHIRD) || (lumped && KNU == IHYD)) continue;
            RF *= C[KNU];
        }
        RF *= FINIB;
        double RB = 0;
        if (reaction.IREV) {
            double lnK = 0;
            double moleChange = 0;
            for (const auto& [NU, KNU] : scheme.entriesOf(reaction)) {
                const auto [H, S] = plainThermo(scheme.species[KNU], T);
                lnK += NU * (S - H);
                moleChange += NU;
            }
            RB = KF / std::exp(lnK) * std::pow(gasConstantLitreAtm * T, moleChange);
            for (const auto& [NU, KNU] : scheme.productsOf(reaction)) {
                if (!(fallsOff && KNU == scheme.ITHIRD)) RB *= C[KNU];
            }
        }
        result.forward[j] = RF;
        result.backward[j] = RB;
        for (const auto& [NU, KNU] : scheme.entriesOf(reaction)) {
            add(KNU, (RF - RB) * NU, std::abs(NU) * (RF + RB));
        }
    }
    return result;
}

}  // namespace kinetics
