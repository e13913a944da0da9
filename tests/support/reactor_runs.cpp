// Runs of single reactors on the example schemes, and the files that they write.
#include "support/reactor_runs.h"

#include <fmt/core.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "records/input_file.h"

namespace support {

namespace {

std::vector<double> leadingNumbers(std::string_view line) {
    const std::string text(line);
    std::vector<double> numbers;
    char* end = nullptr;
    for (const char* next = text.c_str();; next = end) {
        const double number = std::strtod(next, &end);
        if (end == next) return numbers;
        numbers.push_back(number);
    }
}

}  // namespace

std::string compileExampleScheme(const std::string& name) {
    for (const char* extension : {".wrk", ".thermo", ".kin"}) {
        writeFile(name + extension, readFile(sourceFile("examples/schemes/" + name + extension)));
    }
    const auto run = runProgram("pravik", (name == "pyrolysis" ? "" : "-kn ") + name + ".wrk");
    if (run.status != 0) throw std::runtime_error("pravik failed:\n" + run.console);
    return name + ".BIN";
}

std::string ReactorCase::dat(int IVODE) const {
    std::string text = fmt::format(
        "IVODE {} DTMAX 3900\n{}\nSTREA 1\n{}\nSEQUE REACT 1\n"
        "EQUIP REACT 1 INPU 1 OUTP 2\n{}\n{}\n{}",
        IVODE, options, inlet, tolerances, reactor, omout);
    std::istringstream lines(text.substr(0, text.size() - omout.size()));
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > 80) throw std::length_error("The solver reads 80 columns of: " + line);
    }
    return text;
}

StreamResult IntegratorTest::outlet(const std::string& scheme, const ReactorCase& reactor) const {
    const SolverRun result = run(scheme, reactor);
    if (result.status != 0 || !result.streams.contains(2)) {
        const auto tail = result.console.size() - std::min<std::size_t>(result.console.size(), 600);
        throw std::runtime_error(reactor.reactor + " has no outlet:\n" +
                                 result.console.substr(tail));
    }
    return result.streams.at(2);
}

std::vector<ProfileRecord> readProfile() {
    records::ByteReader file = records::ByteReader::open("case.BDT").value();
    const int species = file.integer();
    std::vector<ProfileRecord> profile;
    while (file.remaining() > 0) {
        const std::vector<double> head = file.reals(5);
        profile.push_back({head[0], head[1], head[2], head[3], head[4], file.reals(species)});
    }
    return profile;
}

double timeToReach(double temperature) {
    const std::vector<ProfileRecord> profile = readProfile();
    for (std::size_t i = 1; i < profile.size(); ++i) {
        const ProfileRecord& before = profile[i - 1];
        const ProfileRecord& after = profile[i];
        if (after.temperature < temperature) continue;
        const double share =
            (temperature - before.temperature) / (after.temperature - before.temperature);
        return before.time + share * (after.time - before.time);
    }
    return 0;
}

std::vector<std::vector<double>> readNumberLines(const std::string& path) {
    std::vector<std::vector<double>> lines;
    records::LineReader file(readFile(path));
    while (const auto line = file.next()) {
        if (auto numbers = leadingNumbers(*line); !numbers.empty()) lines.push_back(numbers);
    }
    return lines;
}

std::vector<std::vector<double>> reportedUnder(std::string_view heading) {
    std::vector<std::vector<double>> lines;
    records::LineReader file(readFile("case.RIS"));
    while (const auto line = file.next()) {
        if (line->find(heading) != line->npos) lines.push_back(leadingNumbers(file.next().value()));
    }
    return lines;
}

}  // namespace support
