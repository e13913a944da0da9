// Writer of the transport library's save records.
#include "transport/save.h"

#include <vector>

namespace transport {

void MCSAVE(const WorkArrays& work, records::ByteFile& file) {
    const Fits& fits = work.fits;
    std::vector<int> IMCWRK{fits.speciesCount, static_cast<int>(fits.gases.size()),
                            static_cast<int>(fits.lightGases.size())};
    std::vector<double> RMCWRK{fits.lowestTemperature, fits.highestTemperature};
    const auto append = [&RMCWRK](const Cubic& c) {
        RMCWRK.insert(RMCWRK.end(), c.begin(), c.end());
    };

    for (const Gas& gas : fits.gases) {
        const Molecule& m = gas.molecule;
        IMCWRK.insert(IMCWRK.end(), {gas.slot + 1, static_cast<int>(m.geometry)});
        RMCWRK.insert(RMCWRK.end(), {gas.molarMass, m.wellDepth, m.diameter, m.dipoleMoment,
                                     m.polarizability, m.rotationalRelaxation});
        append(gas.conductivity);
        append(gas.viscosity);
    }
    std::ranges::for_each(fits.diffusion, append);
    for (const LightGas& light : fits.lightGases) {
        IMCWRK.push_back(light.index + 1);
        std::ranges::for_each(light.thermalDiffusion, append);
    }
    file.writeRecord(IMCWRK);
    file.writeRecord(RMCWRK);
}

}  // namespace transport
