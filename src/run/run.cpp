// Sets a run up and keeps its stream table.
#include "run/run.h"

#include <fmt/core.h>

#include "records/text.h"

namespace run {

Run::Run(kinetics::KINDATA kineticScheme, RUNFILES runFiles)
    : scheme(std::move(kineticScheme)), state(scheme), files(std::move(runFiles)) {
    header.RUNDATE = THEDATE();
    header.SCHEMETXT = records::padded(scheme.SCHEMETXT, RUNHEADER::schemeTextWidth);
}

int Run::INDEXSTREAM(int number) {
    for (int slot = 0; slot < streams.NSTREAMDEF(); ++slot) {
        if (streams.W[slot].ISTREAM == number) return slot;
    }
    if (streams.NSTREAMDEF() == maxStreams) {
        for (int line = 0; line < 3; ++line) files.log().list(" ");
        failWithLog(fmt::format("number of streams exceedes the maximum allowed {}", maxStreams));
    }
    Stream& stream = streams.W.emplace_back();
    stream.ISTREAM = number;
    stream.massFractions.resize(scheme.NS());
    return streams.NSTREAMDEF() - 1;
}

void Run::failWithLog(std::string_view message) {
    files.log().list(message);
    fail(message);
}

}  // namespace run
