// The sparse matrix: construction, element access, scanning, removal, arithmetic, printing and
// files.
#include "numlib/sparse/sparse_matrix.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "numlib/containers/container_file.h"
#include "numlib/sparse/sparse_file_limits.h"

namespace numlib {
namespace {

template <class T>
using Node = SparseNode<T>;

template <class T>
constexpr const char* classTextOf = SparseTraits<T>::classText;

/// Adds a term to a stored value: the sum is formed in double and stored in the element type.
template <class T>
void addTerm(T& target, double term) {
    target = static_cast<T>(static_cast<double>(target) + term);
}

}  // namespace

template <std::floating_point T>
SparseMatrix<T>::SparseMatrix(int rows, int columns) {
    reshape(rows, columns);
}

template <std::floating_point T>
SparseMatrix<T>::SparseMatrix(const SparseMatrix& A) : OrvObject(A), Numbered<SparseMatrix<T>>(A) {
    reshape(A.numRows_, A.numColumns_);
    if (!A.hasTable()) dropTable();
    copyRowsOf(A);
}

// The base takes over only the number, so the rows are still A's to give.
// NOLINTBEGIN(bugprone-use-after-move)
template <std::floating_point T>
SparseMatrix<T>::SparseMatrix(SparseMatrix&& A) noexcept
    : Numbered<SparseMatrix<T>>(std::move(A)),
      numRows_(std::exchange(A.numRows_, 0)),
      numColumns_(std::exchange(A.numColumns_, 0)),
      rows_(std::move(A.rows_)) {
    A.rows_.clear();
    A.BeginScanning();
}
// NOLINTEND(bugprone-use-after-move)

template <std::floating_point T>
SparseMatrix<T>::SparseMatrix(const std::string& fileName) {
    reshape(0, 0);
    // A constructor that throws runs no destructor, so the rows read so far are released here.
    try {
        readText(fileName, kind::constructor, "FILE");
    } catch (...) {
        dropTable();
        throw;
    }
}

template <std::floating_point T>
SparseMatrix<T>::~SparseMatrix() {
    dropTable();
}

template <std::floating_point T>
SparseMatrix<T>& SparseMatrix<T>::operator=(const SparseMatrix& A) {
    if (&A == this) return *this;
    reshape(A.numRows_, A.numColumns_);
    copyRowsOf(A);
    return *this;
}

template <std::floating_point T>
SparseMatrix<T>& SparseMatrix<T>::operator=(SparseMatrix&& A) noexcept {
    if (&A != this) swap(A);
    return *this;
}

template <std::floating_point T>
SparseMatrix<T>& SparseMatrix<T>::operator=(const Dense& D) {
    reshape(D.numRows(), D.numColumns());
    for (int i = 1; i <= numRows_; ++i) {
        Node** link = &rows_[i];
        const auto row = D.rowAt(i - 1);
        for (int j = 1; j <= numColumns_; ++j) {
            if (row[j - 1] == 0) continue;
            Node* node = sparse_rows::newNode(j, static_cast<Pool*>(nullptr), Traits::classText,
                                              "InsertElement");
            node->value = row[j - 1];
            *link = node;
            link = &node->next;
        }
    }
    return *this;
}

template <std::floating_point T>
void SparseMatrix<T>::reshape(int rows, int columns) {
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    if (hasTable() && rows == numRows_) {
        CleanMatrix();
    } else {
        dropTable();
        rows_ = sparse_rows::newTable<T>(rows, Traits::classText, "Initialize");
    }
    numRows_ = rows;
    numColumns_ = columns;
    BeginScanning();
}

template <std::floating_point T>
void SparseMatrix<T>::dropTable() {
    sparse_rows::clearAll(rows_, static_cast<Pool*>(nullptr));
    rows_.clear();
    rows_.shrink_to_fit();
    numRows_ = 0;
    numColumns_ = 0;
    BeginScanning();
}

template <std::floating_point T>
void SparseMatrix<T>::swap(SparseMatrix& other) {
    std::swap(numRows_, other.numRows_);
    std::swap(numColumns_, other.numColumns_);
    rows_.swap(other.rows_);
    BeginScanning();
    other.BeginScanning();
}

template <std::floating_point T>
RowTable<T> SparseMatrix<T>::releaseRows() {
    RowTable<T> rows;
    rows.swap(rows_);
    numRows_ = 0;
    numColumns_ = 0;
    BeginScanning();
    return rows;
}

template <std::floating_point T>
void SparseMatrix<T>::adoptRows(RowTable<T>&& rows, int columns) {
    dropTable();
    rows_ = std::move(rows);
    numRows_ = rows_.empty() ? 0 : static_cast<int>(rows_.size()) - 1;
    numColumns_ = columns;
    BeginScanning();
}

template <std::floating_point T>
void SparseMatrix<T>::copyRowsOf(const SparseMatrix& A) {
    for (int i = 1; i <= A.numRows_; ++i) {
        rows_[i] =
            sparse_rows::copy(A.rows_[i], static_cast<Pool*>(nullptr), Traits::classText, "Copy");
    }
}

template <std::floating_point T>
void SparseMatrix<T>::requireInside(int i, int j, const char* where, const char* label) const {
    if (i < 1 || i > numRows_ || j < 1 || j > numColumns_ || !hasTable()) {
        fail(Traits::classText, reason::dimensionCheck, where, label);
    }
}

template <std::floating_point T>
SparseNode<T>* SparseMatrix<T>::element(int i, int j, const char* where, const char* label) {
    requireInside(i, j, where, label);
    return sparse_rows::findOrInsert(rows_[i], j, static_cast<Pool*>(nullptr), Traits::classText,
                                     "InsertElement");
}

template <std::floating_point T>
T& SparseMatrix<T>::operator()(int i, int j) {
    return element(i, j, kind::op, "()")->value;
}

template <std::floating_point T>
void SparseMatrix<T>::SetValue(int i, int j, double value) {
    element(i, j, kind::function, "SetValue")->value = static_cast<T>(value);
}

template <std::floating_point T>
T SparseMatrix<T>::GetValue(int i, int j) const {
    requireInside(i, j, kind::function, "GetValue");
    const Node* node = sparse_rows::find(rows_[i], j);
    return node != nullptr ? node->value : T{0};
}

template <std::floating_point T>
bool SparseMatrix<T>::Existing(int i, int j) const {
    requireInside(i, j, kind::function, "Existing");
    return sparse_rows::find(rows_[i], j) != nullptr;
}

template <std::floating_point T>
RealVector<T> SparseMatrix<T>::GetRow(int i) const {
    if (i < 1 || i > numRows_ || !hasTable()) {
        fail(Traits::classText, reason::indexOutOfRange, kind::function, "GetRow");
    }
    Vector row(numColumns_);
    for (const Node* e = rows_[i]; e != nullptr; e = e->next) row[e->column] = e->value;
    return row;
}

template <std::floating_point T>
RealVector<T> SparseMatrix<T>::GetColumn(int j) const {
    if (j < 1 || j > numColumns_ || !hasTable()) {
        fail(Traits::classText, reason::indexOutOfRange, kind::function, "GetColumn");
    }
    Vector column(numRows_);
    for (int i = 1; i <= numRows_; ++i) {
        const Node* node = sparse_rows::find(rows_[i], j);
        if (node != nullptr) column[i] = node->value;
    }
    return column;
}

template <std::floating_point T>
void SparseMatrix<T>::SetDiagonal(int k, double value) {
    const T stored = static_cast<T>(value);
    for (int i = 1; i <= numRows_; ++i) {
        if (i + k >= 1 && i + k <= numColumns_) (*this)(i, i + k) = stored;
    }
}

template <std::floating_point T>
SparseNode<T>* SparseMatrix<T>::GetRowElements(int i) const {
    if (i < 1 || i > numRows_ || !hasTable()) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "");
    }
    return rows_[i];
}

template <std::floating_point T>
int SparseMatrix<T>::CountElements() const {
    int count = 0;
    for (int i = 1; i <= numRows_ && hasTable(); ++i) count += sparse_rows::length(rows_[i]);
    return count;
}

template <std::floating_point T>
void SparseMatrix<T>::GetBandWidths(int* lowerBand, int* upperBand) {
    *lowerBand = 0;
    *upperBand = 0;
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) {
            *lowerBand = std::max(*lowerBand, i - e->column);
            *upperBand = std::max(*upperBand, e->column - i);
        }
    }
    lowerBand_ = *lowerBand;
    upperBand_ = *upperBand;
}

template <std::floating_point T>
T* SparseMatrix<T>::Scanning(int* i, int* j, T* value) {
    if (!hasTable()) return nullptr;
    if (scanRow_ == 0) {
        *i = 0;
        *j = 0;
        *value = 0;
        scanRow_ = 1;
        scanElement_ = numRows_ >= 1 ? rows_[1] : nullptr;
        return nullptr;
    }
    if (scanElement_ == nullptr) {
        while (scanRow_ <= numRows_ && rows_[scanRow_] == nullptr) ++scanRow_;
        if (scanRow_ > numRows_) return nullptr;
        scanElement_ = rows_[scanRow_];
    }
    Node* reported = scanElement_;
    *i = scanRow_;
    *j = reported->column;
    *value = reported->value;
    scanElement_ = reported->next;
    if (scanElement_ == nullptr) {
        ++scanRow_;
        while (scanRow_ <= numRows_ && rows_[scanRow_] == nullptr) ++scanRow_;
        if (scanRow_ > numRows_) {
            scanRow_ = 0;
        } else {
            scanElement_ = rows_[scanRow_];
        }
    }
    return &reported->value;
}

template <std::floating_point T>
void SparseMatrix<T>::insertFromPool(int i, int j, double value, Pool* pool) {
    requireInside(i, j, kind::op, "()");
    sparse_rows::findOrInsert(rows_[i], j, pool, Traits::classText, "InsertElement")->value =
        static_cast<T>(value);
}

template <std::floating_point T>
void SparseMatrix<T>::removeElement(int i, int j, Pool* pool) {
    if (i < 1 || i > numRows_ || !hasTable()) return;
    Node* node = sparse_rows::unlink(rows_[i], j);
    if (node != nullptr) sparse_rows::discard(node, pool);
}

template <std::floating_point T>
void SparseMatrix<T>::cleanRow(int i, Pool* pool) {
    if (i < 1 || i > numRows_ || !hasTable()) return;
    sparse_rows::clear(rows_[i], pool);
}

template <std::floating_point T>
void SparseMatrix<T>::cleanColumn(int j, Pool* pool) {
    if (j < 1 || j > numColumns_) return;
    for (int i = 1; i <= numRows_ && hasTable(); ++i) removeElement(i, j, pool);
}

template <std::floating_point T>
void SparseMatrix<T>::removeSmall(double eps) {
    // A NaN threshold counts as no threshold at all.
    const double limit = std::isnan(eps) ? 0.0 : std::abs(eps);
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        Node** link = &rows_[i];
        while (*link != nullptr) {
            Node* node = *link;
            if (std::abs(static_cast<double>(node->value)) < limit) {
                *link = node->next;
                delete node;
            } else {
                link = &node->next;
            }
        }
    }
}

template <std::floating_point T>
SparseMatrix<T>& SparseMatrix<T>::accumulate(const SparseMatrix& B, double sign,
                                             const char* label) {
    if (numRows_ != B.numRows_ || numColumns_ != B.numColumns_) {
        fail(Traits::classText, reason::dimensionCheck, kind::op, label);
    }
    if (&B == this) {
        // B changes as it is added to itself.
        const SparseMatrix copy(B);  // NOLINT(performance-unnecessary-copy-initialization)
        return accumulate(copy, sign, label);
    }
    for (int i = 1; i <= numRows_ && B.hasTable(); ++i) {
        // Both rows ascend, so one walk of this row serves all of B's row.
        Node** link = &rows_[i];
        for (const Node* b = B.rows_[i]; b != nullptr; b = b->next) {
            while (*link != nullptr && (*link)->column < b->column) link = &(*link)->next;
            if (*link == nullptr || (*link)->column != b->column) {
                Node* node = sparse_rows::newNode(b->column, static_cast<Pool*>(nullptr),
                                                  Traits::classText, "InsertElement");
                node->next = *link;
                *link = node;
            }
            addTerm((*link)->value, sign * b->value);
        }
    }
    return *this;
}

template <std::floating_point T>
void SparseMatrix<T>::PrintObject() const {
    OrvPrintToFile(Traits::caption, this->objectNumber());
    OrvPrintToFile("\nrows %d columns %d\n", numRows_, numColumns_);
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) {
            OrvPrintToFile(Traits::printElement, i, e->column, static_cast<double>(e->value));
        }
    }
}

template <std::floating_point T>
void SparseMatrix<T>::PrintStructure() const {
    OrvPrintToFile(Traits::caption, this->objectNumber());
    OrvPrintToFile("\nrows %d columns %d\n\n", numRows_, numColumns_);
    if (hasTable()) sparse_rows::printPatternMap<T>(rows_, numColumns_);
}

template <std::floating_point T>
void SparseMatrix<T>::printPositions() const {
    OrvPrintToFile("\n%d %d", numRows_, numColumns_);
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) {
            OrvPrintToFile("\n%d %d", i, e->column);
        }
    }
}

// Files

template <std::floating_point T>
void SparseMatrix<T>::Save(const std::string& fileName) const {
    ContainerWriter writer;
    writer.addText(formatted(" %d %d\n", numRows_, numColumns_));
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) {
            writer.addText(
                formatted(Traits::saveElement, i, e->column, static_cast<double>(e->value)));
        }
    }
    const std::string openFailure =
        fileMessage(Traits::classText, reason::cannotOpen, fileName, kind::function, "Save");
    writer.save(fileName, {openFailure, openFailure});
}

template <std::floating_point T>
void SparseMatrix<T>::Save(char, const std::string& fileName) const {
    std::vector<std::int32_t> rowIndices;
    std::vector<std::int32_t> columnIndices;
    std::vector<T> values;
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) {
            rowIndices.push_back(i);
            columnIndices.push_back(e->column);
            values.push_back(e->value);
        }
    }
    ContainerWriter writer;
    writer.addBytesOf<std::int32_t>(numRows_);
    writer.addBytesOf<std::int32_t>(numColumns_);
    writer.addBytesOf<std::int32_t>(static_cast<std::int32_t>(values.size()));
    writer.addBytes(std::span<const std::int32_t>(rowIndices));
    writer.addBytes(std::span<const std::int32_t>(columnIndices));
    writer.addBytes(std::span<const T>(values));
    writer.save(
        fileName,
        {fileMessage(Traits::classText, reason::cannotOpen, fileName, kind::function, "Save"),
         formatted("%s%s%sSave", Traits::classText, reason::cannotWrite, kind::function)});
}

template <std::floating_point T>
void SparseMatrix<T>::readText(const std::string& fileName, const char* where, const char* label) {
    readSparseTextFile(
        fileName, Traits::classText, where, label,
        [&](int rows, int columns) { reshape(rows, columns); },
        [&](int i, int j, double value) { (*this)(i, j) = static_cast<T>(value); });
}

template <std::floating_point T>
void SparseMatrix<T>::Load(char, const std::string& fileName) {
    const std::string unreadable =
        formatted("%s%s%sLoad", Traits::classText, reason::cannotRead, kind::function);
    ContainerReader reader(
        fileName, Encoding::binary,
        {fileMessage(Traits::classText, reason::cannotOpen, fileName, kind::function, "Load"),
         unreadable});
    const int rows = reader.read<int>();
    const int columns = reader.read<int>();
    refuseAbsurdSparseRows(rows, fileName, unreadable);
    reshape(rows, columns);
    // Save writes the count even for a matrix without rows or columns.
    const int count = reader.read<int>();
    // Each element takes two indices and a value; a count beyond what the file holds is refused
    // before anything is allocated.
    constexpr std::int64_t bytesPerElement = 2 * sizeof(std::int32_t) + sizeof(T);
    if (count < 0 || count > sparseFileBytes(fileName) / bytesPerElement) {
        OrvFatalError("%s", unreadable.c_str());
    }
    const std::vector<int> rowIndices = reader.read<int>(count);
    const std::vector<int> columnIndices = reader.read<int>(count);
    std::vector<T> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) values.push_back(static_cast<T>(readElementValue<T>(reader)));
    for (int k = count - 1; k >= 0; --k) {
        (*this)(rowIndices[k], columnIndices[k]) = values[k];
    }
}

// Friends

template <class T>
SparseMatrix<T> operator+(const SparseMatrix<T>& A, const SparseMatrix<T>& B) {
    if (A.numRows() != B.numRows() || A.numColumns() != B.numColumns()) {
        fail(classTextOf<T>, reason::dimensionCheck, kind::op, "+");
    }
    SparseMatrix<T> sum(A);
    sum += B;
    return sum;
}

template <class T>
SparseMatrix<T> operator-(const SparseMatrix<T>& A, const SparseMatrix<T>& B) {
    if (A.numRows() != B.numRows() || A.numColumns() != B.numColumns()) {
        fail(classTextOf<T>, reason::dimensionCheck, kind::op, "-");
    }
    SparseMatrix<T> difference(A);
    difference -= B;
    return difference;
}

template <class T>
void Product(double c, SparseMatrix<T>* A) {
    for (int i = 1; i <= A->numRows() && A->hasTable(); ++i) {
        for (Node<T>* e = A->rows()[i]; e != nullptr; e = e->next) {
            e->value = static_cast<T>(c * e->value);
        }
    }
}

template <class T>
void Product(const SparseMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y) {
    if (x.Size() != A.numColumns())
        fail(classTextOf<T>, reason::dimensionCheck, kind::function, "Product");
    RealVector<T> result(A.numRows());
    for (int i = 1; i <= A.numRows() && A.hasTable(); ++i) {
        T sum = 0;
        for (const Node<T>* e = A.rows()[i]; e != nullptr; e = e->next) {
            addTerm(sum, static_cast<double>(x[e->column]) * e->value);
        }
        result[i] = sum;
    }
    Swap(y, &result);
}

template <class T>
RealVector<T> operator*(const SparseMatrix<T>& A, const RealVector<T>& x) {
    RealVector<T> y;
    Product(A, x, &y);
    return y;
}

template <class T>
void TProduct(const SparseMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y) {
    if (x.Size() != A.numRows()) {
        fail(classTextOf<T>, reason::dimensionCheck, kind::function, "TProduct");
    }
    RealVector<T> result(A.numColumns());
    for (int i = 1; i <= A.numRows() && A.hasTable(); ++i) {
        for (const Node<T>* e = A.rows()[i]; e != nullptr; e = e->next) {
            addTerm(result[e->column], static_cast<double>(e->value) * x[i]);
        }
    }
    Swap(y, &result);
}

template <class T>
RealVector<T> TProduct(const SparseMatrix<T>& A, const RealVector<T>& x) {
    RealVector<T> y;
    TProduct(A, x, &y);
    return y;
}

namespace {

/// C = A B on row lists: each row of C gathers its terms in a dense accumulator, in the order of
/// A's row, and keeps every structurally touched position.
template <class T>
void multiplyRows(const SparseMatrix<T>& A, const SparseMatrix<T>& B, SparseMatrix<T>* C,
                  int resultColumns) {
    SparseMatrix<T> result(A.numRows(), resultColumns);
    std::vector<T> accumulator(static_cast<std::size_t>(resultColumns) + 1, 0);
    std::vector<int> touched;
    std::vector<char> marked(static_cast<std::size_t>(resultColumns) + 1, 0);
    for (int i = 1; i <= A.numRows() && A.hasTable(); ++i) {
        touched.clear();
        for (const Node<T>* a = A.rows()[i]; a != nullptr; a = a->next) {
            for (const Node<T>* b = B.rows()[a->column]; b != nullptr; b = b->next) {
                if (marked[b->column] == 0) {
                    marked[b->column] = 1;
                    accumulator[b->column] = 0;
                    touched.push_back(b->column);
                }
                addTerm(accumulator[b->column], static_cast<double>(a->value) * b->value);
            }
        }
        std::ranges::sort(touched);
        Node<T>** link = &result.rows()[i];
        for (const int j : touched) {
            Node<T>* node = sparse_rows::newNode(j, static_cast<SparseElementPool<T>*>(nullptr),
                                                 classTextOf<T>, "InsertElement");
            node->value = accumulator[j];
            *link = node;
            link = &node->next;
            marked[j] = 0;
        }
    }
    Swap(C, &result);
}

template <class T>
SparseMatrix<T> transposedCopy(const SparseMatrix<T>& A) {
    SparseMatrix<T> copy(A);
    if (!copy.hasTable()) ChangeDimensions(A.numRows(), A.numColumns(), &copy);
    Transpose(&copy);
    return copy;
}

}  // namespace

template <class T>
void Product(const SparseMatrix<T>& A, const SparseMatrix<T>& B, SparseMatrix<T>* C) {
    if (A.numColumns() != B.numRows()) {
        fail(classTextOf<T>, reason::dimensionCheck, kind::function, "Product");
    }
    multiplyRows(A, B, C, B.numColumns());
}

template <class T>
void TProduct(const SparseMatrix<T>& A, const SparseMatrix<T>& B, SparseMatrix<T>* C) {
    if (A.numRows() != B.numRows()) {
        fail(classTextOf<T>, reason::dimensionCheck, kind::function, "TProduct");
    }
    multiplyRows(transposedCopy(A), B, C, B.numColumns());
}

template <class T>
void ProductT(const SparseMatrix<T>& A, const SparseMatrix<T>& B, SparseMatrix<T>* C) {
    if (A.numColumns() != B.numColumns()) {
        fail(classTextOf<T>, reason::dimensionCheck, kind::function, "ProductT");
    }
    multiplyRows(A, transposedCopy(B), C, B.numRows());
}

template <class T>
void Product(const SparseMatrix<T>& A, const SparseMatrix<T>& B, DenseMatrix<T>* C) {
    if (A.numColumns() != B.numRows()) {
        fail(classTextOf<T>, reason::dimensionCheck, kind::function, "Product");
    }
    DenseMatrix<T> result(A.numRows(), B.numColumns());
    for (int i = 1; i <= A.numRows() && A.hasTable(); ++i) {
        const auto row = result.rowAt(i - 1);
        for (const Node<T>* a = A.rows()[i]; a != nullptr; a = a->next) {
            for (const Node<T>* b = B.rows()[a->column]; b != nullptr; b = b->next) {
                addTerm(row[b->column - 1], static_cast<double>(b->value) * a->value);
            }
        }
    }
    Swap(C, &result);
}

template <class T>
void Product(const DenseMatrix<T>& A, const SparseMatrix<T>& B, DenseMatrix<T>* C) {
    if (A.numColumns() != B.numRows()) {
        fail(classTextOf<T>, reason::dimensionCheck, kind::function, "Product");
    }
    DenseMatrix<T> result(A.numRows(), B.numColumns());
    for (int k = 1; k <= B.numRows() && B.hasTable(); ++k) {
        for (const Node<T>* b = B.rows()[k]; b != nullptr; b = b->next) {
            for (int i = 1; i <= A.numRows(); ++i) {
                addTerm(result.rowAt(i - 1)[b->column - 1],
                        static_cast<double>(A.rowAt(i - 1)[k - 1]) * b->value);
            }
        }
    }
    Swap(C, &result);
}

template <class T>
void Product(const SparseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    if (A.numColumns() != B.numRows()) {
        fail(classTextOf<T>, reason::dimensionCheck, kind::function, "Product");
    }
    DenseMatrix<T> result(A.numRows(), B.numColumns());
    for (int i = 1; i <= A.numRows() && A.hasTable(); ++i) {
        const auto row = result.rowAt(i - 1);
        for (const Node<T>* a = A.rows()[i]; a != nullptr; a = a->next) {
            const auto source = B.rowAt(a->column - 1);
            for (int j = B.numColumns(); j >= 1; --j) {
                addTerm(row[j - 1], static_cast<double>(source[j - 1]) * a->value);
            }
        }
    }
    Swap(C, &result);
}

namespace {

/// The sparse form of a dense product: every position of a kept row and a kept column is stored,
/// zero or not.
template <class T>
void storeTouched(const DenseMatrix<T>& D, const std::vector<char>& keptRows,
                  const std::vector<char>& keptColumns, SparseMatrix<T>* C) {
    SparseMatrix<T> result(D.numRows(), D.numColumns());
    for (int i = 1; i <= D.numRows(); ++i) {
        if (keptRows[i] == 0) continue;
        Node<T>** link = &result.rows()[i];
        for (int j = 1; j <= D.numColumns(); ++j) {
            if (keptColumns[j] == 0) continue;
            Node<T>* node = sparse_rows::newNode(j, static_cast<SparseElementPool<T>*>(nullptr),
                                                 classTextOf<T>, "InsertElement");
            node->value = D.rowAt(i - 1)[j - 1];
            *link = node;
            link = &node->next;
        }
    }
    Swap(C, &result);
}

}  // namespace

template <class T>
void Product(const DenseMatrix<T>& A, const SparseMatrix<T>& B, SparseMatrix<T>* C) {
    // Every column that B touches becomes full, also where A(i, k) is 0.
    DenseMatrix<T> product;
    Product(A, B, &product);
    std::vector<char> touched(static_cast<std::size_t>(B.numColumns()) + 1, 0);
    for (int k = 1; k <= B.numRows() && B.hasTable(); ++k) {
        for (const Node<T>* b = B.rows()[k]; b != nullptr; b = b->next) touched[b->column] = 1;
    }
    storeTouched(product, std::vector<char>(static_cast<std::size_t>(A.numRows()) + 1, 1), touched,
                 C);
}

template <class T>
void Product(const SparseMatrix<T>& A, const DenseMatrix<T>& B, SparseMatrix<T>* C) {
    // Every row that A touches becomes full.
    DenseMatrix<T> product;
    Product(A, B, &product);
    std::vector<char> touched(static_cast<std::size_t>(A.numRows()) + 1, 0);
    for (int i = 1; i <= A.numRows() && A.hasTable(); ++i) touched[i] = A.rows()[i] != nullptr;
    storeTouched(product, touched,
                 std::vector<char>(static_cast<std::size_t>(B.numColumns()) + 1, 1), C);
}

#define INSTANTIATE_SPARSE_MATRIX(T)                                                          \
    template class SparseMatrix<T>;                                                           \
    template SparseMatrix<T> operator+(const SparseMatrix<T>&, const SparseMatrix<T>&);       \
    template SparseMatrix<T> operator-(const SparseMatrix<T>&, const SparseMatrix<T>&);       \
    template void Product(double, SparseMatrix<T>*);                                          \
    template void Product(const SparseMatrix<T>&, const RealVector<T>&, RealVector<T>*);      \
    template RealVector<T> operator*(const SparseMatrix<T>&, const RealVector<T>&);           \
    template void TProduct(const SparseMatrix<T>&, const RealVector<T>&, RealVector<T>*);     \
    template RealVector<T> TProduct(const SparseMatrix<T>&, const RealVector<T>&);            \
    template void Product(const SparseMatrix<T>&, const SparseMatrix<T>&, SparseMatrix<T>*);  \
    template void TProduct(const SparseMatrix<T>&, const SparseMatrix<T>&, SparseMatrix<T>*); \
    template void ProductT(const SparseMatrix<T>&, const SparseMatrix<T>&, SparseMatrix<T>*); \
    template void Product(const SparseMatrix<T>&, const SparseMatrix<T>&, DenseMatrix<T>*);   \
    template void Product(const DenseMatrix<T>&, const SparseMatrix<T>&, DenseMatrix<T>*);    \
    template void Product(const SparseMatrix<T>&, const DenseMatrix<T>&, DenseMatrix<T>*);    \
    template void Product(const DenseMatrix<T>&, const SparseMatrix<T>&, SparseMatrix<T>*);   \
    template void Product(const SparseMatrix<T>&, const DenseMatrix<T>&, SparseMatrix<T>*);

INSTANTIATE_SPARSE_MATRIX(double)
INSTANTIATE_SPARSE_MATRIX(float)
#undef INSTANTIATE_SPARSE_MATRIX

}  // namespace numlib
