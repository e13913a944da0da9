// The row-locked sparse matrix: building, products, statistics, selections and triangular solves.
#include "numlib/sparse/locked_matrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numlib/core/array_kernels.h"
#include "numlib/sparse/sparse_file_limits.h"

namespace numlib {
namespace {

using Locked = OrvMatrixDoubleSparseLockedByRows;
using Rows = std::vector<std::vector<std::pair<int, double>>>;

constexpr const char* classText = "OrvMatrixDoubleSparseLockedByRows class\n";

[[noreturn]] void failDimension(const char* where, const char* label) {
    fail(classText, reason::dimensionCheck, where, label);
}

/// The scaled Euclidean norm of the values, 0 for none.
double norm2(const std::vector<double>& values) {
    return values.empty() ? 0.0 : SqrtSumSqr(static_cast<int>(values.size()), values.data());
}

}  // namespace

OrvMatrixDoubleSparseLockedByRows::OrvMatrixDoubleSparseLockedByRows(const Locked& A)
    : OrvObject(A), Numbered<Locked>(A) {
    *this = A;
}

Locked& OrvMatrixDoubleSparseLockedByRows::operator=(const Locked& A) {
    if (&A == this) return *this;
    values_ = A.values_;
    columns_ = A.columns_;
    rowCount_ = A.rowCount_;
    rowStart_ = A.rowStart_;
    numRows_ = A.numRows_;
    numColumns_ = A.numColumns_;
    numElements_ = A.numElements_;
    return *this;
}

void OrvMatrixDoubleSparseLockedByRows::Initialize(int rows, int columns, int elements) {
    try {
        if (rows != numRows_ || rowCount_.size() != static_cast<std::size_t>(rows) + 1) {
            rowCount_.assign(static_cast<std::size_t>(rows) + 1, 0);
            rowStart_.assign(static_cast<std::size_t>(rows) + 2, 0);
        }
        if (elements != numElements_ || values_.size() != static_cast<std::size_t>(elements)) {
            values_.resize(static_cast<std::size_t>(elements));
            columns_.resize(static_cast<std::size_t>(elements));
        }
    } catch (const std::bad_alloc&) {
        fail(classText, reason::noRoomInHeap, kind::function, "Initialize");
    }
    numRows_ = rows;
    numColumns_ = columns;
    numElements_ = elements;
}

void OrvMatrixDoubleSparseLockedByRows::recomputeStarts() {
    rowStart_[1] = 0;
    for (int i = 1; i <= numRows_; ++i) rowStart_[i + 1] = rowStart_[i] + rowCount_[i];
}

void OrvMatrixDoubleSparseLockedByRows::fromRows(int rows, int columns, const Rows& source) {
    int elements = 0;
    for (int i = 1; i <= rows; ++i) elements += static_cast<int>(source[i].size());
    Initialize(rows, columns, elements);
    int k = 0;
    for (int i = 1; i <= rows; ++i) {
        rowCount_[i] = static_cast<int>(source[i].size());
        for (const auto& [column, value] : source[i]) {
            columns_[k] = column;
            values_[k++] = value;
        }
    }
    recomputeStarts();
}

Locked& OrvMatrixDoubleSparseLockedByRows::operator=(const Sparse& S) {
    if (S.numRows() < 1 || S.numColumns() < 1) {
        Deinitialize();
        return *this;
    }
    Initialize(S.numRows(), S.numColumns(), S.CountElements());
    int k = 0;
    for (int i = 1; i <= numRows_; ++i) {
        rowCount_[i] = 0;
        for (const auto* e = S.GetRowElements(i); e != nullptr; e = e->next) {
            columns_[k] = e->column;
            values_[k++] = e->value;
            ++rowCount_[i];
        }
    }
    recomputeStarts();
    return *this;
}

OrvMatrixDoubleSparseLockedByRows::OrvMatrixDoubleSparseLockedByRows(const std::string& fileName) {
    int rows = 0;
    int columns = 0;
    Rows read;
    int lastRow = 0;
    int lastColumn = 0;
    const std::string unreadable =
        fileMessage(classText, reason::cannotRead, fileName, kind::constructor, "FILE");
    readSparseTextFile(
        fileName, classText, kind::constructor, "FILE",
        [&](int r, int c) {
            rows = std::max(r, 0);
            columns = std::max(c, 0);
            read.resize(static_cast<std::size_t>(rows) + 1);
        },
        [&](int i, int j, double value) {
            if (i < lastRow || (i == lastRow && j <= lastColumn)) {
                OrvFatalError("%s the data in FILE are not ordered", classText);
            }
            if (i < 1 || i > rows || j < 1 || j > columns) OrvFatalError("%s", unreadable.c_str());
            read[i].emplace_back(j, value);
            lastRow = i;
            lastColumn = j;
        });
    if (rows == 0 || columns == 0) return;
    fromRows(rows, columns, read);
}

void ReplaceOrvMatrixWithOrvMatrixLocked(OrvMatrixDoubleSparse* S, Locked* A) {
    *A = *S;
    Delete(S);
}

void ReplaceOrvMatrixWithMinusOrvMatrixLocked(OrvMatrixDoubleSparse* S, Locked* A) {
    *A = *S;
    A->ChangeSign();
    Delete(S);
}

void ReplaceOrvMatrixWithOrvMatrixLocked(OrvMatrixDouble* D, Locked* A) {
    Rows rows(static_cast<std::size_t>(D->numRows()) + 1);
    for (int i = 1; i <= D->numRows(); ++i) {
        const auto row = D->rowAt(i - 1);
        for (int j = 1; j <= D->numColumns(); ++j) {
            if (row[j - 1] != 0) rows[i].emplace_back(j, row[j - 1]);
        }
    }
    if (D->numRows() < 1 || D->numColumns() < 1) {
        A->Deinitialize();
    } else {
        A->fromRows(D->numRows(), D->numColumns(), rows);
    }
    Delete(D);
}

void Swap(Locked* A, Locked* B) {
    A->values_.swap(B->values_);
    A->columns_.swap(B->columns_);
    A->rowCount_.swap(B->rowCount_);
    A->rowStart_.swap(B->rowStart_);
    std::swap(A->numRows_, B->numRows_);
    std::swap(A->numColumns_, B->numColumns_);
    std::swap(A->numElements_, B->numElements_);
}

void OrvMatrixDoubleSparseLockedByRows::UpdateValues(const Sparse& S) {
    // A matrix of another pattern size used to write past the values.
    if (S.CountElements() != numElements_) failDimension(kind::function, "UpdateValues");
    int k = 0;
    for (int i = 1; i <= S.numRows(); ++i) {
        for (const auto* e = S.GetRowElements(i); e != nullptr; e = e->next)
            values_[k++] = e->value;
    }
}

void OrvMatrixDoubleSparseLockedByRows::Deinitialize() {
    values_ = {};
    columns_ = {};
    rowCount_ = {0};
    rowStart_ = {0, 0};
    numRows_ = 0;
    numColumns_ = 0;
    numElements_ = 0;
}

void OrvMatrixDoubleSparseLockedByRows::GetRow(int i, OrvVectorDouble* v) const {
    if (i < 1 || i > numRows_) fail(classText, reason::indexOutOfRange, kind::function, "GetRow");
    ChangeDimensions(numColumns_, v);
    for (int k = rowBegin(i); k < rowEnd(i); ++k) (*v)[columns_[k]] = values_[k];
}

void OrvMatrixDoubleSparseLockedByRows::ChangeSign() {
    for (double& value : values_) value = -value;
}

void OrvMatrixDoubleSparseLockedByRows::PrintObject() const {
    OrvPrintToFile("\nOrvMatrixDoubleSparseLocked No.%d", objectNumber());
    OrvPrintToFile("\nrows %d columns %d\n", numRows_, numColumns_);
    for (int i = 1; i <= numRows_; ++i) {
        for (int k = rowBegin(i); k < rowEnd(i); ++k) {
            OrvPrintToFile("\n%5d %5d    %22.14e", i, columns_[k], values_[k]);
        }
    }
}

void OrvMatrixDoubleSparseLockedByRows::PrintStructure() const {
    OrvPrintToFile("\nOrvMatrixSparseLocked No.%d", objectNumber());
    OrvPrintToFile("\nrows %d columns %d\n\n", numRows_, numColumns_);
    std::string line;
    for (int i = 1; i <= numRows_; ++i) {
        line.assign(static_cast<std::size_t>(numColumns_), '.');
        for (int k = rowBegin(i); k < rowEnd(i); ++k) {
            line[columns_[k] - 1] = columns_[k] == i ? '*' : 'x';
        }
        OrvPrintToFile("%s\n", line.c_str());
    }
    OrvPrintToFile("\nLegend");
    OrvPrintToFile("\n* Existing diagonal element");
    OrvPrintToFile("\nx Existing non-diagonal element");
    OrvPrintToFile("\n. Non-existing element\n\n");
}

// Products

void Product(double c, const Locked& A, Locked* B) {
    Locked result(A);
    for (double& value : result.values_) value *= c;
    Swap(B, &result);
}

void Product(const Locked& A, const OrvVectorDouble& x, OrvVectorDouble* y) {
    if (A.numColumns_ < 1 || x.Size() % A.numColumns_ != 0 || x.Size() == 0) {
        failDimension(kind::op, "Product");
    }
    const int n = x.Size() / A.numColumns_;
    OrvVectorDouble result(A.numRows_ * n);
    for (int i = 1; i <= A.numRows_; ++i) {
        for (int k = A.rowBegin(i); k < A.rowEnd(i); ++k) {
            const int j = A.columns_[k];
            for (int s = 1; s <= n; ++s)
                result[(i - 1) * n + s] += A.values_[k] * x[(j - 1) * n + s];
        }
    }
    Swap(y, &result);
}

void Product(const Locked& A, const Locked& B, OrvMatrixDouble* C) {
    if (B.numRows_ != A.numColumns_) failDimension(kind::op, "Product");
    OrvMatrixDouble result(A.numRows_, B.numColumns_);
    for (int i = 1; i <= A.numRows_; ++i) {
        const auto row = result.rowAt(i - 1);
        for (int k = A.rowBegin(i); k < A.rowEnd(i); ++k) {
            const int m = A.columns_[k];
            for (int l = B.rowBegin(m); l < B.rowEnd(m); ++l) {
                row[B.columns_[l] - 1] += A.values_[k] * B.values_[l];
            }
        }
    }
    Swap(C, &result);
}

void Product(const Locked& A, const OrvMatrixDouble& B, OrvMatrixDouble* C) {
    if (B.numRows() != A.numColumns_) failDimension(kind::op, "Product");
    OrvMatrixDouble result(A.numRows_, B.numColumns());
    for (int i = 1; i <= A.numRows_; ++i) {
        const auto row = result.rowAt(i - 1);
        for (int k = A.rowBegin(i); k < A.rowEnd(i); ++k) {
            const auto source = B.rowAt(A.columns_[k] - 1);
            for (int j = 0; j < B.numColumns(); ++j) row[j] += A.values_[k] * source[j];
        }
    }
    Swap(C, &result);
}

void TProduct(const Locked& A, const OrvVectorDouble& x, OrvVectorDouble* y) {
    if (x.Size() != A.numRows_) failDimension(kind::op, "TProduct");
    OrvVectorDouble result(A.numColumns_);
    for (int i = 1; i <= A.numRows_; ++i) {
        for (int k = A.rowBegin(i); k < A.rowEnd(i); ++k) {
            result[A.columns_[k]] += A.values_[k] * x[i];
        }
    }
    Swap(y, &result);
}

void ProductAndDifference(const OrvVectorDouble& b, const Locked& A, const OrvVectorDouble& x,
                          OrvVectorDouble* r) {
    if (x.Size() != A.numColumns_ || b.Size() != A.numRows_) {
        failDimension(kind::op, "ProductAndDifference");
    }
    OrvVectorDouble result(b);
    for (int i = 1; i <= A.numRows_; ++i) {
        for (int k = A.rowBegin(i); k < A.rowEnd(i); ++k) {
            result[i] -= A.values_[k] * x[A.columns_[k]];
        }
    }
    Swap(r, &result);
}

int ProductAndDifferenceWithControl(const OrvVectorDouble& b, const Locked& A,
                                    const OrvVectorDouble& x, OrvVectorDouble* r) {
    if (x.Size() != A.numColumns_ || b.Size() != A.numRows_) {
        failDimension(kind::op, "ProductAndDifferenceWithControl");
    }
    const bool aliased = r == &b || r == &x;
    OrvVectorDouble result(b);
    for (int i = 1; i <= A.numRows_; ++i) {
        for (int k = A.rowBegin(i); k < A.rowEnd(i); ++k) {
            result[i] -= A.values_[k] * x[A.columns_[k]];
        }
        if (result[i] > 0) {
            if (!aliased) Swap(r, &result);
            return i;
        }
    }
    Swap(r, &result);
    return 0;
}

void ProductForSelectedRow(const Locked& A, const OrvMatrixDouble& B, int i, OrvVectorDouble* y) {
    if (B.numRows() != A.numColumns_ || i < 1 || i > A.numRows_) {
        failDimension(kind::function, "ProductForSelectedRow");
    }
    OrvVectorDouble result(B.numColumns());
    for (int k = A.rowBegin(i); k < A.rowEnd(i); ++k) {
        const auto source = B.rowAt(A.columns_[k] - 1);
        for (int j = 1; j <= B.numColumns(); ++j) result[j] += A.values_[k] * source[j - 1];
    }
    Swap(y, &result);
}

namespace {

/// The sum over row i of a(i,j) x(j) for the columns j listed in the ascending `columns`.
double restrictedRowSum(const Locked& A, int i, const OrvVectorInt& columns,
                        const OrvVectorDouble& x) {
    double sum = 0;
    for (int k = A.rowBegin(i); k < A.rowEnd(i); ++k) {
        if (columns.LocateInSorted(A.columns()[k]) > 0) sum += A.values()[k] * x[A.columns()[k]];
    }
    return sum;
}

void requireRows(const Locked& A, const OrvVectorInt& rows, const char* label) {
    for (const int i : rows.elements()) {
        if (i < 1 || i > A.numRows()) failDimension(kind::op, label);
    }
}

}  // namespace

void ProductForSelectedRowsAndColumns(const Locked& A, const OrvVectorInt& rows,
                                      const OrvVectorInt& columns, const OrvVectorDouble& x,
                                      OrvVectorDouble* y) {
    constexpr const char* label = "ProductForSelectedRowsAndColumns";
    if (x.Size() != A.numColumns_) failDimension(kind::op, label);
    requireRows(A, rows, label);
    OrvVectorDouble result(rows.Size());
    for (int k = 1; k <= rows.Size(); ++k) result[k] = restrictedRowSum(A, rows[k], columns, x);
    Swap(y, &result);
}

void ProductForSelectedRowsAndColumns(const Locked& A, const Locked& B, const OrvVectorInt& rows,
                                      const OrvVectorInt& columns, const OrvVectorDouble& x,
                                      OrvVectorDouble* y) {
    constexpr const char* label = "ProductForSelectedRowsAndColumns";
    if (x.Size() != B.numColumns_ || A.numColumns_ > x.Size()) failDimension(kind::op, label);
    requireRows(B, rows, label);
    OrvVectorDouble result(A.numRows_ + rows.Size());
    for (int i = 1; i <= A.numRows_; ++i) result[i] = restrictedRowSum(A, i, columns, x);
    for (int k = 1; k <= rows.Size(); ++k) {
        result[A.numRows_ + k] = restrictedRowSum(B, rows[k], columns, x);
    }
    Swap(y, &result);
}

void ProductForSelectedColumns(const Locked& A, const OrvVectorInt& columns,
                               const OrvVectorDouble& x, OrvVectorDouble* y) {
    if (x.Size() != A.numColumns_) failDimension(kind::op, "ProductForSelectedColumns");
    OrvVectorDouble result(A.numRows_);
    for (int i = 1; i <= A.numRows_; ++i) result[i] = restrictedRowSum(A, i, columns, x);
    Swap(y, &result);
}

void TProduct(const Locked& A, const OrvVectorInt& columns, const OrvVectorDouble& x,
              OrvVectorDouble* y) {
    if (x.Size() != A.numRows_) failDimension(kind::op, "TProduct");
    OrvVectorDouble result(A.numColumns_);
    for (int i = 1; i <= A.numRows_; ++i) {
        for (int k = A.rowBegin(i); k < A.rowEnd(i); ++k) {
            const int j = A.columns_[k];
            if (columns.LocateInSorted(j) > 0) result[j] += A.values_[k] * x[i];
        }
    }
    Swap(y, &result);
}

void Division(Locked* A, double c) {
    if (c == 0) OrvFatalError("%sDivision by zero%sDivision", classText, kind::function);
    for (double& value : A->values_) value /= c;
}

void Division(Locked* A, const OrvVectorDouble& d) {
    if (d.Size() != A->numRows_) failDimension(kind::op, "Division");
    for (const double di : d.elements()) {
        if (di == 0) OrvFatalError("%sDivision by zero%sDivision", classText, kind::function);
    }
    for (int i = 1; i <= A->numRows_; ++i) {
        for (int k = A->rowBegin(i); k < A->rowEnd(i); ++k) A->values_[k] /= d[i];
    }
}

// Statistics

void OrvMatrixDoubleSparseLockedByRows::GetRowsNorm2(OrvVectorDouble* v) const {
    ChangeDimensions(numRows_, v);
    for (int i = 1; i <= numRows_; ++i) {
        (*v)[i] = norm2({values_.begin() + rowBegin(i), values_.begin() + rowEnd(i)});
    }
}

void OrvMatrixDoubleSparseLockedByRows::GetColumnsNorm2(OrvVectorDouble* v) const {
    std::vector<std::vector<double>> byColumn(static_cast<std::size_t>(numColumns_) + 1);
    for (int k = 0; k < numElements_; ++k) byColumn[columns_[k]].push_back(values_[k]);
    ChangeDimensions(numColumns_, v);
    for (int j = 1; j <= numColumns_; ++j) (*v)[j] = norm2(byColumn[j]);
}

void OrvMatrixDoubleSparseLockedByRows::GetRowsNorm2X(const OrvVectorDouble& x,
                                                      OrvVectorDouble* v) const {
    if (x.Size() != numColumns_) failDimension(kind::function, "GetRowsNorm2X");
    ChangeDimensions(numRows_, v);
    std::vector<double> gathered;
    for (int i = 1; i <= numRows_; ++i) {
        gathered.clear();
        for (int k = rowBegin(i); k < rowEnd(i); ++k) gathered.push_back(x[columns_[k]]);
        if (!gathered.empty()) {
            (*v)[i] = norm2(gathered) / std::sqrt(static_cast<double>(gathered.size()));
        }
    }
}

void OrvMatrixDoubleSparseLockedByRows::GetRowsWeieghtedX(const OrvVectorDouble& x,
                                                          OrvVectorDouble* v) const {
    if (x.Size() != numColumns_) failDimension(kind::function, "GetRowsWeieghtedX");
    ChangeDimensions(numRows_, v);
    for (int i = 1; i <= numRows_; ++i) {
        if (rowCount_[i] == 0) continue;
        double sum = 0;
        for (int k = rowBegin(i); k < rowEnd(i); ++k) sum += std::abs(values_[k] * x[columns_[k]]);
        (*v)[i] = sum / rowCount_[i];
    }
}

void OrvMatrixDoubleSparseLockedByRows::GetRowsSum(OrvVectorDouble* v) const {
    ChangeDimensions(numRows_, v);
    for (int i = 1; i <= numRows_; ++i) {
        for (int k = rowBegin(i); k < rowEnd(i); ++k) (*v)[i] += values_[k];
    }
}

void OrvMatrixDoubleSparseLockedByRows::GetColumnsSum(OrvVectorDouble* v) const {
    ChangeDimensions(numColumns_, v);
    for (int k = 0; k < numElements_; ++k) (*v)[columns_[k]] += values_[k];
}

void OrvMatrixDoubleSparseLockedByRows::CountElementsInRows(OrvVectorInt* r) const {
    ChangeDimensions(numRows_, r);
    for (int i = 1; i <= numRows_; ++i) (*r)[i] = rowCount_[i];
}

void OrvMatrixDoubleSparseLockedByRows::CountElementsInColumns(OrvVectorInt* c) const {
    ChangeDimensions(numColumns_, c);
    for (int k = 0; k < numElements_; ++k) ++(*c)[columns_[k]];
}

void OrvMatrixDoubleSparseLockedByRows::CountElementsInRowsAndColumns(OrvVectorInt* r,
                                                                      OrvVectorInt* c) const {
    CountElementsInRows(r);
    CountElementsInColumns(c);
}

void OrvMatrixDoubleSparseLockedByRows::FindColumnSingletons(OrvVectorInt* r, OrvVectorInt* c,
                                                             OrvVectorInt* singletons) const {
    OrvVectorInt several;
    OrvVectorInt two;
    OrvVectorInt three;
    FindColumnSingletons(r, c, singletons, &several, &two, &three);
}

void OrvMatrixDoubleSparseLockedByRows::FindColumnSingletons(OrvVectorInt* r, OrvVectorInt* c,
                                                             OrvVectorInt* singletons,
                                                             OrvVectorInt* several,
                                                             OrvVectorInt* two,
                                                             OrvVectorInt* three) const {
    CountElementsInRowsAndColumns(r, c);
    for (OrvVectorInt* list : {singletons, several, two, three}) Delete(list);
    for (int i = 1; i <= numRows_; ++i) {
        int held = 0;
        for (int k = rowBegin(i); k < rowEnd(i); ++k) held += (*c)[columns_[k]] == 1 ? 1 : 0;
        if (held == 0) continue;
        singletons->Append(i);
        if (held >= 2) several->Append(i);
        if (rowCount_[i] == 2) two->Append(i);
        if (rowCount_[i] == 3) three->Append(i);
    }
}

// Copies of selections

void OrvMatrixDoubleSparseLockedByRows::markColumns(const OrvVectorInt& columns,
                                                    bool renumber) const {
    const int unmarked = renumber ? numRows_ + 1 : numColumns_ + 1;
    ChangeDimensions(std::max(numColumns_, 1), &marker_, true);
    marker_ = unmarked;
    for (int k = 1; k <= columns.Size(); ++k) {
        const int c = columns[k];
        if (c >= 1 && c <= numColumns_) marker_[c] = renumber ? k : c;
    }
}

namespace {

/// The rows listed (or all, for an empty list pointer) keeping the marked columns, under their
/// marks.
void appendFiltered(const Locked& A, int i, const OrvVectorInt& marker, int limit,
                    std::vector<std::pair<int, double>>* row) {
    for (int k = A.rowBegin(i); k < A.rowEnd(i); ++k) {
        const int c = A.columns()[k];
        if (c <= marker.Size() && marker[c] <= limit) row->emplace_back(marker[c], A.values()[k]);
    }
}

}  // namespace

void CopyMatrixForSelectedRowsAndColumns(const Locked& A, const OrvVectorInt& rows,
                                         const OrvVectorInt& columns, Locked* C) {
    if (A.numColumns_ < 1) failDimension(kind::function, "CopyMatrixForSelectedRowsAndColumns");
    requireRows(A, rows, "CopyMatrixForSelectedRowsAndColumns");
    A.markColumns(columns, false);
    Rows copied(static_cast<std::size_t>(rows.Size()) + 1);
    for (int k = 1; k <= rows.Size(); ++k) {
        appendFiltered(A, rows[k], A.marker_, A.numColumns_, &copied[k]);
    }
    C->fromRows(rows.Size(), A.numColumns_, copied);
}

void CopyMatrixForSelectedRowsAndColumns(const Locked& A, const Locked& B, const OrvVectorInt& rows,
                                         const OrvVectorInt& columns, Locked* C) {
    const int width = B.numColumns_ > 0 ? B.numColumns_ : A.numColumns_;
    if (width < 1 || A.numColumns_ > width) {
        failDimension(kind::function, "CopyMatrixForSelectedRowsAndColumns");
    }
    requireRows(B, rows, "CopyMatrixForSelectedRowsAndColumns");
    const Locked& owner = B.numColumns_ > 0 ? B : A;
    owner.markColumns(columns, false);
    const OrvVectorInt& marker = owner.marker_;
    Rows copied(static_cast<std::size_t>(A.numRows_ + rows.Size()) + 1);
    for (int i = 1; i <= A.numRows_; ++i) appendFiltered(A, i, marker, width, &copied[i]);
    for (int k = 1; k <= rows.Size(); ++k) {
        appendFiltered(B, rows[k], marker, width, &copied[A.numRows_ + k]);
    }
    C->fromRows(A.numRows_ + rows.Size(), width, copied);
}

void CopyMatrixForSelectedColumns(const Locked& A, const OrvVectorInt& columns, Locked* C) {
    A.markColumns(columns, false);
    Rows copied(static_cast<std::size_t>(A.numRows_) + 1);
    for (int i = 1; i <= A.numRows_; ++i)
        appendFiltered(A, i, A.marker_, A.numColumns_, &copied[i]);
    C->fromRows(A.numRows_, A.numColumns_, copied);
}

void CopyMatrixForSelectedColumns(const Locked& A, const OrvVectorInt& columns,
                                  OrvMatrixDouble* D) {
    if (columns.Size() != A.numRows_) failDimension(kind::function, "CopyMatrixForSelectedColumns");
    A.markColumns(columns, true);
    ChangeDimensions(A.numRows_, A.numRows_, D);
    for (int i = 1; i <= A.numRows_; ++i) {
        for (int k = A.rowBegin(i); k < A.rowEnd(i); ++k) {
            const int mark = A.marker_[A.columns_[k]];
            if (mark <= A.numRows_) (*D)(i, mark) = A.values_[k];
        }
    }
}

void CopyMatrixForSelectedColumns(const Locked& A, const OrvVectorInt& columns,
                                  OrvSparseElementPool* pool, OrvMatrixDoubleSparse* S) {
    if (columns.Size() != A.numRows_) failDimension(kind::function, "CopyMatrixForSelectedColumns");
    A.markColumns(columns, true);
    S->CleanMatrix(pool);
    ChangeDimensions(A.numRows_, A.numRows_, S);
    for (int i = 1; i <= A.numRows_; ++i) {
        for (int k = A.rowBegin(i); k < A.rowEnd(i); ++k) {
            const int mark = A.marker_[A.columns_[k]];
            if (mark <= A.numRows_) S->InsertStoredElement(i, mark, A.values_[k], pool);
        }
    }
}

void CopyMatrixForOrderedRowsAndColumns(const Locked& A, const OrvVectorInt& rows,
                                        const OrvVectorInt& columns, OrvMatrixDouble* D) {
    if (rows.Size() != A.numRows_ || columns.Size() != A.numRows_) {
        failDimension(kind::function, "CopyMatrixForOrderedRowsAndColumns");
    }
    requireRows(A, rows, "CopyMatrixForOrderedRowsAndColumns");
    A.markColumns(columns, true);
    ChangeDimensions(A.numRows_, A.numRows_, D);
    for (int k = 1; k <= A.numRows_; ++k) {
        for (int e = A.rowBegin(rows[k]); e < A.rowEnd(rows[k]); ++e) {
            const int mark = A.marker_[A.columns_[e]];
            if (mark <= A.numRows_) (*D)(k, mark) = A.values_[e];
        }
    }
}

void CopyMatrixForOrderedRowsAndColumns(const Locked& A, const OrvVectorInt& rows,
                                        const OrvVectorInt& columns, OrvSparseElementPool* pool,
                                        OrvMatrixDoubleSparse* S) {
    if (rows.Size() != A.numRows_ || columns.Size() != A.numRows_) {
        failDimension(kind::function, "CopyMatrixForOrderedRowsAndColumns");
    }
    requireRows(A, rows, "CopyMatrixForOrderedRowsAndColumns");
    A.markColumns(columns, true);
    S->CleanMatrix(pool);
    ChangeDimensions(A.numRows_, A.numRows_, S);
    for (int k = 1; k <= A.numRows_; ++k) {
        for (int e = A.rowBegin(rows[k]); e < A.rowEnd(rows[k]); ++e) {
            const int mark = A.marker_[A.columns_[e]];
            if (mark <= A.numRows_) S->InsertStoredElement(k, mark, A.values_[e], pool);
        }
    }
}

// Triangular solves

void OrvMatrixDoubleSparseLockedByRows::requireSquareSolve(const OrvVectorDouble& x) const {
    if (numRows_ != numColumns_ || x.Size() != numRows_) failDimension(kind::op, "SolveLeft");
}

void OrvMatrixDoubleSparseLockedByRows::SolveLeft(OrvVectorDouble* bx) const {
    requireSquareSolve(*bx);
    for (int i = 1; i <= numRows_; ++i) {
        // An empty row has no diagonal to end it.
        const int last = rowEnd(i) - 1;
        if (last < rowBegin(i) || columns_[last] != i) failDimension(kind::op, "SolveLeft");
        double sum = (*bx)[i];
        for (int k = rowBegin(i); k < last; ++k) sum -= values_[k] * (*bx)[columns_[k]];
        if (values_[last] == 0) {
            OrvWarningMessage("SolveLeft SINGULAR!");
            (*bx)[i] = 0;
        } else {
            (*bx)[i] = sum / values_[last];
        }
    }
}

void OrvMatrixDoubleSparseLockedByRows::SolveLeft(const OrvVectorDouble& b,
                                                  OrvVectorDouble* x) const {
    if (&b != x) *x = b;
    SolveLeft(x);
}

void OrvMatrixDoubleSparseLockedByRows::SolveRight(OrvVectorDouble* bx) const {
    requireSquareSolve(*bx);
    for (int i = numRows_; i >= 1; --i) {
        const int first = rowBegin(i);
        if (first >= rowEnd(i) || columns_[first] != i) failDimension(kind::op, "SolveLeft");
        double sum = (*bx)[i];
        for (int k = rowEnd(i) - 1; k > first; --k) sum -= values_[k] * (*bx)[columns_[k]];
        if (values_[first] == 0) {
            OrvWarningMessage("SolveLeft SINGULAR!");
            (*bx)[i] = 0;
        } else {
            (*bx)[i] = sum / values_[first];
        }
    }
}

void OrvMatrixDoubleSparseLockedByRows::SolveRight(const OrvVectorDouble& b,
                                                   OrvVectorDouble* x) const {
    if (&b != x) *x = b;
    SolveRight(x);
}

}  // namespace numlib
