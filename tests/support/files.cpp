// Files for tests: scratch folders, the shared data, and tables of reference results.
#include "support/files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace support {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> splitCsvLine(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else if (c != '\r') {
            fields.back() += c;
        }
    }
    return fields;
}

}  // namespace

ScratchFolder::ScratchFolder() : previous_(fs::current_path()) {
    std::string pattern = fs::temp_directory_path() / "zelkor-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    path_ = pattern;
    fs::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void writeFile(const fs::path& path, std::string_view content) {
    std::ofstream file(path, std::ios::binary);
    if (!(file << content)) throw std::runtime_error("cannot write " + path.string());
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const auto position = text.find(from);
    if (position == std::string::npos) throw std::runtime_error("no " + std::string(from));
    return text.replace(position, from.size(), to);
}

int occurrences(std::string_view text, std::string_view part) {
    int count = 0;
    for (auto at = text.find(part); at != text.npos; at = text.find(part, at + 1)) ++count;
    return count;
}

fs::path sourceFile(std::string_view name) {
    return fs::path(SOURCE_DIR) / name;
}

fs::path dataFile(std::string_view name) {
    return fs::path(DATA_DIR) / name;
}

bool haveSharedData() {
    return fs::is_directory(DATA_DIR);
}

std::vector<CsvRow> readCsv(const fs::path& path) {
    std::istringstream lines(readFile(path));
    std::string line;
    std::getline(lines, line);
    const auto columns = splitCsvLine(line);
    std::vector<CsvRow> rows;
    while (std::getline(lines, line)) {
        const auto fields = splitCsvLine(line);
        auto& row = rows.emplace_back();
        for (std::size_t i = 0; i < columns.size(); ++i) row.fields[columns[i]] = fields.at(i);
    }
    return rows;
}

std::vector<Amount> amountsOf(const std::string& composition) {
    std::vector<Amount> amounts;
    std::istringstream items(composition);
    for (std::string item; items >> item;) {
        const std::size_t colon = item.find(':');
        amounts.push_back({item.substr(0, colon), std::stod(item.substr(colon + 1))});
    }
    return amounts;
}

}  // namespace support
