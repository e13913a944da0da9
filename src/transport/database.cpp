// Reader of the transport database.
#include "transport/database.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "records/fatal_error.h"
#include "records/input_file.h"
#include "records/numbers.h"
#include "records/output_file.h"
#include "records/text.h"

namespace transport {
namespace {

constexpr const char* missingSpeciesFile = "specie_mancanti.ris";

/// A species' line, for reading its numbers and for saying what is wrong with them.
struct Entry {
    const std::string& path;
    int lineNumber;
    std::string_view line;

    void require(bool condition, std::string_view complaint) const {
        if (condition) return;
        throw records::FatalError(
            fmt::format("Error in \"{}\", line {}: {}.\n{}", path, lineNumber, complaint, line));
    }

    Molecule parse(std::span<const std::string_view> fields) const {
        std::array<double, 6> numbers{};
        require(fields.size() == numbers.size(), "six numbers must follow the name");
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const std::optional<double> number = records::parseReal(fields[i]);
            require(number.has_value(), fmt::format("\"{}\" is not a number", fields[i]));
            numbers[i] = number.value_or(0);
        }
        const auto [geometry, wellDepth, diameter, dipole, polarizability, relaxation] = numbers;
        require(geometry == 0 || geometry == 1 || geometry == 2, "the geometry must be 0, 1 or 2");
        require(wellDepth > 0 && diameter > 0, "the well depth and the diameter must be positive");
        require(std::ranges::min(numbers) >= 0, "no value may be negative");
        return {.geometry = static_cast<Geometry>(geometry),
                .wellDepth = wellDepth,
                .diameter = diameter,
                .dipoleMoment = dipole,
                .polarizability = polarizability,
                .rotationalRelaxation = relaxation};
    }
};

[[noreturn]] void reportMissing(const std::string& path, std::span<const std::string> missing) {
    records::TextFile list(missingSpeciesFile);
    for (const std::string& name : missing) list.line(name);
    list.close();
    throw records::FatalError(
        fmt::format("\"{}\" lacks {} of the scheme's species, first {}: see \"{}\" for the list.",
                    path, missing.size(), missing.front(), missingSpeciesFile));
}

}  // namespace

std::vector<Molecule> readDatabase(const std::string& path, std::span<const std::string> names) {
    std::optional<records::LineReader> reader = records::LineReader::open(path);
    if (!reader) {
        throw records::FatalError(fmt::format("Cannot read the transport database \"{}\".", path));
    }
    std::vector<std::string> wanted;
    for (const std::string& name : names) wanted.push_back(records::UPCASE(records::trimmed(name)));

    std::vector<Molecule> molecules(names.size());
    std::vector<bool> found(names.size());
    while (const std::optional<std::string_view> line = reader->next()) {
        const auto words = records::words(line->substr(0, records::IPPLEN(*line)));
        if (words.empty()) continue;
        const std::string name = records::UPCASE(words.front());
        for (std::size_t k = 0; k < wanted.size(); ++k) {
            if (found[k] || wanted[k] != name) continue;
            molecules[k] =
                Entry{path, reader->lineNumber(), *line}.parse(std::span(words).subspan(1));
            found[k] = true;
        }
    }

    std::vector<std::string> missing;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (!found[k]) missing.emplace_back(records::trimmed(names[k]));
    }
    if (!missing.empty()) reportMissing(path, missing);
    return molecules;
}

}  // namespace transport
