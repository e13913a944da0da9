// The units of the kinetic files, and their conversion to litres and calories.
#include "preprocessor/scheme/units.h"

#include <cmath>

#include "preprocessor/failure.h"

namespace preprocessor {

namespace {

double inCalories(double energy, const Units& units) {
    constexpr double caloriesPerJoule = 0.2390057361376673;
    if (units.kilojoules) energy *= caloriesPerJoule;
    if (units.overGasConstant) energy *= scheme_file::gasConstant;
    return energy;
}

bool isFinite(const Arrhenius& rate) {
    return std::isfinite(rate.A) && std::isfinite(rate.n) && std::isfinite(rate.E);
}

}  // namespace

int orderOfRate(int reactantCount, FalloffType type) {
    // The third body of a chemically activated reaction only slows it down.
    return type == FalloffType::chemicallyActivated ? reactantCount - 1 : reactantCount;
}

int interchangeOrderOfRate(std::string_view equation, int reactantCount, FalloffType type) {
    const bool lumped = type == FalloffType::none && reactantCount >= 2 &&
                        equation.find("BIN") != std::string::npos;
    return lumped ? 2 : orderOfRate(reactantCount, type);
}

void convertToLitresAndCalories(REACVEC& reaction, int order, const Units& units) {
    if (units.cubicCentimetres) reaction.rate.log10A += 3 * (1 - order);
    reaction.rate.E = inCalories(reaction.rate.E, units);
    bool finite = isFinite(reaction.rate.arrhenius());
    if (reaction.falloff) {
        Arrhenius& high = reaction.falloff->high;
        if (units.cubicCentimetres) high.A /= litresToCubicCentimetres(order - 1);
        high.E = inCalories(high.E, units);
        finite = finite && isFinite(high);
    }
    if (!finite) FATALERR("RATE PARAMETERS OUT OF RANGE FOR REACTION " + reaction.RTEXT);
}

double litresToCubicCentimetres(int order) {
    return std::pow(1000.0, order - 1);
}

}  // namespace preprocessor
