// Whole runs of the solver in the working directory, and the streams that they leave behind.
#include "support/solver_runs.h"

#include <fmt/core.h>

#include <cstdlib>

#include "records/input_file.h"
#include "scheme_file/scheme_file.h"
#include "support/files.h"

namespace support {

namespace {

StreamResult parseStream(records::ByteReader record, const scheme_file::CompiledScheme& scheme,
                         records::ByteReader names) {
    StreamResult stream;
    for (int k = 0; k < scheme.NS(); ++k) {
        const std::string name = names.text(scheme_file::nameWidth);
        stream.massFractions[name.substr(0, name.find(' '))] = record.real();
    }
    stream.massFlow = record.real();

    double moles = 0;
    for (const auto& species : scheme.species) {
        const double amount = species.WT > 0 ? stream.massFractions[species.name] / species.WT : 0;
        moles += stream.moleFractions[species.name] = amount;
    }
    for (auto& [name, fraction] : stream.moleFractions) fraction = moles > 0 ? fraction / moles : 0;
    return stream;
}

/// The number behind the next `label` of `report`; `position` moves on to it.
double numberAfter(const std::string& report, std::string_view label, std::size_t& position) {
    position = report.find(label, position) + label.size();
    return std::strtod(&report.at(position), nullptr);
}

std::map<int, StreamResult> readStreams(const std::string& schemeFile) {
    std::map<int, StreamResult> streams;
    const std::string table = std::filesystem::exists("case.SDM") ? readFile("case.SDM") : "";
    if (table.empty()) return streams;

    const auto scheme = scheme_file::readSchemeFile(schemeFile);
    records::ByteReader file(table, "case.SDM");
    const int streamCount = file.record().integers(2)[1];
    const records::ByteReader names = file.record();
    for (const int number : file.record().integers(streamCount)) {
        streams.emplace(number, parseStream(file.record(), scheme, names));
    }
    const std::string report = readFile("case.STR");
    for (std::size_t at = 0; report.find("STREAM N. ", at) != std::string::npos;) {
        auto& stream = streams.at(static_cast<int>(numberAfter(report, "STREAM N. ", at)));
        stream.temperature = numberAfter(report, "TEMPERATURE [K] =", at);
        stream.pressure = numberAfter(report, "PRESSURE [ata]  =", at);
    }
    return streams;
}

}  // namespace

SolverRun runSolver(const std::string& schemeFile, std::string_view dat,
                    std::string_view moreArguments) {
    writeFile("case.dat", dat);
    std::filesystem::remove("case.SDM");
    auto program = runProgram("zelkor", fmt::format("{} case.dat {}", schemeFile, moreArguments));
    return {std::move(program), readStreams(schemeFile)};
}

std::string sharedCase(std::string_view name) {
    return readFile(dataFile(fmt::format("cases/{}", name)));
}

}  // namespace support
