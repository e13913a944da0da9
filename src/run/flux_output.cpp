// The flux analyses of one unit.
#include "run/flux_output.h"

#include <utility>

#include "kinetics/flux_analysis.h"

namespace run {

void FluxOutput::write(double FLUXX) {
    const bool complete = run_.options.ISENS == 2;
    const kinetics::FluxAnalysis analysis = kinetics::RECORD(
        run_.scheme, run_.state, run_.options.IRECOR,
        complete ? kinetics::FluxDetail::complete : kinetics::FluxDetail::significant);
    if (run_.options.LPRINT) kinetics::printFluxReport(run_.scheme, analysis, run_.files.RIS);
    if (!complete) return;
    records::ByteFile& file = run_.files.FLU.value();
    if (!std::exchange(headerWritten_, true)) {
        kinetics::writeFluxHeader(run_.scheme, analysis, static_cast<int>(type_), file);
    }
    kinetics::writeFluxPoint(analysis, FLUXX, file);
}

}  // namespace run
