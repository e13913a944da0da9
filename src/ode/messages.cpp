// The layouts of the messages, and their way to the sink.
#include "ode/messages.h"

#include <fmt/core.h>

#include <algorithm>

#include "records/fatal_error.h"
#include "records/record.h"

namespace ode {
namespace {

/// The words around a message's values.
struct Captions {
    std::string_view preposition;
    char integer;
    char real;
};

std::string field(int value) {
    return records::formatted<"(I10)">(value);
}

std::string field(double value) {
    std::string text = records::formatted<"(E21.13)">(value);
    std::ranges::replace(text, 'E', 'D');
    return text;
}

template <typename Value>
std::string valueLine(std::string_view preposition, std::string_view place, char letter,
                      std::initializer_list<Value> values) {
    std::string line = fmt::format("      {} {},", preposition, place);
    int number = 0;
    for (const Value value : values) {
        line += number == 0 ? "  " : "   ";
        line += fmt::format("{}{} ={}", letter, ++number, field(value));
    }
    return line;
}

std::vector<std::string> withValues(std::string text, const Captions& captions, Integers integers,
                                    Reals reals) {
    std::vector<std::string> lines{std::move(text)};
    if (!std::empty(integers)) {
        lines.push_back(
            valueLine(captions.preposition, "above message", captions.integer, integers));
    }
    if (!std::empty(reals)) {
        const std::string_view place = reals.size() == 1 ? "above message" : "above";
        lines.push_back(valueLine(captions.preposition, place, captions.real, reals));
    }
    return lines;
}

}  // namespace

std::vector<std::string> XERRWD(std::string_view text, Integers integers, Reals reals) {
    return withValues(fmt::format(" {}", text), {"In", 'I', 'R'}, integers, reals);
}

std::vector<std::string> XERRWV(std::string_view text, Integers integers, Reals reals) {
    return withValues(fmt::format(" {:<50.50}", text), {"in", 'i', 'r'}, integers, reals);
}

void Messages::write(Message message, Integers integers, Reals reals) const {
    if (settings.MSGFLAG == 0 || !sink_) return;
    const MessageText& text = *std::ranges::find(style_.texts, message, &MessageText::message);
    const auto count = std::ranges::find(text.lines, "") - text.lines.begin();
    for (int k = 0; k < count; ++k) {
        const bool carriesValues = text.showsValues && k == count - 1;
        const auto lines = carriesValues ? style_.layOut(text.lines[k], integers, reals)
                                         : style_.layOut(text.lines[k], {}, {});
        for (const std::string& line : lines) sink_(settings.MSGUNIT, line);
    }
}

bool Messages::require(bool condition, Message message, Integers integers, Reals reals) const {
    if (!condition) write(message, integers, reals);
    return condition;
}

void Messages::abortRun() const {
    write(Message::runAborted);
    throw records::FatalError("");
}

}  // namespace ode
