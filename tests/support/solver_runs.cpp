#include "support/solver_runs.h"

#include <fmt/core.h>

#include <cstring>
#include <vector>

#include "scheme_file/scheme_file.h"
#include "support/files.h"

namespace support {

namespace {

template <class Value>
Value valueAt(std::string_view bytes, std::size_t index) {
    Value value;
    std::memcpy(&value, bytes.substr(index * sizeof value).data(), sizeof value);
    return value;
}

/// The contents of the records, each of which stands between two copies of its length.
std::vector<std::string_view> splitRecords(std::string_view bytes) {
    std::vector<std::string_view> records;
    while (!bytes.empty()) {
        records.push_back(bytes.substr(sizeof(int), valueAt<int>(bytes, 0)));
        bytes = bytes.substr(records.back().size() + 2 * sizeof(int));
    }
    return records;
}

StreamResult parseStream(std::string_view record, const scheme_file::CompiledScheme& scheme,
                         std::string_view names) {
    StreamResult stream;
    for (int k = 0; k < scheme.NS(); ++k) {
        const auto name = names.substr(k * scheme_file::nameWidth, scheme_file::nameWidth);
        stream.massFractions[std::string(name.substr(0, name.find(' ')))] =
            valueAt<double>(record, k);
    }
    stream.massFlow = valueAt<double>(record, scheme.NS());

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
    const auto records = splitRecords(table);
    for (int slot = 0; slot < valueAt<int>(records.at(0), 1); ++slot) {
        streams.emplace(valueAt<int>(records.at(2), slot),
                        parseStream(records.at(3 + slot), scheme, records.at(1)));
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
