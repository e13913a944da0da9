// The command line of the pre-processor.
#include "preprocessor/options.h"

#include "preprocessor/failure.h"

namespace preprocessor {

Options parseCommandLine(std::span<const std::string> arguments) {
    constexpr std::string_view usage = "USAGE: PRAVIK [-OPTIONS] TEXTFILE";
    if (arguments.empty()) FATALERR(usage);
    if (arguments.size() != 2) return {.workFile = arguments.front()};

    const std::string& letters = arguments.front();
    if (!letters.starts_with('-')) {
        SchemeError error(usage);
        error.CURLINE = letters;
        throw error;
    }
    const auto given = [&](const char* spellings) {
        return letters.find_first_of(spellings) != std::string::npos;
    };
    return {.workFile = arguments.back(),
            .fromDump = given("1"),
            .searchRepeats = !given("nN"),
            .interchangeFormats = given("kK")};
}

}  // namespace preprocessor
