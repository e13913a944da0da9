// Fitting and evaluating the properties of the 53 species of GRI-Mech 3.0.
#include "gas/constants.h"
#include "gas/properties.h"
#include "harness.h"
#include "support/gri30_gases.h"
#include "transport/mixture_averaged.h"
#include "transport/multicomponent.h"

namespace {

struct Mixture {
    gas::WorkArrays species = support::gri30Gases();
    std::string database = support::dataFile("mechanisms/gri30_tran.dat");
    transport::WorkArrays work = COMPACT(transport::FITTRAN(species, database));
    int count = std::ssize(gas::CKSYMS(species));
    std::vector<double> X = std::vector<double>(count);
    std::vector<double> result = std::vector<double>(count * count);
    double T = 1000;
};

/// Times `evaluate` at ever new temperatures, with as many species present as the argument says.
template <void (*evaluate)(Mixture&)>
void properties(benchmark::State& state) {
    if (!benchmarks::requireSharedData(state)) return;
    Mixture mixture;
    std::fill_n(mixture.X.begin(), state.range(), 1.0 / state.range());
    evaluate(mixture);
    for (auto _ : state) {
        mixture.T += 1e-6;
        evaluate(mixture);
    }
}

void fit(Mixture& m) {
    transport::FITTRAN(m.species, m.database);
}

void thermodynamic(Mixture& m) {
    gas::CKHML(m.T, m.species, m.result);
    gas::CKCPMS(m.T, m.species, m.result);
    gas::CKYTX(m.X, m.species, m.result);
}

void mixtureAveraged(Mixture& m) {
    MCADIF(gas::standardAtmosphere, m.T, m.X, m.work, m.result);
    MCACON(m.T, m.X, m.work);
}

void multicomponent(Mixture& m) {
    MCMDIF(gas::standardAtmosphere, m.T, m.X, m.count, m.work, m.result);
    MCMCDT(m.T, m.X, m.work, m.species, m.result);
}

BENCHMARK(properties<fit>)->Arg(54);
BENCHMARK(properties<thermodynamic>)->Arg(54);
BENCHMARK(properties<mixtureAveraged>)->Arg(54);
BENCHMARK(properties<multicomponent>)->Arg(18)->Arg(54);

}  // namespace
