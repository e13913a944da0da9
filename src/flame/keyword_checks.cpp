// The end of a keyword set: normalisation, checks, and the defaults that depend on other values.
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "flame/keywords.h"

namespace flame {
namespace {

constexpr double sumTolerance = 1e-6F;

// The default mixing zone, in lengths of the domain.
constexpr double mixingCentre = 0.35F;
constexpr double mixingWidth = 0.5;

// More would only look like a run that hangs.
constexpr int mostTimeSteps = 100'000;

/// Positive by enough to be divided by.
bool isPositive(double value) {
    return value >= 1e-30;
}

bool isTemperature(double value) {
    return isPositive(value) && value <= highestTemperature;
}

double sumOf(const Fractions& fractions) {
    return std::accumulate(fractions.values.begin(), fractions.values.end(), 0.0);
}

}  // namespace

void KeywordReader::finishSet(FLAMEOPTS& options) {
    normalise(options.reactants, "REACTANT", true);
    normalise(options.products, "PRODUCT", !continuation_);
    if (!options.ISBURNER) options.ENERGYON = true;
    checkCompleteness(options);
    checkValues(options);
    checkProfileOrder(options);
    if (!continuation_) checkGrid(options);
    checkProfileSpan(options);
    if (!given("WMIX")) options.WMIX = mixingWidth * (options.XEND - options.XSTR);
    if (!given("XCEN")) options.XCEN = mixingCentre * (options.XEND - options.XSTR);
}

void KeywordReader::normalise(Fractions& fractions, std::string_view name, bool caution) {
    const double sum = sumOf(fractions);
    require(isPositive(sum), fmt::format(" ERROR...NO {} FRACTIONS GIVEN", name));
    if (!isPositive(sum)) return;
    for (double& fraction : fractions.values) fraction /= sum;
    if (caution && std::abs(sum - 1.0) > sumTolerance) {
        output_.list(" CAUTION...", name, " FRACTIONS SUM TO ", sum);
    }
}

void KeywordReader::checkCompleteness(const FLAMEOPTS& options) {
    require(given("BURN") || given("FREE"), R"( ERROR..."BURN" OR "FREE" NOT SPECIFIED)");
    require(given("MOLE") || given("MASS"), R"( ERROR...MUST SPECIFY EITHER "MOLE" OR "MASS" )");
    require(!options.ISBURNER || given("ENRG") || given("TGIV"),
            R"( ERROR..."ENRG" OR "TGIV" MUST BE PROVIDED FOR A BURNER FLAME)");
    require(given("PRES"), " ERROR...PRESSURE NOT GIVEN");
    require(given("FLRT"), " ERROR...MASS FLOW RATE NOT SPECIFIED");
    require(given("XEND"), R"( ERROR..."XEND" NOT SPECIFIED)");
    require(options.ISBURNER || given("TFIX"), R"( ERROR..."TFIX" NOT GIVEN FOR A FREE FLAME)");
}

void KeywordReader::checkValues(const FLAMEOPTS& options) {
    const auto check = [this](std::string_view keyword, bool valid, std::string_view demand) {
        require(valid || !given(keyword), fmt::format(R"( ERROR..."{}" MUST {})", keyword, demand));
    };
    check("PRES", isPositive(options.PRES), "BE POSITIVE");
    check("FLRT", options.FLRT >= lowestFlowRate && options.FLRT <= highestFlowRate,
          "LIE BETWEEN 1E-10 AND 1E4");
    check("WMIX", isPositive(options.WMIX), "BE POSITIVE");
    check("XEND", isPositive(options.XEND - options.XSTR), R"(LIE ABOVE "XSTR")");
    check("TFIX", isTemperature(options.TFIX), "BE POSITIVE AND AT MOST 6000");
    check("TEMP", std::ranges::all_of(options.profile.TEMPT, isTemperature),
          "GIVE TEMPERATURES THAT ARE POSITIVE AND AT MOST 6000");
    check("INTM", continuation_ || sumOf(options.intermediates) <= 1.0, "SUM TO AT MOST 1");
    for (const auto& [keyword, steps] : {std::pair{"ISTP", std::abs(options.ISTP)},
                                         {"TIME", options.NTIME1},
                                         {"TIM2", options.NTIME2}}) {
        check(keyword, steps <= mostTimeSteps,
              fmt::format("ASK FOR AT MOST {} STEPS", mostTimeSteps));
    }
    check("SPOS", options.SPOS < 1.0, "BE BELOW 1");
    if (!options.JJRGON) return;
    check("JJRG", options.JJRG >= 2, "BE AT LEAST 2");
    check("PCAD", options.PCAD >= 0.0 && options.PCAD < 1.0, "BE AT LEAST 0 AND BELOW 1");
    check("RGTC", options.RGTC >= 0.0, "NOT BE NEGATIVE");
}

void KeywordReader::checkProfileOrder(const FLAMEOPTS& options) {
    const std::vector<double>& TEMPX = options.profile.TEMPX;
    for (std::size_t n = 1; n < TEMPX.size(); ++n) {
        require(isPositive(TEMPX[n] - TEMPX[n - 1]),
                " ERROR...SPECIFIED TEMPERATURES ARE OUT OF ORDER");
    }
}

void KeywordReader::checkGrid(FLAMEOPTS& options) {
    const std::vector<double>& grid = options.grid;
    if (given("GRID")) options.NPTS = static_cast<int>(grid.size());
    for (std::size_t n = 1; n < grid.size(); ++n) {
        require(isPositive(grid[n] - grid[n - 1]), " ERROR...INITIAL GRID IS OUT OF ORDER");
    }
    require(options.NPTS >= 2 && options.NPTS <= NMAX,
            fmt::format(" ERROR...THE INITIAL GRID MUST HAVE 2 TO {} POINTS", NMAX));
}

/// A continuation problem starts from the solution before, whose temperatures take the place of
/// the profile unless USTG keeps it.
void KeywordReader::checkProfileSpan(const FLAMEOPTS& options) {
    if (continuation_ && !options.USTGON) return;
    const std::vector<double>& TEMPX = options.profile.TEMPX;
    require(TEMPX.size() >= 2 && TEMPX.front() <= options.XSTR && TEMPX.back() >= options.XEND,
            " ERROR...GIVEN TEMPERATURE PROFILE DOES NOT SPAN XEND-XSTR");
}

}  // namespace flame
