// The Jacobian of the flame's equations.
#include "flame/jacobian.h"

#include <algorithm>
#include <cmath>

namespace flame {
namespace {

/// Fills the columns of point `j`. They reach the residuals of that point and its neighbours.
void differentiateAt(int j, Equations& equations, const std::optional<TimeStep>& step,
                     std::span<const double> FBASE, lu::BandMatrix& ABAND) {
    const Solution& state = equations.state();
    const int NCOMP = state.NCOMP();
    const int first = std::max(j - 1, 0), last = std::min(j + 1, state.NPTS() - 1);
    const std::span<const double> base = FBASE.subspan(first * NCOMP, (last - first + 1) * NCOMP);
    std::vector<double> unknowns(state.at(j).begin(), state.at(j).end());

    equations.holdRateConstants(j);
    for (int n = 0; n < NCOMP; ++n) {
        const double saved = unknowns[n];
        const double DSTEP = RELAT * std::abs(saved) + ABSOL;
        unknowns[n] += DSTEP;
        equations.perturb(j, unknowns);
        unknowns[n] = saved;

        const std::span column(&ABAND(first * NCOMP, j * NCOMP + n), base.size());
        for (int i = first; i <= last; ++i) {
            equations.residualsAt(i, step, column.subspan((i - first) * NCOMP, NCOMP));
        }
        const double perStep = 1.0 / DSTEP;
        for (std::size_t i = 0; i < base.size(); ++i) column[i] = (column[i] - base[i]) * perStep;
    }
    equations.perturb(j, unknowns);
}

}  // namespace

void JACOB2(Equations& equations, const std::optional<TimeStep>& step, lu::BandMatrix& ABAND) {
    const Solution& state = equations.state();
    const int reach = 2 * state.NCOMP() - 1;
    ABAND.reset(state.NCOMP() * state.NPTS(), reach, reach);
    std::vector<double> FBASE(state.S.size());
    equations.FUN(step, FBASE);
    for (int j = 0; j < state.NPTS(); ++j) differentiateAt(j, equations, step, FBASE, ABAND);
}

}  // namespace flame
