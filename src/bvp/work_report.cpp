// The timing statistics of a solve and their tables.
#include "bvp/work_report.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "records/record.h"

namespace bvp {
namespace {

constexpr int mostGridsListed = 100;
constexpr double minute = 60.0;
constexpr double hour = 3600.0;
constexpr std::string_view noteOnSpace = "SPACE LIMITATIONS PREVENT RETAINING TIMING DATA FOR";

std::string_view layoutOfTime(double seconds) {
    if (seconds >= 10 * hour) return "HOURS : MINUTES : SECONDS";
    if (seconds >= hour) return "HOURS : MINUTES : SECONDS . FRACTION";
    return seconds >= minute ? "MINUTES : SECONDS . FRACTION" : "SECONDS . FRACTION";
}

using HEADER = std::array<std::array<std::string_view, 3>, 3>;

void printHeading(const Messages& messages, std::string_view title, const HEADER& rows,
                  std::array<int, 3> widths) {
    messages.say(title);
    messages.emptyLine();
    for (const auto& row : rows) {
        messages.indented(fmt::format("{:<{}}{:<{}}{:<{}}", row[0], widths[0], row[1], widths[1],
                                      row[2], widths[2]));
    }
    messages.emptyLine();
}

}  // namespace

std::string TIMWOR(double seconds) {
    if (seconds <= 0.0) return std::string(9, ' ');
    const int hours = static_cast<int>(seconds / hour);
    const int minutes = static_cast<int>(std::fmod(seconds, hour) / minute);
    const double rest = std::fmod(seconds, minute);
    std::string text = hours < 10
                           ? fmt::format("{}:{:02}:{:04.1f}", hours, minutes, rest)
                           : fmt::format("{:3}:{:02}:{:02}", hours, minutes, std::lround(rest));
    std::fill_n(text.begin(), text.find_first_not_of("0 :"), ' ');
    return text;
}

WorkReport::WorkReport(Clock clock, int points) : clock_(std::move(clock)) {
    startGrid(points);
}

void WorkReport::stop(Slot slot) {
    const std::size_t k = index(slot);
    const double seconds = clock_() - TIMER_[k];
    TOTAL_[k] += seconds;
    grids_.back().DETAIL[k] += seconds;
    ++grids_.back().EVENTS[k];
}

void WorkReport::startGrid(int points) {
    grids_.push_back({.SIZE = points, .started = clock_()});
}

void WorkReport::stopGrid() {
    grids_.back().seconds = clock_() - grids_.back().started;
}

void WorkReport::print(const Messages& messages) const {
    const double total = clock_() - grids_.front().started;
    if (total <= 0.0) return;
    messages.say("TOTAL CPU TIME.");
    messages.emptyLine();
    messages.indented(fmt::format("{}  {:<60}", TIMWOR(total), layoutOfTime(total)));
    printPercentages(messages, total);
    printAverages(messages);
}

std::span<const WorkReport::Grid> WorkReport::listedGrids() const {
    return std::span(grids_).first(std::min(GRIDNO(), mostGridsListed));
}

std::string WorkReport::percentages(const PerSlot<double>& seconds, double total) {
    std::string text;
    for (std::size_t k = 0; k < seconds.size(); ++k) {
        if (k == index(Slot::FUNCTN)) text += ' ';
        text += records::formatted<"(1X,F6.1)">(100.0 * seconds[k] / total);
    }
    return text;
}

void WorkReport::printPercentages(const Messages& messages, double total) const {
    printHeading(messages, "PERCENT OF TOTAL CPU TIME.",
                 {{{"", "ACTIVITY", "EVENT"},
                   {"  GRID    GRID", "--------------------", "---------------------------"},
                   {"POINTS   TOTAL", "TIMSTP NEWTON REFINE", "FUNCTN JACOBN  SOLVE  OTHER"}}},
                 {16, 22, 27});
    for (const Grid& grid : listedGrids()) {
        messages.indented(records::formatted<"(I6,2X,F6.1,1X,A)">(
            grid.SIZE, 100.0 * grid.seconds / total, percentages(grid.DETAIL, total)));
    }
    if (GRIDNO() > 1) {
        messages.emptyLine();
        messages.indented(" TOTAL         " + percentages(TOTAL_, total));
    }
    if (GRIDNO() > mostGridsListed) {
        messages.emptyLine();
        messages.indented(noteOnSpace);
        messages.indented("EVERY GRID.  NEVERTHELESS, THE TOTALS REFER TO ALL");
        messages.indented("GRIDS; THEY ARE NOT COLUMN SUMS.");
    }
}

std::string WorkReport::averages(const Grid& grid) {
    const auto events = [&](Slot slot) { return grid.EVENTS[index(slot)]; };
    const auto mean = [&](Slot slot) {
        return grid.DETAIL[index(slot)] / std::max(events(slot), 1);
    };
    return records::formatted<"(I6,3X,F7.3,2X,F7.2,2X,F7.3,1X,3(2X,I7))">(
        grid.SIZE, mean(Slot::FUNCTN), mean(Slot::JACOBN), mean(Slot::SOLVE), events(Slot::FUNCTN),
        events(Slot::JACOBN), events(Slot::SOLVE));
}

void WorkReport::printAverages(const Messages& messages) const {
    constexpr std::string_view rule = "-------------------------";
    constexpr std::string_view requests = " FUNCTN   JACOBN    SOLVE";
    printHeading(messages, "AVERAGE CPU TIME.",
                 {{{"", "AVERAGE SECONDS", "NUMBER OF EVENTS"},
                   {"  GRID", rule, rule},
                   {"POINTS", requests, requests}}},
                 {9, 28, 25});
    for (const Grid& grid : listedGrids()) messages.indented(averages(grid));
    if (GRIDNO() > mostGridsListed) {
        messages.emptyLine();
        messages.indented(noteOnSpace);
        messages.indented("EVERY GRID.");
    }
}

}  // namespace bvp
