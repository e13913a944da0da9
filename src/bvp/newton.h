// The damped Newton search within bounds.
#pragma once

#include <span>
#include <vector>

#include "bvp/exchange.h"
#include "bvp/messages.h"
#include "bvp/problem.h"
#include "bvp/routine.h"

namespace bvp {

/// How a search or a time integration ended.
enum class OUTCOM {
    success,
    diverging,    ///< No damping gave a shorter correction.
    atBounds,     ///< Unknowns at their bounds block the step.
    steadyState,  ///< The time integration succeeded, and its steady residual vanishes.
    stepLimit,
};

/// The remark that the log makes on an outcome; none on plain success.
std::string_view remarkOn(OUTCOM outcome);

struct Progress {
    OUTCOM outcome = OUTCOM::success;
    int STEPS = 0;  ///< Newton steps of a search, time steps of an integration.

    bool FOUND() const { return outcome == OUTCOM::success || outcome == OUTCOM::steadyState; }
};

/// The largest magnitude of the values; infinite if one is not finite.
double NORM(std::span<const double> values);

/// Progress is judged by the length of the next correction, never by the residual, whose rows
/// have unrelated scales. A Jacobian is kept until it retires or fails, also from one search
/// to the next; the first search begins with a new one.
class NEWTON {
public:
    static constexpr int noStepLimit = 0;

    NEWTON(Problem& problem, Exchange& exchange, SearchSettings settings, LEVEL level,
           const Messages& messages);

    /// Moves `U` to the solution, or as far as it got.
    Routine<Progress> search(int stepLimit);

    void discardJacobian() { jacobianDue_ = true; }

private:
    void checkInput() const;
    Routine<OUTCOM> iterate(int stepLimit, int& steps);
    Routine<OUTCOM> dampedStep(int number);
    Routine<void> correctionAt(const std::vector<double>& point, std::vector<double>& correction);
    bool STPTST() const;
    double roomWithinBounds() const;
    void stepInto(std::vector<double>& target, double damping) const;

    Problem& problem_;
    Exchange& exchange_;
    SearchSettings settings_;
    LEVEL level_;
    Messages messages_;
    bool jacobianDue_ = true;
    int age_ = 0;                     ///< Steps taken with the present Jacobian.
    std::vector<double> correction_;  ///< s = J^-1 F(U); a full step leads to U - s.
    std::vector<double> trial_;
    std::vector<double> trialCorrection_;
};

}  // namespace bvp
