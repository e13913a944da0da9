// Reverse communication: the solver never evaluates the equations, it asks its caller to.
#pragma once

#include <coroutine>
#include <span>
#include <utility>
#include <vector>

namespace bvp {

enum class Request {
    finished,  ///< No request: the solve is over.
    FUNCTN,    ///< Replace `BUFFER` by the residual at `BUFFER`.
    JACOBN,    ///< Evaluate and factor the Jacobian at `BUFFER`, and set `CONDNO`.
    SOLVE,     ///< Replace `BUFFER` by the solution x of J x = `BUFFER`.
    STORE,     ///< Keep `BUFFER` as the previous time level.
    SHOW,      ///< Print the solution in `BUFFER`.
    SAVE,      ///< `BUFFER` holds the latest accepted solution; nothing need be done.
    UPDATE,    ///< The grid is new: refresh the values of `BUFFER` that depend on it.
};

/// What passes between the solver and its caller at a request.
class Exchange {
public:
    std::vector<double> BUFFER;
    bool TIMDEP = false;  ///< The time-dependent residual or Jacobian is wanted...
    double TSNOW = 0.0;   ///< ...for a time step of this size.
    double CONDNO = 0.0;  ///< The caller's estimate of its latest Jacobian's condition number.

    struct Suspension : std::suspend_always {
        Exchange& exchange;
        void await_suspend(std::coroutine_handle<> routine) const { exchange.waiting_ = routine; }
    };

    /// `co_await ask(request, values)` suspends a routine until the caller has served it.
    Suspension ask(Request request, std::span<const double> values) {
        BUFFER.assign(values.begin(), values.end());
        return ask(request);
    }

    /// The same, on `BUFFER` as it stands.
    Suspension ask(Request request) {
        pending_ = request;
        return {{}, *this};
    }

    /// Makes `routine` the one that the next `resume` runs.
    void begin(std::coroutine_handle<> routine) { waiting_ = routine; }

    /// Runs the waiting routine, if there is one, up to the next request or to its end.
    Request resume() {
        pending_ = Request::finished;
        if (waiting_) std::exchange(waiting_, nullptr).resume();
        return pending_;
    }

private:
    Request pending_ = Request::finished;
    std::coroutine_handle<> waiting_;
};

}  // namespace bvp
