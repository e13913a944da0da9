// Reads and writes "RESTART.BIN".
#include "flame/restart_file.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "flame/stop.h"
#include "records/floating_point.h"
#include "records/input_file.h"
#include "records/output_file.h"

namespace flame {
namespace {

constexpr const char* fileName = "RESTART.BIN";

void require(bool condition, std::string_view fault) {
    if (!condition) throw Stop(fmt::format("FATAL ERROR, {} {}", fileName, fault));
}

bool allModerate(std::span<const double> values) {
    return std::ranges::all_of(
        values, [](double v) { return records::isFiniteByBits(v) && std::abs(v) < 1e30; });
}

/// Whether the solver could have left point `j` so.
bool isPhysical(const Solution& solution, int j) {
    const double T = solution.T(j), M = solution.M(j);
    const std::span<const double> Y = solution.Y(j);
    return T >= lowestTemperature && T <= highestTemperature && M >= lowestFlowRate &&
           M <= highestFlowRate && std::ranges::max(Y) <= highestMassFraction &&
           std::reduce(Y.begin(), Y.end()) > 0.0;
}

RESTART readRecords(records::ByteReader& file, int KK) {
    records::ByteReader sizes = file.record();
    const int NPTS = sizes.integer();
    const int speciesCount = sizes.integer();
    const double PRES = sizes.real();
    require(speciesCount == KK, fmt::format("IS FOR {} SPECIES, NOT FOR {}", speciesCount, KK));
    require(NPTS >= 2 && NPTS <= NMAX, fmt::format("HAS {} POINTS, NOT 2 TO {}", NPTS, NMAX));
    Solution solution(KK, file.record().reals(NPTS));
    solution.S = file.record().reals(solution.S.size());
    return {std::move(solution), PRES};
}

void checkValues(const RESTART& restart) {
    constexpr std::string_view damaged = "HOLDS IMPOSSIBLE VALUES";
    const auto& [solution, PRES] = restart;
    const std::vector<double>& X = solution.X;
    require(allModerate(X) && allModerate(solution.S) && allModerate({&PRES, 1}), damaged);
    require(std::ranges::adjacent_find(X, std::greater_equal()) == X.end(),
            "HAS AN UNORDERED GRID");
    require(PRES > 0.0, damaged);
    for (int j = 0; j < solution.NPTS(); ++j) require(isPhysical(solution, j), damaged);
}

}  // namespace

RESTART RESTART::read(int KK) {
    std::optional<records::ByteReader> file = records::ByteReader::open(fileName);
    require(file.has_value(), "IS MISSING");
    try {
        RESTART restart = readRecords(*file, KK);
        checkValues(restart);
        return restart;
    } catch (const records::FatalError& error) {
        throw Stop(error.what());
    }
}

void RESTART::write() const {
    records::ByteFile file(fileName, records::OpenMode::whenComplete);
    file.writeRecord(solution.NPTS(), solution.KK, PRES);
    file.writeRecord(solution.X);
    file.writeRecord(solution.S);
    file.close();
}

}  // namespace flame
