// The solver's console lines, the date of its file headers, and the way a run ends.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace run {

/// Writes one line to standard output: a blank, then `text`.
void ZLKR_WARNING(std::string_view text);

/// Writes the progress line of an integration: time in s, temperature in K, conversion in %.
void ZLKR_MESSAGE(int step, double time, double temperature, double conversion);

/// False if some line could not be written, as when the console is a file on a full disk.
bool flushConsole();

/// The local date of `moment` in 26 characters, such as "  7 Aug 2013" followed by blanks.
std::string THEDATE(std::time_t moment = std::time(nullptr));

enum class Outcome {
    success,  ///< A regular end: exit status 0.
    failure,  ///< Exit status 1; the caller has said why.
};

/// Thrown by STOPPA when a unit has brought the run to a regular end.
struct RunFinished {};

/// Ends the run without a message, by throwing RunFinished or records::FatalError.
[[noreturn]] void STOPPA(Outcome outcome);

/// Shows `message` on the console and ends the run as a failure.
[[noreturn]] void fail(std::string_view message);

}  // namespace run
