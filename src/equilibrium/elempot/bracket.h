// The two best points on either side of the target of a rising function.
#pragma once

#include "equilibrium/elempot/utilities.h"

namespace equilibrium {

class Bracket {
public:
    struct Point {
        double variable = 0;
        double value = 0;
    };
    enum class Side { neither, below, above, both };

    explicit Bracket(double target) : target_(target) {}

    /// Keeps the point if it is the best of its side, and returns that side, else `neither`.
    Side add(Point point);

    bool closed() const { return known_ == Side::both; }

    /// Where the target lies between the two values: 0 at the lower, 1 at the upper.
    double upperWeight() const { return (target_ - lower_.value) / (upper_.value - lower_.value); }

    /// The step from `point` within a closed bracket: along the chord, but to the middle when the
    /// chord is much steeper than the function is here. 0 when the bracket has shrunk to nothing.
    double stepFrom(Point point) const;

private:
    void SJRKCI(Side side);

    double target_;
    Side known_ = Side::neither;
    Point lower_{-HUGE, -HUGE};
    Point upper_{HUGE, HUGE};
    double localSlope_ = 1 / HUGE;
};

}  // namespace equilibrium
