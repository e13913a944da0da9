// The Jacobian of the flame's equations.
#include "flame/jacobian.h"

#include <algorithm>
#include <cmath>

namespace flame {
namespace {

/// Fills the columns of point `j`. They reach the residuals of that point and its neighbours.
void differentiateAt(int j, Equations& equations, const std::optional<TimeStep>& step,
                     Coefficients coefficients, std::span<const double> FBASE,
                     lu::BandMatrix& ABAND, JacobianWork& work) {
    const Solution& state = equations.state();
    const int NCOMP = state.NCOMP();
    const int first = std::max(j - 1, 0), last = std::min(j + 1, state.NPTS() - 1);
    const std::span<const double> base = FBASE.subspan(first * NCOMP, (last - first + 1) * NCOMP);
    std::vector<double>& unknowns = work.unknowns;
    unknowns.assign(state.at(j).begin(), state.at(j).end());
    std::vector<double>& steps = work.steps;
    steps.resize(NCOMP);
    for (int n = 0; n < NCOMP; ++n) steps[n] = RELAT * std::abs(unknowns[n]) + ABSOL;

    equations.preparePerturbations(j, steps);
    for (int n = 0; n < NCOMP; ++n) {
        const double saved = unknowns[n];
        const double DSTEP = steps[n];
        unknowns[n] += DSTEP;
        equations.perturb(j, unknowns, coefficients, n);
        unknowns[n] = saved;

        // The residuals fill their rows of the column; only the rest of its band is cleared.
        const std::span<double> band = ABAND.band(j * NCOMP + n);
        const std::span column(&ABAND(first * NCOMP, j * NCOMP + n), base.size());
        std::fill(band.data(), column.data(), 0.0);
        std::fill(column.data() + column.size(), band.data() + band.size(), 0.0);
        for (int i = first; i <= last; ++i) {
            equations.residualsAt(i, step, column.subspan((i - first) * NCOMP, NCOMP));
        }
        const double perStep = 1.0 / DSTEP;
        for (std::size_t i = 0; i < base.size(); ++i) column[i] = (column[i] - base[i]) * perStep;
    }
    equations.perturb(j, unknowns, coefficients);
}

/// Memory that is only reserved costs nothing, while moving to a larger block on every grid
/// would fault all its pages in again. Very large schemes must grow as they go.
void reserveForFinestGrid(std::size_t NCOMP, std::size_t reach, lu::BandMatrix& ABAND) {
    constexpr std::size_t mostReserved = (std::size_t{1} << 30) / sizeof(double);
    ABAND.values.reserve(std::min((3 * reach + 1) * NCOMP * NMAX, mostReserved));
}

}  // namespace

void JACOB2(Equations& equations, const std::optional<TimeStep>& step, Coefficients coefficients,
            lu::BandMatrix& ABAND, JacobianWork& work) {
    const Solution& state = equations.state();
    const int reach = 2 * state.NCOMP() - 1;
    reserveForFinestGrid(state.NCOMP(), reach, ABAND);
    ABAND.reshape(state.NCOMP() * state.NPTS(), reach, reach);
    work.FBASE.resize(state.S.size());
    equations.FUN(step, work.FBASE);
    work.temperatureSteps.resize(state.NPTS());
    for (int j = 0; j < state.NPTS(); ++j) {
        work.temperatureSteps[j] = RELAT * std::abs(state.T(j)) + ABSOL;
    }
    equations.prepareRaisedTemperatures(work.temperatureSteps);
    for (int j = 0; j < state.NPTS(); ++j)
        differentiateAt(j, equations, step, coefficients, work.FBASE, ABAND, work);
}

}  // namespace flame
