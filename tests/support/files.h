// Files for tests: scratch folders, the shared data, and tables of reference results.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace support {

/// A fresh, empty folder that is the working directory for as long as the object lives.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view content);

/// `text` with the first occurrence of `from`, which must exist, replaced by `to`.
std::string replaced(std::string text, std::string_view from, std::string_view to);

/// How often `part` stands in `text`.
int occurrences(std::string_view text, std::string_view part);

/// A file of the repository, such as "examples/tank/tank.dat".
std::filesystem::path sourceFile(std::string_view name);

/// A file of the shared data, such as "mechanisms/gri30.inp".
std::filesystem::path dataFile(std::string_view name);
bool haveSharedData();

/// One row of a comma-separated table, by column name.
struct CsvRow {
    std::map<std::string, std::string> fields;

    const std::string& text(const std::string& column) const { return fields.at(column); }
    double number(const std::string& column) const { return std::stod(text(column)); }
};

std::vector<CsvRow> readCsv(const std::filesystem::path& path);

struct Amount {
    std::string species;
    double moles = 0;
};

/// The items of a composition as those tables write it, such as "H2:2 O2:1".
std::vector<Amount> amountsOf(const std::string& composition);

}  // namespace support

#define SKIP_WITHOUT_SHARED_DATA() \
    if (!support::haveSharedData()) GTEST_SKIP() << "the shared data folder is absent"
