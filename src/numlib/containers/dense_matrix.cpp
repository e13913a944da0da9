// The dense matrix, stored row after row in one block.
#include "numlib/containers/dense_matrix.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "numlib/core/constants.h"

namespace numlib {
namespace {

/// The largest block, in bytes, that the dimensions of a (row, column, value) file may ask for. Its
/// few triplets cannot show that a larger matrix is meant, and a tiny file must not make the
/// reader fill memory without end.
constexpr std::int64_t largestSparseFileBlock = std::int64_t{1} << 30;

std::int64_t elementCount(int rows, int columns) {
    return rows < 1 || columns < 1 ? 0 : std::int64_t{rows} * columns;
}

template <class T>
void requireDimensions(bool valid, const char* where, const char* label) {
    if (!valid) fail(MatrixTraits<T>::classText, reason::dimensionCheck, where, label);
}

/// One file operation of a matrix class, with the words for its messages.
template <class T>
struct MatrixFile {
    const std::string& name;
    const char* where;
    const char* label;
    const char* openLabel = label;

    FileMessages messages(const char* transferReason) const {
        const char* const classText = MatrixTraits<T>::classText;
        return {fileMessage(classText, reason::cannotOpen, name, where, openLabel),
                fileMessage(classText, transferReason, "", where, label)};
    }

    void readDense(Encoding encoding, DenseMatrix<T>* A) const {
        ContainerReader reader(name, encoding, messages(reason::cannotRead));
        const int rows = reader.read<int>();
        const int columns = reader.read<int>();
        const std::int64_t count = elementCount(rows, columns);
        if (encoding == Encoding::binary && count > 0) reader.read<T>();  // the spare value
        A->assign(rows, columns, reader.read<T>(count));
    }

    void readSparse(DenseMatrix<T>* A) const {
        ContainerReader reader(name, Encoding::text, messages(reason::cannotRead));
        const auto count = [&reader] {
            if (reader.atEnd()) OrvFatalError("%s EOF", MatrixTraits<T>::classText);
            return reader.read<int>();
        };
        const int rows = count();
        const int columns = count();
        if (elementCount(rows, columns) > largestSparseFileBlock / std::int64_t{sizeof(T)}) {
            fail(MatrixTraits<T>::classText, reason::noRoomInHeap, where, label);
        }
        ChangeDimensions(rows, columns, A);
        while (!reader.atEnd()) {
            const int i = reader.read<int>();
            const int j = reader.read<int>();
            if (i < 1 || i > rows || j < 1 || j > columns) {
                fail(MatrixTraits<T>::classText, reason::indexOutOfRange, where, label);
            }
            (*A)(i, j) = reader.read<T>();
        }
    }
};

}  // namespace

template <std::floating_point T>
DenseMatrix<T>::DenseMatrix(int rows, int columns) {
    ChangeDimensions(rows, columns, this);
}

template <std::floating_point T>
DenseMatrix<T>::DenseMatrix(int rows, int columns, std::initializer_list<double> values) {
    std::vector<T> narrowed(values.size());
    std::ranges::transform(values, narrowed.begin(), narrowTo<T>);
    assign(rows, columns, narrowed);
}

template <std::floating_point T>
DenseMatrix<T>::DenseMatrix(int rows, int columns, const T* values) {
    assign(rows, columns, std::span(values, elementCount(rows, columns)));
}

template <std::floating_point T>
DenseMatrix<T>::DenseMatrix(int rows, int columns, const DenseMatrix& A) {
    copyBlock(rows, columns, 1, 1, A, reason::dimensionCheck);
}

template <std::floating_point T>
DenseMatrix<T>::DenseMatrix(int rows, int columns, int firstRow, int firstColumn,
                            const DenseMatrix& A) {
    copyBlock(rows, columns, firstRow, firstColumn, A, reason::indexOutOfRange);
}

template <std::floating_point T>
DenseMatrix<T>::DenseMatrix(const std::string& fileName) {
    MatrixFile<T>{fileName, kind::constructor, "FILE"}.readDense(Encoding::text, this);
}

template <std::floating_point T>
DenseMatrix<T>::DenseMatrix(const std::string& fileName, Sparse) {
    MatrixFile<T>{fileName, kind::constructor, "FILE"}.readSparse(this);
}

template <std::floating_point T>
DenseMatrix<T>::DenseMatrix(Binary, const std::string& fileName) {
    MatrixFile<T>{fileName, kind::constructor, "FILE"}.readDense(Encoding::binary, this);
    requireDimensions<T>(numRows_ > 0, kind::constructor, "FILE");
}

template <std::floating_point T>
DenseMatrix<T>::DenseMatrix(DenseMatrix&& source) noexcept
    : Numbered<DenseMatrix>(std::move(source)) {
    swap(source);  // NOLINT(bugprone-use-after-move): only the number has been taken
}

template <std::floating_point T>
DenseMatrix<T>& DenseMatrix<T>::operator=(DenseMatrix&& source) noexcept {
    if (storage_.size() == source.storage_.size()) {
        *this = source;
    } else {
        swap(source);
        Delete(&source);
    }
    return *this;
}

template <std::floating_point T>
DenseMatrix<T>& DenseMatrix<T>::operator=(const Vector& v) {
    assign(v.Size(), 1, v.elements());
    return *this;
}

template <std::floating_point T>
DenseMatrix<T>& DenseMatrix<T>::operator=(double c) {
    storage_.fill(narrowTo<T>(c));
    return *this;
}

template <std::floating_point T>
void DenseMatrix<T>::reshape(int rows, int columns) {
    storage_.resize(elementCount(rows, columns));
    numRows_ = storage_.size() > 0 ? rows : 0;
    numColumns_ = storage_.size() > 0 ? columns : 0;
}

template <std::floating_point T>
void DenseMatrix<T>::assign(int rows, int columns, std::span<const T> values) {
    requireDimensions<T>(std::ssize(values) == elementCount(rows, columns), kind::function,
                         "Initialize");
    storage_.assign(values);
    reshape(rows, columns);
}

template <std::floating_point T>
void DenseMatrix<T>::swap(DenseMatrix& other) {
    storage_.swap(other.storage_);
    std::swap(numRows_, other.numRows_);
    std::swap(numColumns_, other.numColumns_);
}

template <std::floating_point T>
void DenseMatrix<T>::copyBlock(int rows, int columns, int firstRow, int firstColumn,
                               const DenseMatrix& A, const char* why) {
    if (!A.holdsBlock(rows, columns, firstRow, firstColumn)) {
        fail(Traits::classText, why, kind::constructor, Traits::subMatrixLabel);
    }
    reshape(rows, columns);
    for (int i = 0; i < rows; ++i) {
        std::copy_n(&A.rowAt(firstRow - 1 + i)[firstColumn - 1], columns, rowAt(i).begin());
    }
}

template <std::floating_point T>
auto DenseMatrix<T>::row(int i, const char* label) const -> Line {
    return {offsetOf(i, 1, kind::function, label), 1, numColumns_};
}

template <std::floating_point T>
auto DenseMatrix<T>::column(int j, const char* label) const -> Line {
    return {offsetOf(1, j, kind::function, label), numColumns_, numRows_};
}

template <std::floating_point T>
auto DenseMatrix<T>::diagonal(int k) const -> Line {
    if (k <= -numRows_ || k >= numColumns_) return {0, 0, 0};
    const int firstRow = std::max(-k, 0);
    const int firstColumn = std::max(k, 0);
    return {firstRow * numColumns_ + firstColumn, numColumns_ + 1,
            std::min(numRows_ - firstRow, numColumns_ - firstColumn)};
}

template <std::floating_point T>
auto DenseMatrix<T>::squareDiagonal(int k, const char* label) const -> Line {
    if (!isSquare()) OrvFatalError("%sNo Square %s in %s", Traits::classText, Traits::name, label);
    const Line line = diagonal(k);
    requireIndex(line.count > 0, kind::function, label);
    return line;
}

template <std::floating_point T>
void DenseMatrix<T>::gather(Line line, Vector* v) const {
    const Operand<T> source(elements(), v->elements());
    v->storage().resize(line.count);
    for (int i = 0; i < line.count; ++i) v->elements()[i] = source[line.first + i * line.stride];
}

template <std::floating_point T>
void DenseMatrix<T>::scatter(const Vector& v, Line line, const char* label) {
    requireIndex(v.Size() == line.count, kind::function, label);
    const Operand<T> source(v.elements(), elements());
    for (int i = 0; i < line.count; ++i) elements()[line.first + i * line.stride] = source[i];
}

template <std::floating_point T>
void DenseMatrix<T>::fill(Line line, double c) {
    for (int i = 0; i < line.count; ++i) elements()[line.first + i * line.stride] = narrowTo<T>(c);
}

template <std::floating_point T>
RealVector<T> DenseMatrix<T>::GetRow(int i) const {
    return computed<Vector>([&](Vector* v) { GetRow(i, v); });
}

template <std::floating_point T>
RealVector<T> DenseMatrix<T>::GetColumn(int j) const {
    return computed<Vector>([&](Vector* v) { GetColumn(j, v); });
}

template <std::floating_point T>
RealVector<T> DenseMatrix<T>::GetDiagonal(int k) const {
    return computed<Vector>([&](Vector* v) { GetDiagonal(k, v); });
}

template <std::floating_point T>
auto DenseMatrix<T>::UseMatrixAsVector(Vector* v) -> Vector* {
    v->storage().borrow(elements(), Ownership::matrixAlias);
    return v;
}

template <std::floating_point T>
void DenseMatrix<T>::UseMatrixRowAsVector(int i, Vector* v) {
    const Line line = row(i, "UseMatrixRowAsVector");
    v->storage().borrow(elements().subspan(line.first, line.count), Ownership::matrixAlias);
}

template <std::floating_point T>
void DenseMatrix<T>::ScaleRows(const Vector& v) {
    requireDimensions<T>(v.Size() == numRows_, kind::function, "InsertRow");
    const Operand<T> factors(v.elements(), elements());
    for (int i = 0; i < numRows_; ++i) OrvArrayProduct(numColumns_, factors[i], rowAt(i).data());
}

template <std::floating_point T>
void DenseMatrix<T>::ScaleColumns(const Vector& v) {
    requireDimensions<T>(v.Size() == numColumns_, kind::function, "InsertRow");
    const Operand<T> factors(v.elements(), elements());
    for (int i = 0; i < numRows_; ++i) {
        const std::span<T> values = rowAt(i);
        for (int j = 0; j < numColumns_; ++j) values[j] *= factors[j];
    }
}

template <std::floating_point T>
void DenseMatrix<T>::Save(const std::string& fileName) const {
    ContainerWriter writer;
    writer.addText(formatted(" %d %d\n", numRows_, numColumns_));
    for (int i = 0; i < numRows_; ++i) {
        writer.addText(Traits::fileFormat, rowAt(i));
        writer.addText("\n");
    }
    writer.save(fileName,
                MatrixFile<T>{fileName, kind::function, "Save"}.messages(reason::cannotWrite));
}

template <std::floating_point T>
void DenseMatrix<T>::Save(Binary, const std::string& fileName) const {
    ContainerWriter writer;
    writer.addBytesOf(numRows_);
    writer.addBytesOf(numColumns_);
    if (numRows_ > 0) writer.addBytesOf(T{0});  // the spare value
    writer.addBytes(elements());
    writer.save(fileName,
                MatrixFile<T>{fileName, kind::function, "Save"}.messages(reason::cannotWrite));
}

template <std::floating_point T>
void DenseMatrix<T>::PrintObject() const {
    OrvPrintToFile("\n%s No.%d\nrows %d columns %d\n", Traits::name, this->objectNumber(), numRows_,
                   numColumns_);
    for (int i = 1; i <= numRows_; ++i) {
        for (int j = 1; j <= numColumns_; ++j)
            OrvPrintToFile(Traits::printFormat, i, j, (*this)(i, j));
    }
}

template <class T>
void Transpose(DenseMatrix<T>* A) {
    if (A->isSquare()) {
        for (int i = 0; i < A->numRows(); ++i) {
            for (int j = 0; j < i; ++j) std::swap(A->rowAt(i)[j], A->rowAt(j)[i]);
        }
        return;
    }
    DenseMatrix<T> transposed(uninitialized, A->numColumns(), A->numRows());
    for (int i = 0; i < A->numRows(); ++i) {
        for (int j = 0; j < A->numColumns(); ++j) transposed.rowAt(j)[i] = A->rowAt(i)[j];
    }
    *A = transposed;
}

template <class T>
DenseMatrix<T> operator&&(const DenseMatrix<T>& A, const DenseMatrix<T>& B) {
    requireDimensions<T>(A.numColumns() == B.numColumns(), kind::op, "&&");
    DenseMatrix<T> stacked(uninitialized, A.numRows() + B.numRows(), A.numColumns());
    std::ranges::copy(B.elements(),
                      std::ranges::copy(A.elements(), stacked.elements().begin()).out);
    return stacked;
}

template <class T>
DenseMatrix<T> operator||(const DenseMatrix<T>& A, const DenseMatrix<T>& B) {
    requireDimensions<T>(A.numRows() == B.numRows(), kind::op, "||");
    DenseMatrix<T> joined(uninitialized, A.numRows(), A.numColumns() + B.numColumns());
    for (int i = 0; i < A.numRows(); ++i) {
        std::ranges::copy(B.rowAt(i), std::ranges::copy(A.rowAt(i), joined.rowAt(i).begin()).out);
    }
    return joined;
}

template <class T>
void Load(DenseMatrix<T>* A, const std::string& fileName) {
    MatrixFile<T>{fileName, kind::function, "Load"}.readDense(Encoding::text, A);
}

template <class T>
void Load(DenseMatrix<T>* A, Binary, const std::string& fileName) {
    MatrixFile<T>{fileName, kind::function, "Load", "Load *"}.readDense(Encoding::binary, A);
}

template <class T>
void Load(DenseMatrix<T>* A, Sparse, const std::string& fileName) {
    MatrixFile<T>{fileName, kind::function, "Load"}.readSparse(A);
}

template class DenseMatrix<double>;
template void Transpose(OrvMatrixDouble*);
template OrvMatrixDouble operator&&(const OrvMatrixDouble&, const OrvMatrixDouble&);
template OrvMatrixDouble operator||(const OrvMatrixDouble&, const OrvMatrixDouble&);
template void Load(OrvMatrixDouble*, const std::string&);
template void Load(OrvMatrixDouble*, Binary, const std::string&);
template void Load(OrvMatrixDouble*, Sparse, const std::string&);

template class DenseMatrix<float>;
template void Transpose(OrvMatrix*);
template OrvMatrix operator&&(const OrvMatrix&, const OrvMatrix&);
template OrvMatrix operator||(const OrvMatrix&, const OrvMatrix&);
template void Load(OrvMatrix*, const std::string&);
template void Load(OrvMatrix*, Binary, const std::string&);
template void Load(OrvMatrix*, Sparse, const std::string&);

}  // namespace numlib
