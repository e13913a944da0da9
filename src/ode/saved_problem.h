// A problem put aside, to be continued later by the same integrator or another of its kind.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "ode/workspace.h"

namespace ode {

struct SavedProblem {
    std::vector<double> RSAV;  ///< The reals of the state block, in the integrator's fixed order.
    std::vector<int> ISAV;     ///< Its integers.
    Workspace work;
};

enum class Job { save = 1, restore = 2 };

/// Copies fields to or from a saved problem, so that one list of them serves both directions.
/// A temporary stands for a field that follows from others: it is saved, and ignored on restoring.
class StateTransfer {
public:
    /// Copies the workspace at once.
    StateTransfer(SavedProblem& saved, Job job, Workspace& work) : saved_(saved), job_(job) {
        if (job == Job::restore) {
            work = saved.work;
        } else {
            saved = {.RSAV = {}, .ISAV = {}, .work = work};
        }
    }

    /// Fields are reals, integers, switches, enumerations, or arrays of these.
    void operator()(auto&&... fields) { (copy(fields), ...); }

    /// Passes over integer slots that hold nothing.
    void skipIntegers(int count) {
        for (int slot = 0; slot < count; ++slot) (*this)(0);
    }

private:
    template <typename Field>
    void copy(Field& field) {
        if constexpr (std::is_floating_point_v<Field>) {
            copyScalar(field, saved_.RSAV, nextReal_);
        } else if constexpr (std::is_scalar_v<Field>) {
            copyScalar(field, saved_.ISAV, nextInteger_);
        } else {
            for (auto& element : field) copy(element);
        }
    }

    template <typename Field, typename Slot>
    void copyScalar(Field& field, std::vector<Slot>& slots, std::size_t& next) {
        if (job_ == Job::restore) {
            field = static_cast<Field>(slots.at(next++));
        } else {
            slots.push_back(static_cast<Slot>(field));
        }
    }

    SavedProblem& saved_;
    Job job_;
    std::size_t nextReal_ = 0;
    std::size_t nextInteger_ = 0;
};

}  // namespace ode
