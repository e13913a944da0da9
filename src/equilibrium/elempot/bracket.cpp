// Bookkeeping and steps of a bracketing search.
#include "equilibrium/elempot/bracket.h"

namespace equilibrium {
namespace {

double risingSlope(Bracket::Point from, Bracket::Point to) {
    const bool rises = to.variable > from.variable && to.value > from.value;
    return rises ? (to.value - from.value) / (to.variable - from.variable) : 1 / HUGE;
}

double width(double lower, double upper) {
    return SJURND(upper - lower, std::abs(upper + lower));
}

}  // namespace

Bracket::Side Bracket::add(Point point) {
    const bool above = point.value >= target_;
    if (above ? point.value > upper_.value : point.value < lower_.value) return Side::neither;
    const Side side = above ? Side::above : Side::below;
    if (known_ == side || closed()) {
        localSlope_ = above ? risingSlope(point, upper_) : risingSlope(lower_, point);
    }
    (above ? upper_ : lower_) = point;
    SJRKCI(side);
    return side;
}

double Bracket::stepFrom(Point point) const {
    const double valueWidth = width(lower_.value, upper_.value);
    const double variableWidth = width(lower_.variable, upper_.variable);
    if (valueWidth == 0 || variableWidth == 0) return 0;
    const double chord = valueWidth / variableWidth;
    if (chord > 2 * localSlope_) return (upper_.variable + lower_.variable) / 2 - point.variable;
    return (target_ - point.value) / chord;
}

/// Records that a point on `side` is known.
void Bracket::SJRKCI(Side side) {
    known_ = known_ == Side::neither || known_ == side ? side : Side::both;
}

}  // namespace equilibrium
