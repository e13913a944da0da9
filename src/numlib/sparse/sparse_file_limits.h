// The text form of sparse files, and what their readers accept before they allocate anything.
#pragma once

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "numlib/containers/container_file.h"
#include "numlib/core/errors.h"
#include "numlib/core/print_file.h"

namespace numlib {

/// The size of a file in bytes, 0 when it cannot be told.
inline std::int64_t sparseFileBytes(const std::string& fileName) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(fileName, error);
    return error ? 0 : static_cast<std::int64_t>(bytes);
}

/// A row table costs a pointer per row even for empty rows, so the rows that a file may declare
/// are bounded by what the file holds: a million, or 64 per byte of the file, whichever is more.
/// Beyond that the file is refused as unreadable, before the table is allocated.
inline void refuseAbsurdSparseRows(std::int64_t rows, const std::string& fileName,
                                   const std::string& unreadable) {
    constexpr std::int64_t alwaysAccepted = 1 << 20;
    constexpr std::int64_t rowsPerByte = 64;
    const std::int64_t limit = std::max(alwaysAccepted, rowsPerByte * sparseFileBytes(fileName));
    if (rows > limit || rows > INT32_MAX - 1) OrvFatalError("%s", unreadable.c_str());
}

/// One value of a binary file, in the element type's own width.
template <class T>
double readElementValue(ContainerReader& reader) {
    if constexpr (sizeof(T) == sizeof(std::int32_t)) {
        return std::bit_cast<float>(reader.read<int>());
    } else {
        return reader.read<double>();
    }
}

/// Reads the text form: a header of rows and columns, then (row, column, value) triples until the
/// end. `shape` receives the header, `store` each triple. An end of file before the header is
/// "EOF"; anything but whole triples after it is unreadable.
template <class Shape, class Store>
void readSparseTextFile(const std::string& fileName, const char* classText, const char* where,
                        const char* label, Shape shape, Store store) {
    const std::string unreadable =
        fileMessage(classText, reason::cannotRead, fileName, where, label);
    ContainerReader reader(
        fileName, Encoding::text,
        {fileMessage(classText, reason::cannotOpen, fileName, where, label), unreadable});
    const auto header = [&] {
        if (reader.atEnd()) OrvFatalError("%s EOF", classText);
        return reader.read<int>();
    };
    const int rows = header();
    const int columns = header();
    refuseAbsurdSparseRows(rows, fileName, unreadable);
    shape(rows, columns);
    while (!reader.atEnd()) {
        const int i = reader.read<int>();
        const int j = reader.read<int>();
        const double value = reader.read<double>();
        store(i, j, value);
    }
}

}  // namespace numlib
