// A small scheme without reactions, whose mixtures can be worked out by hand.
#include "support/inert_scheme.h"

namespace support {

namespace {

scheme_file::Species gas(std::string_view name, double molarMass,
                         std::initializer_list<std::pair<std::string_view, int>> atoms) {
    scheme_file::Species species;
    species.name = name;
    species.NAMELEN = static_cast<int>(name.size());
    species.WT = molarMass;
    for (const auto& [symbol, count] : atoms) {
        species.EL.at(scheme_file::findElement(symbol).value()) = count;
    }
    species.TMID = 1000;
    species.A[0] = species.A[7] = name == "AR" ? 2.5 : 3;
    species.A[1] = species.A[8] = name == "AR" ? 0 : 1e-3;
    return species;
}

}  // namespace

scheme_file::CompiledScheme inertScheme() {
    scheme_file::CompiledScheme scheme;
    scheme.title = "INERT";
    scheme.species = {gas("CH4", 16, {{"C", 1}, {"H", 4}}),
                      gas("O2", 32, {{"O", 2}}),
                      gas("N2", 28, {{"N", 2}}),
                      gas("H2O", 18, {{"H", 2}, {"O", 1}}),
                      gas("NO", 30, {{"N", 1}, {"O", 1}}),
                      gas("AR", 40, {{"AR", 1}}),
                      gas("THIRD", 0, {}),
                      gas("OH", 17, {{"O", 1}, {"H", 1}})};
    scheme.ITHIRD = 6;
    return scheme;
}

}  // namespace support
