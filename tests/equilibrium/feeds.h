// Schemes and requests for the equilibrium tests.
#pragma once

#include <string>

#include "equilibrium/driver.h"
#include "scheme_file/scheme_file.h"
#include "support/files.h"
#include "support/graphite.h"
#include "support/programs.h"

namespace equilibrium {

/// A shared mechanism, with solid carbon if its name is followed by "+C".
inline kinetics::KINDATA loadScheme(const std::string& name) {
    const support::ScratchFolder folder;
    const std::string file = support::compileSharedMechanism(name.substr(0, name.find('+')));
    const scheme_file::CompiledScheme scheme = scheme_file::readSchemeFile(file);
    return kinetics::KINDATA(name.ends_with("+C") ? support::withGraphite(scheme) : scheme);
}

/// `held` is two letters of TPVHUS, or "CJ"; `moles` is like "H2:2 O2:1".
inline Request makeRequest(const kinetics::KINDATA& scheme, const std::string& held, double T,
                           double P, const std::string& moles) {
    Request request{.mode = {}, .YFEED = std::vector<double>(scheme.NS()), .TFEED = T, .PFEED = P};
    for (const char letter : held) {
        LOGEQ(request.mode, held == "CJ" ? "CHAP" : std::string("CON") + letter);
    }
    double mass = 0;
    for (const auto& [species, amount] : support::amountsOf(moles)) {
        const int k = scheme.findSpecies(species).value();
        mass += request.YFEED[k] = amount * scheme.WT[k];
    }
    for (double& y : request.YFEED) y /= mass;
    return request;
}

inline Result solve(const kinetics::KINDATA& scheme, const Request& request) {
    records::TextFile report;
    return EQDRIV(scheme, request, report);
}

}  // namespace equilibrium
