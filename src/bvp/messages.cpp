// The layout of the solver's messages.
#include "bvp/messages.h"

#include <fmt/core.h>

#include <cmath>

#include "records/record.h"

namespace bvp {
namespace {

constexpr std::string_view indent = "          ";

void writeMessage(records::TextFile& file, std::string_view routine, std::string_view text) {
    file.line();
    std::string margin = fmt::format(" {:<9}", fmt::format("{}:", routine));
    for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        file.line(margin.append(text.substr(0, end)));
        text.remove_prefix(end + 1);
        margin = indent;
    }
    file.line(margin.append(text));
}

}  // namespace

void Messages::say(std::string_view text) const {
    if (output_.OUTPUT) writeMessage(*output_.OUTPUT, routine_, text);
}

void Messages::announce(std::string_view text) const {
    say(text);
    if (output_.OUTPUT && output_.copy) writeMessage(*output_.copy, routine_, text);
}

void Messages::indented(std::string_view text) const {
    if (output_.OUTPUT) output_.OUTPUT->line(std::string(indent).append(text));
}

void Messages::emptyLine() const {
    if (output_.OUTPUT) output_.OUTPUT->line();
}

void Messages::fail(std::string_view text, std::initializer_list<Value> values) const {
    say(text);
    if (values.size() > 0) emptyLine();
    for (const Value& value : values) indented(fmt::format("{:10}  {}", value.number, value.label));
    throw ERROR(fmt::format("{}:  {}", routine_, text));
}

std::string LOGSTR(double value) {
    if (value > 0.0) return records::formatted<"(F9.2)">(std::log10(value));
    return fmt::format("{:>9}", value == 0.0 ? "NULL" : "?");
}

}  // namespace bvp
