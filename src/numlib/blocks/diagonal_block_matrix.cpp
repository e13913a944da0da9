// The matrix of diagonal blocks, stored by row runs.
#include "numlib/blocks/diagonal_block_matrix.h"

#include <cstdio>
#include <limits>
#include <memory>

#include "numlib/containers/matrix_vector_products.h"
#include "numlib/core/print_file.h"

namespace numlib {

template <std::floating_point T>
DiagonalBlockMatrix<T>::DiagonalBlockMatrix(DiagonalBlockMatrix&& source) noexcept
    : Numbered<DiagonalBlockMatrix>(std::move(source)) {
    swap(source);  // NOLINT(bugprone-use-after-move): only the number has been taken
}

template <std::floating_point T>
DiagonalBlockMatrix<T>& DiagonalBlockMatrix<T>::operator=(DiagonalBlockMatrix&& source) noexcept {
    swap(source);
    return *this;
}

template <std::floating_point T>
void DiagonalBlockMatrix<T>::swap(DiagonalBlockMatrix& other) {
    runs_.swap(other.runs_);
    rowSizes_.swap(other.rowSizes_);
    columnSizes_.swap(other.columnSizes_);
    std::swap(numColumns_, other.numColumns_);
    std::swap(blockRows_, other.blockRows_);
    std::swap(blockColumns_, other.blockColumns_);
    std::swap(rectangular_, other.rectangular_);
}

template <std::floating_point T>
void DiagonalBlockMatrix<T>::layOut(std::vector<int> rowSizes, std::vector<int> columnSizes,
                                    int blockRows, int blockColumns, bool rectangular) {
    blockRows_ = blockRows;
    blockColumns_ = blockColumns;
    rectangular_ = rectangular;
    if (rowSizes == rowSizes_ && columnSizes == columnSizes_) {
        SetToZero();
        return;
    }
    std::vector<int> first;
    std::vector<int> last;
    int column = 1;
    for (std::size_t b = 0; b < rowSizes.size(); ++b) {
        for (int r = 0; r < rowSizes[b]; ++r) {
            first.push_back(column);
            last.push_back(column + columnSizes[b] - 1);
        }
        column += columnSizes[b];
    }
    runs_.layOut(Traits::diagonalBlockText, std::move(first), std::move(last));
    numColumns_ = column - 1;
    rowSizes_ = std::move(rowSizes);
    columnSizes_ = std::move(columnSizes);
}

template <std::floating_point T>
void DiagonalBlockMatrix<T>::Initialize(int numRows, int blockSize) {
    if (numRows < 0 || blockSize < 1 || numRows % blockSize != 0) {
        OrvFatalError("Wrong number of rows");
    }
    const std::vector<int> sizes(numRows / blockSize, blockSize);
    layOut(sizes, sizes, blockSize, blockSize, false);
}

template <std::floating_point T>
void DiagonalBlockMatrix<T>::Initialize(const OrvVectorInt& blockSizes) {
    const std::vector<int> sizes(blockSizes.elements().begin(), blockSizes.elements().end());
    std::int64_t total = 0;
    for (const int size : sizes) {
        if (size < 1) OrvFatalError("Wrong number of rows");
        total += size;
    }
    if (total > std::numeric_limits<int>::max() - 1) {
        fail(Traits::diagonalBlockText, reason::noRoomInHeap, kind::function, "operator()");
    }
    layOut(sizes, sizes, 0, 0, false);
}

template <std::floating_point T>
void DiagonalBlockMatrix<T>::Initialize(int numRows, int numColumns, int blockRows,
                                        int blockColumns) {
    if (numRows < 0 || blockRows < 1 || numRows % blockRows != 0) {
        OrvFatalError("Wrong number of rows");
    }
    if (numColumns < 0 || blockColumns < 1 || numColumns % blockColumns != 0 ||
        numColumns / blockColumns != numRows / blockRows) {
        OrvFatalError("Wrong number of columns");
    }
    const int count = numRows / blockRows;
    layOut(std::vector<int>(count, blockRows), std::vector<int>(count, blockColumns), blockRows,
           blockColumns, true);
}

template <std::floating_point T>
T& DiagonalBlockMatrix<T>::operator()(int row, int column) {
    requireElement(Traits::diagonalBlockText, runs_, row, column);
    return runs_(row, column);
}

template <std::floating_point T>
T DiagonalBlockMatrix<T>::operator()(int row, int column) const {
    requireElement(Traits::diagonalBlockText, runs_, row, column);
    return runs_(row, column);
}

template <std::floating_point T>
void DiagonalBlockMatrix<T>::PrintObject() const {
    OrvPrintToFile("\n%s No.%d\n", Traits::diagonalBlockName, this->objectNumber());
    OrvPrintToFile("\nrows %d columns %d\n", numRows(), numColumns_);
    printRunValues(runs_);
}

template <std::floating_point T>
void DiagonalBlockMatrix<T>::PrintStructure() const {
    OrvPrintToFile("\n%s No.%d", Traits::diagonalBlockName, this->objectNumber());
    OrvPrintToFile("\nrows %d columns %d\n\n", numRows(), numColumns_);
    printRunStructure(runs_, numColumns_);
}

template <class T>
void Product(double c, DiagonalBlockMatrix<T>* A) {
    for (T& value : A->runs().values()) value = narrowTo<T>(c * value);
}

template <class T>
void Product(double c, const DiagonalBlockMatrix<T>& A, DiagonalBlockMatrix<T>* B) {
    if (B != &A) *B = A;
    Product(c, B);
}

template <class T>
void Product(const DiagonalBlockMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y) {
    multiplyByRuns(A, false, x, y, BlockShapeTraits<T>::diagonalBlockText, "Product");
}

template <class T>
void TProduct(const DiagonalBlockMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y) {
    multiplyByRuns(A, true, x, y, BlockShapeTraits<T>::diagonalBlockText, "TProduct");
}

/// Within each block, C(i, k) = sum over j of A(i, j) B(j, k).
template <class T>
void Product(const DiagonalBlockMatrix<T>& A, const DiagonalBlockMatrix<T>& B,
             DiagonalBlockMatrix<T>* C) {
    if (!A.isSquare() || !B.isSquare() || A.blockRowSizes() != B.blockRowSizes() ||
        A.numColumns() != B.numRows()) {
        OrvFatalError("Wrong number of rows");
    }
    DiagonalBlockMatrix<T> product = A;
    const RowRuns<T>& a = A.runs();
    const RowRuns<T>& b = B.runs();
    RowRuns<T>& c = product.runs();
    for (int i = 1; i <= A.numRows(); ++i) {
        for (int k = c.firstColumn(i); k <= c.lastColumn(i); ++k) {
            double sum = 0;
            for (int j = a.firstColumn(i); j <= a.lastColumn(i); ++j) sum += a(i, j) * b(j, k);
            c(i, k) = narrowTo<T>(sum);
        }
    }
    C->swap(product);
}

namespace {

/// Reads a file of dense blocks one block at a time, with the generic loader's messages.
class BlockFile {
public:
    explicit BlockFile(const std::string& name) {
        file_.reset(std::fopen(name.c_str(), "rb"));
        if (!file_) OrvFatalError("%s%s%s", "OrvLoad class", reason::cannotOpen, name.c_str());
        std::fseek(file_.get(), 0, SEEK_END);
        bytes_ = std::ftell(file_.get());
        std::rewind(file_.get());
    }

    int readInt() {
        std::int32_t value = 0;
        read(&value, sizeof value, 1);
        return value;
    }

    /// The dimensions of the next block; its values are then read or skipped.
    std::pair<int, int> readShape() {
        const int rows = readInt();
        const int columns = readInt();
        const std::int64_t count = rows > 0 && columns > 0 ? std::int64_t{rows} * columns + 1 : 0;
        // A block larger than what is left of the file is refused before memory is taken for it.
        // (The comparison divides, so that a block of 2^31 - 1 squared values does not overflow.)
        if (count > (bytes_ - std::ftell(file_.get())) / std::int64_t{sizeof(double)}) {
            failToRead();
        }
        values_ = count;
        // A block without values is the empty matrix, as the generic loader reads it: it adds no
        // rows to the product, so that the rows too are bounded by what the file holds.
        if (count == 0) return {0, 0};
        return {rows, columns};
    }
    void skipValues() {
        if (std::fseek(file_.get(), values_ * static_cast<long>(sizeof(double)), SEEK_CUR) != 0) {
            failToRead();
        }
    }
    template <class T>
    void readValues(DenseMatrix<T>* block) {
        std::vector<double> values(values_);
        read(values.data(), sizeof(double), values.size());
        for (std::size_t k = 1; k < values.size(); ++k)
            block->elements()[k - 1] = narrowTo<T>(values[k]);
    }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    void read(void* into, std::size_t size, std::size_t count) {
        if (std::fread(into, size, count, file_.get()) != count) failToRead();
    }
    /// The loader's message names no file when a read comes short, unlike a failed open.
    [[noreturn]] static void failToRead() {
        OrvFatalError("%s%s", "OrvLoad class", reason::cannotRead);
    }

    std::unique_ptr<std::FILE, Closer> file_;
    long bytes_ = 0;
    std::int64_t values_ = 0;
};

}  // namespace

template <class T>
void DiagonalProduct(const std::string& fileName, const RealVector<T>& x, RealVector<T>* y) {
    if (y == &x) {
        RealVector<T> result;
        DiagonalProduct(fileName, x, &result);
        Swap(y, &result);
        return;
    }
    std::int64_t rows = 0;
    std::int64_t columns = 0;
    {
        BlockFile file(fileName);
        const int count = file.readInt();
        for (int b = 0; b < count; ++b) {
            const auto [c, d] = file.readShape();
            rows += c;
            columns += d;
            file.skipValues();
        }
    }
    if (rows > std::numeric_limits<int>::max() - 1 || columns != x.Size()) {
        OrvFatalError(
            "Wrong check dimensions in DiagonalProduct! Columns = %d",
            static_cast<int>(std::min<std::int64_t>(columns, std::numeric_limits<int>::max())));
    }
    ChangeDimensions(static_cast<int>(rows), y);
    BlockFile file(fileName);
    const int count = file.readInt();
    int a = 1;
    int b = 1;
    DenseMatrix<T> block;
    RealVector<T> part;
    RealVector<T> result;
    for (int k = 0; k < count; ++k) {
        const auto [c, d] = file.readShape();
        block.reshape(c, d);
        file.readValues(&block);
        if (c == 0 || d == 0) continue;
        part.GetOrvVectorDouble(d, a, x);
        Product(block, part, &result);
        y->SetOrvVectorDouble(b, result);
        a += d;
        b += c;
    }
}

#define INSTANTIATE_DIAGONAL_BLOCK(T)                                                            \
    template class DiagonalBlockMatrix<T>;                                                       \
    template void Product(double, DiagonalBlockMatrix<T>*);                                      \
    template void Product(double, const DiagonalBlockMatrix<T>&, DiagonalBlockMatrix<T>*);       \
    template void Product(const DiagonalBlockMatrix<T>&, const RealVector<T>&, RealVector<T>*);  \
    template void TProduct(const DiagonalBlockMatrix<T>&, const RealVector<T>&, RealVector<T>*); \
    template void Product(const DiagonalBlockMatrix<T>&, const DiagonalBlockMatrix<T>&,          \
                          DiagonalBlockMatrix<T>*);                                              \
    template void DiagonalProduct(const std::string&, const RealVector<T>&, RealVector<T>*);

INSTANTIATE_DIAGONAL_BLOCK(double)

}  // namespace numlib
