// Problems with known solutions, and a harness that runs either integrator on one.
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ode/dvint.h"
#include "ode/lsint.h"

namespace ode::test {

using Vector = std::vector<double>;

struct KnownProblem {
    std::string name;
    decltype(Problem::RHSFUNC) f;
    std::function<double(Values y, int i, int j)> jacobian;
    int ML, MU;
    double t0;
    Vector y0;
    double tEnd;
    Vector yEnd;
    double ATOL = 1e-10;
};

/// Three reactions whose rate constants span nine decades.
inline KnownProblem robertson() {
    const auto f = [](double, Values y, std::span<double> ydot) {
        ydot[0] = -0.04 * y[0] + 1e4 * y[1] * y[2];
        ydot[2] = 3e7 * y[1] * y[1];
        ydot[1] = -ydot[0] - ydot[2];
    };
    const auto jacobian = [](Values y, int i, int j) {
        const double first[] = {-0.04, 1e4 * y[2], 1e4 * y[1]};
        const double last[] = {0, 6e7 * y[1], 0};
        return i == 0 ? first[j] : i == 2 ? last[j] : -first[j] - last[j];
    };
    return {"Robertson", f,  jacobian,
            1,           2,  0,
            {1, 0, 0},   40, {0.7158270687, 9.185534765e-6, 0.2841637457},
            1e-13};
}

/// y = (sin t, cos t).
inline KnownProblem oscillator(double t0 = 0, double tEnd = 10) {
    const auto f = [](double, Values y, std::span<double> ydot) {
        ydot[0] = y[1];
        ydot[1] = -y[0];
    };
    const auto jacobian = [](Values, int i, int j) { return j - i; };
    return {"oscillator",
            f,
            jacobian,
            1,
            1,
            t0,
            {std::sin(t0), std::cos(t0)},
            tEnd,
            {std::sin(tEnd), std::cos(tEnd)}};
}

/// Conduction along a rod with cold ends, from its slowest mode. The band has a spare diagonal.
inline KnownProblem heatEquation() {
    constexpr int n = 20;
    constexpr double rate = (n + 1) * (n + 1);
    const auto f = [](double, Values y, std::span<double> ydot) {
        for (int i = 0; i < n; ++i) {
            ydot[i] = rate * ((i > 0 ? y[i - 1] : 0) - 2 * y[i] + (i < n - 1 ? y[i + 1] : 0));
        }
    };
    const auto jacobian = [](Values, int i, int j) {
        return i == j ? -2 * rate : std::abs(i - j) == 1 ? rate : 0;
    };
    KnownProblem problem{"heat equation", f, jacobian, 2, 1, 0, {}, 0.2, {}};
    const double angle = std::numbers::pi / (n + 1);
    for (int i = 1; i <= n; ++i) {
        problem.y0.push_back(std::sin(i * angle));
        problem.yEnd.push_back(problem.y0.back() *
                               std::exp(2 * rate * (std::cos(angle) - 1) * problem.tEnd));
    }
    return problem;
}

/// y' = f(t, y) from y(0) = 1, for the tests of failures.
inline KnownProblem scalarProblem(const std::function<double(double t, double y)>& f) {
    return {"scalar", [f](double t, Values y, std::span<double> ydot) { ydot[0] = f(t, y[0]); },
            {},       0,
            0,        0,
            {1},      2,
            {}};
}

/// An integrator with its caller's variables, and a record of what it sent to the caller.
template <typename Kind>
struct Session {
    /// With `columnsTogether`, difference Jacobians may take their columns from one call.
    explicit Session(KnownProblem known, int MF = 22, bool together = false)
        : columnsTogether(together),
          problem(std::move(known)),
          y(problem.y0),
          t(problem.t0),
          integrator(routines(), {.RTOL = {1e-8},
                                  .ATOL = {problem.ATOL},
                                  .MF = MF,
                                  .ML = problem.ML,
                                  .MU = problem.MU,
                                  .MXSTEP = 1000000}) {}

    Status advance(const Goal& goal) { return call(next, goal); }
    Status finish() { return advance({problem.tEnd}); }

    Status call(Status ISTATE, const Goal& goal) {
        const Status status = integrator.integrate(ISTATE, y, t, goal);
        next = state().INITDONE ? Status::running : Status::start;
        return status;
    }

    /// The inputs, for a change that the next call announces.
    Inputs& change() {
        if (next == Status::running) next = Status::changedInputs;
        return integrator.inputs;
    }

    /// The largest relative error at the end of the problem.
    double error() const {
        double largest = 0;
        for (std::size_t i = 0; i < y.size(); ++i) {
            largest = std::max(largest, std::abs(y[i] / problem.yEnd[i] - 1));
        }
        return largest;
    }

    const auto& state() const { return integrator.state(); }

    Interpolation interpolate(double point, int k, Vector& result) const {
        if constexpr (std::same_as<Kind, DVINT>) {
            return integrator.DVINDY(point, k, result);
        } else {
            return integrator.INTDY(point, k, result);
        }
    }

    void transfer(SavedProblem& saved, Job job) {
        if constexpr (std::same_as<Kind, DVINT>) {
            integrator.DVSRCO(saved, job);
        } else {
            integrator.SRCOM(saved, job);
        }
    }

    const bool columnsTogether;
    KnownProblem problem;
    Vector y;
    double t;
    Status next = Status::start;
    int evaluations = 0;
    int columnCalls = 0;  ///< Of the columns of difference Jacobians, taken together.
    Vector hookTimes;
    Vector hookState;
    std::string messages;
    Kind integrator;

private:
    Problem routines() {
        Problem given{
            .RHSFUNC =
                [this](double time, auto values, auto ydot) {
                    ++evaluations;
                    problem.f(time, values, ydot);
                },
            .JACFUNC = [this](double, Values values, int ML, int MU,
                              lu::MatrixView PD) { fillJacobian(values, ML, MU, PD); },
            .stepHook =
                [this](double time, std::span<double> values) {
                    hookTimes.push_back(time);
                    hookState.assign(values.begin(), values.end());
                    std::ranges::fill(values, 1e9);  // The integrator must not mind.
                },
            .messageSink = [this](int, std::string_view line) { (messages += line) += '\n'; }};
        if (columnsTogether) {
            given.perturbedRHS = [this](double time, Values values, Values d,
                                        const ColumnSink& sink) {
                moveEachColumn(time, values, d, sink);
            };
        }
        return given;
    }

    void moveEachColumn(double time, Values values, Values d, const ColumnSink& sink) {
        ++columnCalls;
        Vector moved(values.begin(), values.end());
        Vector ydot(values.size());
        for (std::size_t j = 0; j < values.size(); ++j) {
            moved[j] = values[j] + d[j];
            problem.f(time, moved, ydot);
            moved[j] = values[j];
            sink(static_cast<int>(j), ydot);
        }
    }

    void fillJacobian(Values values, int ML, int MU, lu::MatrixView PD) const {
        const bool banded = ML + MU > 0;
        for (int j = 0; j < std::ssize(values); ++j) {
            for (int i = 0; i < std::ssize(values); ++i) {
                if (banded && (i < j - MU || i > j + ML)) continue;
                PD(banded ? i - j + MU : i, j) += problem.jacobian(values, i, j);
            }
        }
    }
};

}  // namespace ode::test
