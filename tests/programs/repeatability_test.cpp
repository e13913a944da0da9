// The same input gives the same files, byte for byte, whenever it runs: only the date may differ.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/programs.h"

namespace {

namespace fs = std::filesystem;

/// The file with every date, such as "28 Dec 2026", blanked out.
std::string withoutDates(const fs::path& path) {
    static const std::regex date(
        R"([ 0-9][0-9] (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{4})");
    return std::regex_replace(support::readFile(path), date, "DD Mmm YYYY");
}

class RepeatedExample : public testing::TestWithParam<std::string> {};

TEST_P(RepeatedExample, WritesTheSameFilesTwice) {
    const support::ScratchFolder folder;
    for (const char* copy : {"first", "second"}) {
        const auto run = support::runExample(GetParam(), fs::current_path() / copy);
        ASSERT_EQ(run.status, 0) << run.console;
    }
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator("first")) {
        if (!entry.is_regular_file()) continue;
        const auto twin = "second" / fs::relative(entry.path(), "first");
        ASSERT_TRUE(fs::exists(twin)) << twin;
        EXPECT_EQ(withoutDates(entry.path()), withoutDates(twin)) << entry.path();
        ++compared;
    }
    for (const auto& entry : fs::recursive_directory_iterator("second")) {
        compared -= entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(compared, 0) << "the second run wrote other files";
}

/// Every folder of examples/ with a `run` script.
std::vector<std::string> examples() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(support::sourceFile("examples"))) {
        if (fs::exists(entry.path() / "run")) names.push_back(entry.path().filename());
    }
    std::ranges::sort(names);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Examples, RepeatedExample, testing::ValuesIn(examples()),
                         [](const auto& parameter) {
                             std::string name = parameter.param;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
