// Console lines, the date, and the two ways in which a run stops.
#include "run/console.h"

#include <fmt/core.h>

#include <array>
#include <cstdio>

#include "records/fatal_error.h"
#include "records/output_file.h"
#include "records/text.h"

namespace run {

namespace {

/// A failure does not interrupt the run; flushConsole() tells of it.
void show(std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

void ZLKR_WARNING(std::string_view text) {
    show(" ");
    show(text);
    show("\n");
}

void ZLKR_MESSAGE(int step, double time, double temperature, double conversion) {
    records::TextFile line;
    line.write<"(1X,'Step n^ ',I5,'  Time ',G11.5,'   Temperature ',F8.3,'  Conversion ',G11.5)">(
        step, time, temperature, conversion);
    show(line.contents());
}

bool flushConsole() {
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

std::string THEDATE(std::time_t moment) {
    constexpr std::size_t width = 26;
    constexpr std::array months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm date{};
    localtime_r(&moment, &date);
    return records::padded(
        fmt::format(" {:2} {} {:4}", date.tm_mday, months.at(date.tm_mon), 1900 + date.tm_year),
        width);
}

void STOPPA(Outcome outcome) {
    if (outcome == Outcome::success) throw RunFinished{};
    throw records::FatalError("");
}

void fail(std::string_view message) {
    ZLKR_WARNING(message);
    STOPPA(Outcome::failure);
}

}  // namespace run
