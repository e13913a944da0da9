// The dense matrix of ints, stored row after row in one block: tables of indices and counts.
// It has no arithmetic. Indices count from 1; spans count from 0.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "numlib/containers/int_vector.h"

namespace numlib {

/// A dimension below 1 gives the empty, 0 x 0 matrix. Assignment keeps the object's number and, if
/// the number of elements stays, its memory. More than 2^31 - 3 elements are refused before
/// anything is allocated. Rebuilding edits (insertions, deletions, a rectangular transpose,
/// reordering) each use up one object number.
class OrvMatrixInt : public OrvObject, public Numbered<OrvMatrixInt> {
public:
    using Element = int;
    static constexpr const char* classText = "OrvMatrixInt class\n";

    OrvMatrixInt() = default;
    OrvMatrixInt(Uninitialized, int rows, int columns) { reshape(rows, columns); }
    /// All zeros.
    OrvMatrixInt(int rows, int columns);
    /// From rows x columns values, row by row.
    OrvMatrixInt(int rows, int columns, std::initializer_list<int> values);
    OrvMatrixInt(int rows, int columns, const int* values);
    /// The upper-left block of `A`.
    OrvMatrixInt(int rows, int columns, const OrvMatrixInt& A);
    /// The block of `A` that starts at (firstRow, firstColumn).
    OrvMatrixInt(int rows, int columns, int firstRow, int firstColumn, const OrvMatrixInt& A);
    /// A single column.
    explicit OrvMatrixInt(const OrvVectorInt& v);
    /// The text file; a dimension below 1 gives the empty matrix.
    explicit OrvMatrixInt(const std::string& fileName);
    /// The binary file; a dimension below 1 is fatal.
    OrvMatrixInt(Binary, const std::string& fileName);

    OrvMatrixInt(const OrvMatrixInt&) = default;
    /// Takes the storage and the number of `source`, which is left empty.
    OrvMatrixInt(OrvMatrixInt&& source) noexcept;
    OrvMatrixInt& operator=(const OrvMatrixInt&) = default;
    OrvMatrixInt& operator=(OrvMatrixInt&& source) noexcept;
    ~OrvMatrixInt() override = default;

    /// Becomes a single column.
    OrvMatrixInt& operator=(const OrvVectorInt& v);
    /// Sets every element.
    OrvMatrixInt& operator=(int c);

    /// Starts afresh under a new number, with unset elements.
    void Initialize(int rows, int columns);
    void Deinitialize() { reshape(0, 0); }
    /// New dimensions, elements unset if their number changes; the number stays.
    void Reinitialize(int rows, int columns) { reshape(rows, columns); }

    // Shape and raw access

    int numRows() const { return numRows_; }
    int numColumns() const { return numColumns_; }
    bool isSquare() const { return numRows_ == numColumns_; }
    /// The length of the block that the files carry, with its leading spare slot; 0 when empty.
    int size() const { return numRows_ == 0 ? 0 : storage_.size() + 1; }
    /// New dimensions; the elements are unset if their number changes.
    void reshape(int rows, int columns);
    std::span<int> elements() { return storage_.span(); }
    std::span<const int> elements() const { return storage_.span(); }
    std::span<int> rowAt(int offset) {
        return elements().subspan(offset * numColumns_, numColumns_);
    }
    std::span<const int> rowAt(int offset) const {
        return elements().subspan(offset * numColumns_, numColumns_);
    }
    /// Exchanges blocks and dimensions; the numbers stay.
    void swap(OrvMatrixInt& other);

    // Checked access

    int& operator()(int i, int j) { return elements()[offsetOf(i, j, kind::op, "()")]; }
    int operator()(int i, int j) const { return elements()[offsetOf(i, j, kind::op, "()")]; }
    int GetValue(int i, int j) const {
        return elements()[offsetOf(i, j, kind::function, "GetValue")];
    }
    void SetValue(int i, int j, int c) {
        elements()[offsetOf(i, j, kind::function, "SetValue")] = c;
    }

    OrvVectorInt GetRow(int i) const;
    void GetRow(int i, OrvVectorInt* v) const { gather(row(i, "GetRow"), v); }
    void SetRow(int i, const OrvVectorInt& v) { scatter(v, row(i, "SetRow"), "SetRow"); }
    void SetRow(int i, int c) { fill(row(i, "SetRow"), c); }
    OrvVectorInt GetColumn(int j) const;
    void GetColumn(int j, OrvVectorInt* v) const { gather(column(j, "GetColumn"), v); }
    void SetColumn(int j, const OrvVectorInt& v) {
        scatter(v, column(j, "SetColumn"), "SetColumn");
    }
    void SetColumn(int j, int c) { fill(column(j, "SetColumn"), c); }
    /// Diagonal k of a square matrix: 0 is the main one, positive ones lie above it.
    OrvVectorInt GetDiagonal(int k) const;
    void SetDiagonal(int k, int c) { fill(diagonal(k, "SetDiagonal"), c); }
    void SetDiagonal(int k, const OrvVectorInt& v) {
        scatter(v, diagonal(k, "SetDiagonal"), "SetDiagonal");
    }

    /// Byte for byte; two empty matrices are equal.
    friend bool operator==(const OrvMatrixInt& A, const OrvMatrixInt& B) {
        return A.objectNumber() == B.objectNumber() ||
               (A.numRows_ == B.numRows_ && A.numColumns_ == B.numColumns_ &&
                A.storage_ == B.storage_);
    }

    // Extremes, in row order from (1, 1); the first of equal ones gives the position. The Abs
    // forms compare and return magnitudes. An empty matrix gives 0 and writes no position.

    int Max(int* i = nullptr, int* j = nullptr) const { return whole(Extreme::max, i, j); }
    int MaxAbs(int* i = nullptr, int* j = nullptr) const { return whole(Extreme::maxAbs, i, j); }
    int Min(int* i = nullptr, int* j = nullptr) const { return whole(Extreme::min, i, j); }
    int MinAbs(int* i = nullptr, int* j = nullptr) const { return whole(Extreme::minAbs, i, j); }
    int MaxRow(int i, int* j = nullptr) const { return along(row(i, "MaxRow"), Extreme::max, j); }
    int MaxAbsRow(int i, int* j = nullptr) const {
        return along(row(i, "MaxAbsRow"), Extreme::maxAbs, j);
    }
    int MinRow(int i, int* j = nullptr) const { return along(row(i, "MinRow"), Extreme::min, j); }
    int MinAbsRow(int i, int* j = nullptr) const {
        return along(row(i, "MinAbsRow"), Extreme::minAbs, j);
    }
    int MaxColumn(int j, int* i = nullptr) const {
        return along(column(j, "MaxColumn"), Extreme::max, i);
    }
    int MaxAbsColumn(int j, int* i = nullptr) const {
        return along(column(j, "MaxAbsColumn"), Extreme::maxAbs, i);
    }
    int MinColumn(int j, int* i = nullptr) const {
        return along(column(j, "MinColumn"), Extreme::min, i);
    }
    int MinAbsColumn(int j, int* i = nullptr) const {
        return along(column(j, "MinAbsColumn"), Extreme::minAbs, i);
    }
    /// Per row the extreme and its column; per column the extreme and its row.
    void MaxOfRows(OrvVectorInt* values, OrvVectorInt* positions) const {
        ofLines(true, Extreme::max, values, positions);
    }
    void MaxAbsOfRows(OrvVectorInt* values, OrvVectorInt* positions) const {
        ofLines(true, Extreme::maxAbs, values, positions);
    }
    void MinOfRows(OrvVectorInt* values, OrvVectorInt* positions) const {
        ofLines(true, Extreme::min, values, positions);
    }
    void MinAbsOfRows(OrvVectorInt* values, OrvVectorInt* positions) const {
        ofLines(true, Extreme::minAbs, values, positions);
    }
    void MaxOfColumns(OrvVectorInt* values, OrvVectorInt* positions) const {
        ofLines(false, Extreme::max, values, positions);
    }
    void MaxAbsOfColumns(OrvVectorInt* values, OrvVectorInt* positions) const {
        ofLines(false, Extreme::maxAbs, values, positions);
    }
    void MinOfColumns(OrvVectorInt* values, OrvVectorInt* positions) const {
        ofLines(false, Extreme::min, values, positions);
    }
    void MinAbsOfColumns(OrvVectorInt* values, OrvVectorInt* positions) const {
        ofLines(false, Extreme::minAbs, values, positions);
    }

    /// Make `v` an alias of all elements, row by row, or of row i. It must not be used after the
    /// matrix has been resized or destroyed.
    void UseMatrixAsVector(OrvVectorInt* v);
    void UseMatrixRowAsVector(int i, OrvVectorInt* v);

    // Editing

    /// A new row at position i: first for i <= 1, last beyond the end. An empty matrix becomes
    /// i rows of v's size, the last being v.
    void InsertRow(int i, const OrvVectorInt& v);
    /// A row of c's; an empty matrix stays empty.
    void InsertRow(int i, int c);
    /// A new column at position j, clamped to 1 .. numColumns + 1. An empty matrix becomes
    /// j columns of v's size, the last being v.
    void InsertColumn(int j, const OrvVectorInt& v);
    void InsertColumn(int j, int c);
    void AppendRow(const OrvVectorInt& v) { InsertRow(numRows_ + 1, v); }
    void AppendRow(int c) { InsertRow(numRows_ + 1, c); }
    void AppendColumn(const OrvVectorInt& v) { InsertColumn(numColumns_ + 1, v); }
    void AppendColumn(int c) { InsertColumn(numColumns_ + 1, c); }
    /// Appends the rows rows[1], rows[2], ... of `B`.
    void AppendRowsFromMatrix(const OrvVectorInt& rows, const OrvMatrixInt& B);
    /// An index outside the matrix changes nothing.
    void DeleteRow(int i);
    void DeleteColumn(int j);
    /// An index listed twice is fatal; those outside the matrix are skipped.
    void DeleteRows(const OrvVectorInt& list);
    void DeleteColumns(const OrvVectorInt& list);
    /// An index outside the matrix changes nothing.
    void SwapRows(int i, int k);
    void SwapColumns(int j, int k);

    // Files and printing

    void Save(const std::string& fileName) const;
    void Save(Binary, const std::string& fileName) const;
    void PrintObject() const override;
    void PrintByRows() const;
    void PrintByColumns() const;

    /// Reads the layout of a file from where `reader` stands: the dimensions, then the elements
    /// (after the spare slot in a binary file). The number stays.
    void read(ContainerReader& reader, Encoding encoding);

private:
    /// A row, column or diagonal: `count` elements `stride` apart from the offset `first`.
    struct Line {
        int first;
        int stride;
        int count;
    };

    int offsetOf(int i, int j, const char* where, const char* label) const {
        if (i < 1 || i > numRows_ || j < 1 || j > numColumns_) {
            fail(classText, reason::indexOutOfRange, where, label);
        }
        return (i - 1) * numColumns_ + (j - 1);
    }
    Line row(int i, const char* label) const;
    Line column(int j, const char* label) const;
    Line diagonal(int k, const char* label) const;
    void gather(Line line, OrvVectorInt* v) const;
    void scatter(const OrvVectorInt& v, Line line, const char* label);
    void fill(Line line, int c);
    enum class Extreme { max, maxAbs, min, minAbs };
    /// The extreme of a line, and its 0-based place along it when there is one.
    int extreme(Line line, Extreme which, int* place) const;
    int whole(Extreme which, int* i, int* j) const;
    int along(Line line, Extreme which, int* position) const;
    void ofLines(bool rows, Extreme which, OrvVectorInt* values, OrvVectorInt* positions) const;
    /// Takes the rows x columns `values` as the result of an edit, which uses up one number.
    void rebuild(int rows, int columns, std::span<const int> values);
    void copyBlock(int rows, int columns, int firstRow, int firstColumn, const OrvMatrixInt& A,
                   const char* why);

    Storage<int> storage_{classText, 0};
    int numRows_ = 0;
    int numColumns_ = 0;
};

/// Gives `A` these dimensions. All elements become 0, even if the dimensions stay, unless `noZero`.
void ChangeDimensions(int rows, int columns, OrvMatrixInt* A, bool noZero = false);
void Delete(OrvMatrixInt* A);
void Swap(OrvMatrixInt* A, OrvMatrixInt* B);
void Transpose(OrvMatrixInt* A);
/// A's elements, row by row, from `v`, which must hold exactly as many.
void CopyDataFromVector(OrvMatrixInt* A, const OrvVectorInt& v);
/// Row i of the result is row order[i] of `A` (column order[j] in the second).
void ReorderRows(OrvMatrixInt* A, const OrvVectorInt& order);
void ReorderColumns(OrvMatrixInt* A, const OrvVectorInt& order);
/// The rows of `A` above those of `B`; the columns of `A` to the left of those of `B`.
OrvMatrixInt operator&&(const OrvMatrixInt& A, const OrvMatrixInt& B);
OrvMatrixInt operator||(const OrvMatrixInt& A, const OrvMatrixInt& B);
void Load(OrvMatrixInt* A, const std::string& fileName);
void Load(OrvMatrixInt* A, Binary, const std::string& fileName);

/// The number of elements of a rows x columns block, or the class's "No room in heap" when the
/// block, with its spare slot, would hold more than 2^31 - 2 values.
std::int64_t checkedElementCount(std::int64_t rows, std::int64_t columns, const char* classText,
                                 const char* label = "Initialize");

}  // namespace numlib
