// The pre-processor's progress lines and messages.
#include "preprocessor/console.h"

#include <utility>

namespace preprocessor {

void Console::stage(std::string_view text) {
    file().put(text);
    lineOpen_ = true;
}

void Console::done(std::string_view text) {
    out_.list(text);
    lineOpen_ = false;
}

void Console::line(std::string_view text) {
    const auto end = text.find('\n');
    if (const auto first = text.substr(0, end); first.empty()) {
        file().line();
    } else {
        file().list(first);
    }
    if (end != std::string_view::npos) line(text.substr(end + 1));
}

records::TextFile& Console::file() {
    if (std::exchange(lineOpen_, false)) out_.line();
    return out_;
}

}  // namespace preprocessor
