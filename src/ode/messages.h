// The integrators' messages. Both report the same events, each in its own words and layout.
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ode/problem.h"

namespace ode {

enum class Message {
    // Illegal input.
    illegalISTATE,
    illegalITASK,
    notInitialized,
    illegalTOUT,
    illegalT,
    illegalTCRIT,
    noEquations,
    moreEquations,
    illegalITOL,
    illegalMF,
    illegalML,
    illegalMU,
    negativeMAXORD,
    negativeMXSTEP,
    negativeMXHNIL,
    outputBehindStart,
    directionOfH0,
    negativeHMAX,
    negativeHMIN,
    negativeRTOL,
    negativeATOL,
    initialWeight,
    outputTooClose,
    outputBehindLastStep,
    limitPassed,
    limitBehindOutput,
    initialAccuracy,
    interpolationFailed,
    // Interpolation.
    illegalDerivative,
    illegalPoint,
    lastStepInterval,
    // Warnings.
    stepBelowRoundoff,
    lastWarning,
    // Failures.
    tooMuchWork,
    weightVanished,
    tooMuchAccuracy,
    errorTestFailed,
    correctorFailed,
    // The end of the run.
    repeatedEmptyCalls,
    repeatedIllegalInput,
    runAborted,
};

/// At most two of each kind go with a message, and are printed after its last line.
using Integers = std::initializer_list<int>;
using Reals = std::initializer_list<double>;

/// The printed lines for one line of text with its values, in DVINT's and in LSINT's layout.
std::vector<std::string> XERRWD(std::string_view text, Integers integers, Reals reals);
std::vector<std::string> XERRWV(std::string_view text, Integers integers, Reals reals);

struct MessageText {
    Message message;
    std::array<std::string_view, 3> lines;
    bool showsValues = true;
};

struct MessageStyle {
    std::span<const MessageText> texts;
    decltype(&XERRWD) layOut;
};

struct MSGSET {
    int MSGFLAG = 1;  ///< 0 suppresses the messages.
    int MSGUNIT = 6;  ///< The unit number that the sink is told; 6 stands for the console.
};

class Messages {
public:
    using Sink = decltype(Problem::messageSink);

    Messages(MessageStyle style, Sink sink) : style_(style), sink_(std::move(sink)) {}

    void write(Message message, Integers integers = {}, Reals reals = {}) const;

    /// Returns `condition`, after writing the message if it is false.
    bool require(bool condition, Message message, Integers integers = {}, Reals reals = {}) const;

    /// Says that the caller seems caught in a loop, and throws a records::FatalError.
    [[noreturn]] void abortRun() const;

    MSGSET settings;

private:
    MessageStyle style_;
    Sink sink_;
};

}  // namespace ode
