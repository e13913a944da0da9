// Where the time of a solve went, by grid, by activity and by kind of request.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "bvp/messages.h"

namespace bvp {

/// Reads the processor time in seconds.
using Clock = std::function<double()>;

/// The solver's own clock stands still, which keeps its output reproducible: a solve that took
/// no time prints no work report.
inline double CPUTIM() {
    return 0.0;
}

/// A time in 9 columns, such as "   1:15.3" or " 11:06:40"; blank unless it is positive.
std::string TIMWOR(double seconds);

/// The time of an activity includes that of its requests.
enum class Slot { TIMSTP, NEWTON, REFINE, FUNCTN, JACOBN, SOLVE, OTHER, count };

class WorkReport {
public:
    /// Starts timing a solve, and its first grid.
    WorkReport(Clock clock, int points);

    void start(Slot slot) { TIMER_[index(slot)] = clock_(); }

    /// Charges the time since `start`, as one event, to the current grid.
    void stop(Slot slot);

    void startGrid(int points);
    void stopGrid();

    /// The number of the current grid, counting from 1.
    int GRIDNO() const { return static_cast<int>(grids_.size()); }

    void print(const Messages& messages) const;

private:
    template <class T>
    using PerSlot = std::array<T, static_cast<std::size_t>(Slot::count)>;

    struct Grid {
        int SIZE = 0;
        double started = 0.0;
        double seconds = 0.0;
        PerSlot<double> DETAIL{};
        PerSlot<int> EVENTS{};
    };

    static std::size_t index(Slot slot) { return static_cast<std::size_t>(slot); }
    static std::string percentages(const PerSlot<double>& seconds, double total);
    static std::string averages(const Grid& grid);
    std::span<const Grid> listedGrids() const;
    void printPercentages(const Messages& messages, double total) const;
    void printAverages(const Messages& messages) const;

    Clock clock_;
    PerSlot<double> TIMER_{};
    PerSlot<double> TOTAL_{};
    std::vector<Grid> grids_;
};

}  // namespace bvp
