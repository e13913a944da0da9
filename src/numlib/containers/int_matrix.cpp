// The dense matrix of ints, stored row after row in one block: tables of indices and counts.
#include "numlib/containers/int_matrix.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

namespace numlib {
namespace {

void requireDimensions(bool valid, const char* where, const char* label) {
    if (!valid) fail(OrvMatrixInt::classText, reason::dimensionCheck, where, label);
}

/// One file operation, with the words for its messages.
struct IntMatrixFile {
    const std::string& name;
    const char* where;
    const char* label;
    const char* openLabel = label;

    FileMessages messages(const char* transferReason) const {
        const char* const classText = OrvMatrixInt::classText;
        return {fileMessage(classText, reason::cannotOpen, name, where, openLabel),
                fileMessage(classText, transferReason, "", where, label)};
    }

    void read(Encoding encoding, OrvMatrixInt* A) const {
        ContainerReader reader(name, encoding, messages(reason::cannotRead));
        A->read(reader, encoding);
    }
};

std::int64_t magnitude(int x) {
    return x < 0 ? -std::int64_t{x} : x;
}

}  // namespace

std::int64_t checkedElementCount(std::int64_t rows, std::int64_t columns, const char* classText,
                                 const char* label) {
    if (rows < 1 || columns < 1) return 0;
    // Both factors fit in 32 bits, so the product cannot overflow 64.
    const std::int64_t count = rows * columns;
    if (count + 1 > INT_MAX - 1) fail(classText, reason::noRoomInHeap, kind::function, label);
    return count;
}

OrvMatrixInt::OrvMatrixInt(int rows, int columns) {
    ChangeDimensions(rows, columns, this);
}

OrvMatrixInt::OrvMatrixInt(int rows, int columns, std::initializer_list<int> values) {
    requireDimensions(std::ssize(values) == checkedElementCount(rows, columns, classText),
                      kind::function, "Initialize");
    reshape(rows, columns);
    std::ranges::copy(values, elements().begin());
}

OrvMatrixInt::OrvMatrixInt(int rows, int columns, const int* values) {
    reshape(rows, columns);
    std::copy_n(values, elements().size(), elements().begin());
}

OrvMatrixInt::OrvMatrixInt(int rows, int columns, const OrvMatrixInt& A) {
    copyBlock(rows, columns, 1, 1, A, reason::dimensionCheck);
}

OrvMatrixInt::OrvMatrixInt(int rows, int columns, int firstRow, int firstColumn,
                           const OrvMatrixInt& A) {
    copyBlock(rows, columns, firstRow, firstColumn, A, reason::indexOutOfRange);
}

OrvMatrixInt::OrvMatrixInt(const OrvVectorInt& v) {
    *this = v;
}

OrvMatrixInt::OrvMatrixInt(const std::string& fileName) {
    IntMatrixFile{fileName, kind::constructor, "FILE"}.read(Encoding::text, this);
}

OrvMatrixInt::OrvMatrixInt(Binary, const std::string& fileName) {
    IntMatrixFile{fileName, kind::constructor, "FILE"}.read(Encoding::binary, this);
    requireDimensions(numRows_ > 0, kind::constructor, "FILE");
}

OrvMatrixInt::OrvMatrixInt(OrvMatrixInt&& source) noexcept : Numbered(std::move(source)) {
    swap(source);  // NOLINT(bugprone-use-after-move): only the number has been taken
}

OrvMatrixInt& OrvMatrixInt::operator=(OrvMatrixInt&& source) noexcept {
    if (storage_.size() == source.storage_.size()) {
        *this = source;
    } else {
        swap(source);
        Delete(&source);
    }
    return *this;
}

OrvMatrixInt& OrvMatrixInt::operator=(const OrvVectorInt& v) {
    const Operand<int> values(v.elements(), elements());
    reshape(v.Size(), 1);
    std::copy_n(values.data(), elements().size(), elements().begin());
    return *this;
}

OrvMatrixInt& OrvMatrixInt::operator=(int c) {
    storage_.fill(c);
    return *this;
}

void OrvMatrixInt::Initialize(int rows, int columns) {
    Delete(this);
    reshape(rows, columns);
    drawNumber();
}

void OrvMatrixInt::reshape(int rows, int columns) {
    storage_.resize(checkedElementCount(rows, columns, classText));
    numRows_ = storage_.size() > 0 ? rows : 0;
    numColumns_ = storage_.size() > 0 ? columns : 0;
}

void OrvMatrixInt::swap(OrvMatrixInt& other) {
    storage_.swap(other.storage_);
    std::swap(numRows_, other.numRows_);
    std::swap(numColumns_, other.numColumns_);
}

void OrvMatrixInt::copyBlock(int rows, int columns, int firstRow, int firstColumn,
                             const OrvMatrixInt& A, const char* why) {
    const bool inside = std::min({rows, columns, firstRow, firstColumn}) >= 1 &&
                        rows <= A.numRows_ - firstRow + 1 &&
                        columns <= A.numColumns_ - firstColumn + 1;
    if (!inside) fail(classText, why, kind::constructor, "SubOrvMatrix");
    reshape(rows, columns);
    for (int i = 0; i < rows; ++i) {
        std::copy_n(&A.rowAt(firstRow - 1 + i)[firstColumn - 1], columns, rowAt(i).begin());
    }
}

void OrvMatrixInt::rebuild(int rows, int columns, std::span<const int> values) {
    std::vector<int> kept(values.begin(), values.end());
    reshape(rows, columns);
    std::ranges::copy(kept, elements().begin());
    skipNumbers(1);
}

// Rows, columns and diagonals

auto OrvMatrixInt::row(int i, const char* label) const -> Line {
    return {offsetOf(i, 1, kind::function, label), 1, numColumns_};
}

auto OrvMatrixInt::column(int j, const char* label) const -> Line {
    return {offsetOf(1, j, kind::function, label), numColumns_, numRows_};
}

auto OrvMatrixInt::diagonal(int k, const char* label) const -> Line {
    if (!isSquare()) OrvFatalError("%sNo Square OrvMatrixInt in %s", classText, label);
    const int n = numRows_;
    if (k <= -n || k >= n) fail(classText, reason::indexOutOfRange, kind::function, label);
    return {std::max(-k, 0) * n + std::max(k, 0), n + 1, n - std::abs(k)};
}

void OrvMatrixInt::gather(Line line, OrvVectorInt* v) const {
    const Operand<int> source(elements(), v->elements());
    v->storage().resize(line.count);
    for (int m = 0; m < line.count; ++m) v->elements()[m] = source[line.first + m * line.stride];
}

void OrvMatrixInt::scatter(const OrvVectorInt& v, Line line, const char* label) {
    if (v.Size() != line.count) fail(classText, reason::indexOutOfRange, kind::function, label);
    const Operand<int> source(v.elements(), elements());
    for (int m = 0; m < line.count; ++m) elements()[line.first + m * line.stride] = source[m];
}

void OrvMatrixInt::fill(Line line, int c) {
    for (int m = 0; m < line.count; ++m) elements()[line.first + m * line.stride] = c;
}

OrvVectorInt OrvMatrixInt::GetRow(int i) const {
    OrvVectorInt v;
    GetRow(i, &v);
    return v;
}

OrvVectorInt OrvMatrixInt::GetColumn(int j) const {
    OrvVectorInt v;
    GetColumn(j, &v);
    return v;
}

OrvVectorInt OrvMatrixInt::GetDiagonal(int k) const {
    OrvVectorInt v;
    gather(diagonal(k, "GetDiagonal"), &v);
    return v;
}

void OrvMatrixInt::UseMatrixAsVector(OrvVectorInt* v) {
    v->storage().borrow(elements(), Ownership::matrixAlias);
}

void OrvMatrixInt::UseMatrixRowAsVector(int i, OrvVectorInt* v) {
    const Line line = row(i, "UseMatrixRowAsVector");
    v->storage().borrow(elements().subspan(line.first, line.count), Ownership::matrixAlias);
}

// Extremes

int OrvMatrixInt::extreme(Line line, Extreme which, int* place) const {
    if (line.count == 0) return 0;
    const bool magnitudes = which == Extreme::maxAbs || which == Extreme::minAbs;
    const bool largest = which == Extreme::max || which == Extreme::maxAbs;
    const auto key = [&](int m) {
        const int x = elements()[line.first + m * line.stride];
        return magnitudes ? magnitude(x) : std::int64_t{x};
    };
    int best = 0;
    for (int m = 1; m < line.count; ++m) {
        if (largest ? key(m) > key(best) : key(m) < key(best)) best = m;
    }
    *place = best;
    // The magnitude of the smallest int wraps round to itself.
    return static_cast<int>(key(best));
}

int OrvMatrixInt::whole(Extreme which, int* i, int* j) const {
    int place = -1;
    const int value = extreme({0, 1, storage_.size()}, which, &place);
    if (place >= 0 && i != nullptr) *i = place / numColumns_ + 1;
    if (place >= 0 && j != nullptr) *j = place % numColumns_ + 1;
    return value;
}

int OrvMatrixInt::along(Line line, Extreme which, int* position) const {
    int place = -1;
    const int value = extreme(line, which, &place);
    if (place >= 0 && position != nullptr) *position = place + 1;
    return value;
}

void OrvMatrixInt::ofLines(bool rows, Extreme which, OrvVectorInt* values,
                           OrvVectorInt* positions) const {
    const int count = rows ? numRows_ : numColumns_;
    std::vector<int> found(count);
    std::vector<int> places(count);
    for (int m = 0; m < count; ++m) {
        const Line line =
            rows ? Line{m * numColumns_, 1, numColumns_} : Line{m, numColumns_, numRows_};
        found[m] = extreme(line, which, &places[m]);
        ++places[m];
    }
    values->storage().assign(found);
    positions->storage().assign(places);
}

// Editing

void OrvMatrixInt::InsertRow(int i, const OrvVectorInt& v) {
    const std::span<const int> inserted = v.elements();
    if (numRows_ == 0) {
        const int rows = std::max(i, 1);
        std::vector<int> values(std::size_t(checkedElementCount(rows, v.Size(), classText)));
        std::ranges::copy(inserted, values.end() - v.Size());
        rebuild(rows, v.Size(), values);
        return;
    }
    requireDimensions(v.Size() == numColumns_, kind::function, "InsertRow");
    const int before = std::clamp(i - 1, 0, numRows_);
    std::vector<int> values(elements().begin(), elements().end());
    values.insert(values.begin() + std::ptrdiff_t{before} * numColumns_, inserted.begin(),
                  inserted.end());
    rebuild(numRows_ + 1, numColumns_, values);
}

void OrvMatrixInt::InsertRow(int i, int c) {
    if (numRows_ == 0) return;
    OrvVectorInt constant(numColumns_);
    constant = c;
    InsertRow(i, constant);
}

void OrvMatrixInt::InsertColumn(int j, const OrvVectorInt& v) {
    if (numRows_ == 0) {
        const int columns = std::max(j, 1);
        std::vector<int> values(std::size_t(checkedElementCount(v.Size(), columns, classText)));
        for (int i = 0; i < v.Size(); ++i) values[(i + 1) * std::size_t(columns) - 1] = v[i + 1];
        rebuild(v.Size(), columns, values);
        return;
    }
    requireDimensions(v.Size() == numRows_, kind::function, "InsertColumn");
    const int before = std::clamp(j - 1, 0, numColumns_);
    std::vector<int> values;
    values.reserve(std::size_t(checkedElementCount(numRows_, numColumns_ + 1, classText)));
    for (int i = 0; i < numRows_; ++i) {
        const std::span<const int> old = rowAt(i);
        values.insert(values.end(), old.begin(), old.begin() + before);
        values.push_back(v[i + 1]);
        values.insert(values.end(), old.begin() + before, old.end());
    }
    rebuild(numRows_, numColumns_ + 1, values);
}

void OrvMatrixInt::InsertColumn(int j, int c) {
    if (numRows_ == 0) return;
    OrvVectorInt constant(numRows_);
    constant = c;
    InsertColumn(j, constant);
}

void OrvMatrixInt::AppendRowsFromMatrix(const OrvVectorInt& rows, const OrvMatrixInt& B) {
    const bool listed =
        std::ranges::all_of(rows.elements(), [&](int r) { return r >= 1 && r <= B.numRows_; });
    const bool fits = numRows_ == 0 || B.numColumns_ == numColumns_;
    requireDimensions(listed && fits, kind::function, "AppendRowsFromMatrix");
    std::vector<int> values(elements().begin(), elements().end());
    for (const int r : rows.elements()) {
        const std::span<const int> added = B.rowAt(r - 1);
        values.insert(values.end(), added.begin(), added.end());
    }
    rebuild(numRows_ + rows.Size(), B.numColumns_, values);
}

void OrvMatrixInt::DeleteRow(int i) {
    if (i < 1 || i > numRows_) return;
    std::vector<int> values(elements().begin(), elements().end());
    const auto first = values.begin() + std::ptrdiff_t{i - 1} * numColumns_;
    values.erase(first, first + numColumns_);
    rebuild(numRows_ - 1, numColumns_, values);
}

void OrvMatrixInt::DeleteColumn(int j) {
    if (j < 1 || j > numColumns_) return;
    std::vector<int> values;
    for (int i = 0; i < numRows_; ++i) {
        const std::span<const int> old = rowAt(i);
        values.insert(values.end(), old.begin(), old.begin() + (j - 1));
        values.insert(values.end(), old.begin() + j, old.end());
    }
    rebuild(numRows_, numColumns_ - 1, values);
}

namespace {

/// The listed indices, largest first; an index listed twice is fatal.
std::vector<int> descendingDistinct(const OrvVectorInt& list) {
    std::vector<int> indices(list.elements().begin(), list.elements().end());
    std::ranges::sort(indices, std::greater());
    if (std::ranges::adjacent_find(indices) != indices.end()) {
        OrvFatalError("%sThe elements in OrvVectorInt must be different%sDeleteElements",
                      OrvMatrixInt::classText, kind::function);
    }
    return indices;
}

}  // namespace

void OrvMatrixInt::DeleteRows(const OrvVectorInt& list) {
    for (const int i : descendingDistinct(list)) DeleteRow(i);
}

void OrvMatrixInt::DeleteColumns(const OrvVectorInt& list) {
    for (const int j : descendingDistinct(list)) DeleteColumn(j);
}

void OrvMatrixInt::SwapRows(int i, int k) {
    if (i < 1 || i > numRows_ || k < 1 || k > numRows_) return;
    std::ranges::swap_ranges(rowAt(i - 1), rowAt(k - 1));
}

void OrvMatrixInt::SwapColumns(int j, int k) {
    if (j < 1 || j > numColumns_ || k < 1 || k > numColumns_) return;
    for (int i = 0; i < numRows_; ++i) std::swap(rowAt(i)[j - 1], rowAt(i)[k - 1]);
}

// Files and printing

void OrvMatrixInt::read(ContainerReader& reader, Encoding encoding) {
    const int rows = reader.read<int>();
    const int columns = reader.read<int>();
    const std::int64_t count = checkedElementCount(rows, columns, classText);
    if (encoding == Encoding::binary && count > 0) reader.read<int>();  // the spare slot
    const std::vector<int> values = reader.read<int>(count);
    reshape(rows, columns);
    std::ranges::copy(values, elements().begin());
}

void OrvMatrixInt::Save(const std::string& fileName) const {
    ContainerWriter writer;
    writer.addText(formatted(" %d %d\n", numRows_, numColumns_));
    for (int i = 0; i < numRows_; ++i) {
        writer.addText(" %d", rowAt(i));
        writer.addText("\n");
    }
    writer.save(fileName,
                IntMatrixFile{fileName, kind::function, "Save"}.messages(reason::cannotWrite));
}

void OrvMatrixInt::Save(Binary, const std::string& fileName) const {
    ContainerWriter writer;
    writer.addBytesOf(numRows_);
    writer.addBytesOf(numColumns_);
    if (numRows_ > 0) writer.addBytesOf(0);  // the spare slot
    writer.addBytes(elements());
    writer.save(fileName,
                IntMatrixFile{fileName, kind::function, "Save"}.messages(reason::cannotWrite));
}

void OrvMatrixInt::PrintObject() const {
    OrvPrintToFile("\nOrvMatrix No.%d\nrows %d columns %d\n", objectNumber(), numRows_,
                   numColumns_);
    for (int i = 1; i <= numRows_; ++i) {
        for (int j = 1; j <= numColumns_; ++j) {
            OrvPrintToFile("%5d %5d      %5d\n", i, j, rowAt(i - 1)[j - 1]);
        }
    }
}

void OrvMatrixInt::PrintByRows() const {
    OrvPrintToFile("\nOrvMatrix No.%d\nrows %d columns %d\n", objectNumber(), numRows_,
                   numColumns_);
    for (int i = 0; i < numRows_; ++i) {
        OrvPrintToFile("\n");
        for (const int x : rowAt(i)) OrvPrintToFile(" %10d", x);
    }
}

void OrvMatrixInt::PrintByColumns() const {
    OrvPrintToFile("\nOrvMatrix No.%d\nrows %d columns %d\n", objectNumber(), numRows_,
                   numColumns_);
    for (int j = 0; j < numColumns_; ++j) {
        OrvPrintToFile("\n");
        for (int i = 0; i < numRows_; ++i) OrvPrintToFile(" %10d", rowAt(i)[j]);
    }
}

// Friends

void ChangeDimensions(int rows, int columns, OrvMatrixInt* A, bool noZero) {
    A->reshape(rows, columns);
    if (!noZero) *A = 0;
}

void Delete(OrvMatrixInt* A) {
    A->reshape(0, 0);
}

void Swap(OrvMatrixInt* A, OrvMatrixInt* B) {
    A->swap(*B);
}

void Transpose(OrvMatrixInt* A) {
    const int rows = A->numRows();
    const int columns = A->numColumns();
    if (rows == columns) {
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < i; ++j) std::swap(A->rowAt(i)[j], A->rowAt(j)[i]);
        }
        return;
    }
    OrvMatrixInt transposed(uninitialized, columns, rows);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) transposed.rowAt(j)[i] = A->rowAt(i)[j];
    }
    A->swap(transposed);
}

void CopyDataFromVector(OrvMatrixInt* A, const OrvVectorInt& v) {
    if (A->numRows() == 0 || std::ssize(A->elements()) != v.Size()) {
        OrvFatalError("%sCopyDataFromVector", reason::dimensionCheck);
    }
    std::ranges::copy(v.elements(), A->elements().begin());
}

void ReorderRows(OrvMatrixInt* A, const OrvVectorInt& order) {
    const int rows = A->numRows();
    const bool valid =
        order.Size() >= rows && std::ranges::all_of(order.elements().first(std::size_t(rows)),
                                                    [&](int r) { return r >= 1 && r <= rows; });
    if (!valid) fail(OrvMatrixInt::classText, reason::indexOutOfRange, kind::function, "GetRow");
    OrvMatrixInt reordered(uninitialized, rows, A->numColumns());
    for (int i = 0; i < rows; ++i)
        std::ranges::copy(A->rowAt(order[i + 1] - 1), reordered.rowAt(i).begin());
    A->swap(reordered);
}

void ReorderColumns(OrvMatrixInt* A, const OrvVectorInt& order) {
    const int columns = A->numColumns();
    const bool valid = order.Size() >= columns &&
                       std::ranges::all_of(order.elements().first(std::size_t(columns)),
                                           [&](int c) { return c >= 1 && c <= columns; });
    if (!valid) {
        fail(OrvMatrixInt::classText, reason::indexOutOfRange, kind::function, "GetColumn");
    }
    OrvMatrixInt reordered(uninitialized, A->numRows(), columns);
    for (int i = 0; i < A->numRows(); ++i) {
        for (int j = 0; j < columns; ++j) reordered.rowAt(i)[j] = A->rowAt(i)[order[j + 1] - 1];
    }
    A->swap(reordered);
}

OrvMatrixInt operator&&(const OrvMatrixInt& A, const OrvMatrixInt& B) {
    requireDimensions(A.numColumns() == B.numColumns(), kind::op, "&&");
    OrvMatrixInt stacked(uninitialized, A.numRows() + B.numRows(), A.numColumns());
    std::ranges::copy(B.elements(),
                      std::ranges::copy(A.elements(), stacked.elements().begin()).out);
    return stacked;
}

OrvMatrixInt operator||(const OrvMatrixInt& A, const OrvMatrixInt& B) {
    requireDimensions(A.numRows() == B.numRows(), kind::op, "||");
    OrvMatrixInt joined(uninitialized, A.numRows(), A.numColumns() + B.numColumns());
    for (int i = 0; i < A.numRows(); ++i) {
        std::ranges::copy(B.rowAt(i), std::ranges::copy(A.rowAt(i), joined.rowAt(i).begin()).out);
    }
    return joined;
}

void Load(OrvMatrixInt* A, const std::string& fileName) {
    IntMatrixFile{fileName, kind::function, "Load"}.read(Encoding::text, A);
}

void Load(OrvMatrixInt* A, Binary, const std::string& fileName) {
    IntMatrixFile{fileName, kind::function, "Load", "Load *"}.read(Encoding::binary, A);
}

}  // namespace numlib
