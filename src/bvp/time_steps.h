// Pseudo time stepping, which brings a guess within reach of the steady search.
#pragma once

#include "bvp/newton.h"

namespace bvp {

/// Backward Euler without error control: only where the steps lead matters, not how accurately.
/// One object serves one grid; it carries the step size `TSNOW` from one integration to the next.
class TIMSTP {
public:
    TIMSTP(Problem& problem, Exchange& exchange, const TimeStepSettings& settings, LEVEL level,
           const Messages& messages);

    /// Takes `NDESIR` steps. After a failure `U` is the last state reached.
    Routine<Progress> integrate(int NDESIR);

private:
    void checkInput(int NDESIR) const;
    Routine<OUTCOM> step(NEWTON& newton);
    void resize(double size, NEWTON& newton);

    Problem& problem_;
    Exchange& exchange_;
    TimeStepSettings settings_;
    LEVEL level_;
    Messages messages_;
    int STEPNO_ = 0;  ///< Steps taken on this grid.
    int held_ = 0;    ///< Steps taken at the present size.
    std::vector<double> previous_;
};

}  // namespace bvp
