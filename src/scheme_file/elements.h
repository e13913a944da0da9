// The element table that both programs share: atom counts are always listed in this order.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace scheme_file {

inline constexpr int elementCount = 19;

inline constexpr std::array<std::string_view, elementCount> elementSymbols{
    "C", "H", "CL", "O", "N",  "S",  "BR", "F",  "AR", "HE",
    "I", "P", "AL", "K", "CA", "NA", "LI", "TI", "SI"};

/// Atoms of each element in one molecule.
using Composition = std::array<int, elementCount>;

/// Position of an upper-case symbol in the table.
constexpr std::optional<int> findElement(std::string_view symbol) {
    for (int element = 0; element < elementCount; ++element) {
        if (elementSymbols[element] == symbol) return element;
    }
    return std::nullopt;
}

inline constexpr int carbon = *findElement("C");
inline constexpr int hydrogen = *findElement("H");
inline constexpr int oxygen = *findElement("O");
inline constexpr int nitrogen = *findElement("N");

}  // namespace scheme_file
