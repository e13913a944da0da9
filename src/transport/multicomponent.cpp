// The MC interface to the multicomponent systems.
#include "transport/multicomponent.h"

#include "gas/properties.h"

namespace transport {
namespace {

MulticomponentSystem& systemAt(double T, std::span<const double> X, WorkArrays& work) {
    MulticomponentSystem& system =
        work.multicomponent ? *work.multicomponent : work.multicomponent.emplace(work.fits);
    system.setState(T, work.positiveFractions(X));
    return system;
}

}  // namespace

void MCMDIF(double P, double T, std::span<const double> X, int KDIM, WorkArrays& work,
            std::span<double> D) {
    systemAt(T, X, work).diffusionCoefficients(P, {D.data(), KDIM});
}

double MCMCDT(double T, std::span<const double> X, WorkArrays& work, const gas::WorkArrays& species,
              std::span<double> DT) {
    MulticomponentSystem& system = systemAt(T, X, work);
    const std::span<double> cp = DT;
    gas::CKCPMS(T, species, cp);
    return system.thermalCoefficients(cp, DT);
}

}  // namespace transport
